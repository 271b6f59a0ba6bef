// A busy office: N clerks (threads, each with its own connection and data
// module; N = 1, 4, 16) for a fixed time do what clerks do: open an employee,
// change a few fields and post; add an employee; change or add a row of the
// previous-employment history. A ledger of what each clerk believes it stored
// is compared with the database at the end:
//   lost        a value a clerk stored that is gone without anybody having seen
//               it (another post overwrote it unseen), or a new row a clerk
//               stored that is not there;
//   duplicated  a new row stored more than once, a code two employees share,
//               or a row in the database no clerk believes it stored.
// Both must be 0. Another clerk's change found by a post is a conflict: the
// clerk writes over it knowingly, as a clerk choosing "Upiši moje" does.
//
// Counters: posts_per_s, p50_ms and p99_ms of the posts, conflicts, errors
// (posts refused with a message; the clerk presses again), speedup (posts per
// second over the same engine's one-clerk run), lost and duplicated.
//
// SQLite always; MariaDB on the server OVINTRA_BENCH_MYSQL names (its own
// database "<name>_clerks" there); with OVINTRA_BENCH_GALERA=1 a private
// 3-node cluster (scripts/galera.sh, base port OVINTRA_BENCH_GALERA_PORT,
// default 34500) whose first node is killed a third into each run and rejoined
// at two thirds; its p99_ms leaves out the posts that overlap the failover
// windows (p99_failover_ms shows them). OVINTRA_BENCH_SECONDS sets each run's
// length (default 5).

#include "host/Hooks.h"
#include "host/MessageBoxes.h"
#include "hostdb/SchemaInstall.h"
#include "hresources/data/HResourcesDMUnit.h"
#include "platform/db/TZConnection.h"
#include "platform/db/UpdateConflict.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>

using namespace ovintra;
using namespace ovintra::hresources;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPool = 64;  // the employees the clerks edit: few enough that they meet

const char kOneEmployee[] =
    "SELECT e.*, (e.previousworkingyears + 0) AS WorkingYears FROM employee AS e "
    "LEFT JOIN workingstate AS ws ON e.workingstateid = ws.workingstateid WHERE e.employeeid = :id";

double Seconds() {
    bool ok = false;
    const double s = qEnvironmentVariable("OVINTRA_BENCH_SECONDS").toDouble(&ok);
    return ok && s > 0 ? s : 5.0;
}

QString Text(const db::Cursor& c, int column) {
    if (c.IsNull(column)) return {};
    const auto t = c.Text(column);
    return QString::fromUtf8(t.data(), qsizetype(t.size()));
}

// "mysql://user@host:port/name?x" with another database name.
QString WithDatabase(const QString& url, const QString& database) {
    const qsizetype authority = url.indexOf(QStringLiteral("://")) + 3;
    qsizetype slash = url.indexOf(u'/', authority);
    const qsizetype query = url.indexOf(u'?', authority);
    if (slash < 0 || (query >= 0 && slash > query)) slash = query >= 0 ? query : url.size();
    const QString tail = query >= 0 ? url.mid(query) : QString();
    return url.left(slash) + u'/' + database + tail;
}

// --- the engines --------------------------------------------------------------

struct TOffice {
    std::string name;
    db::Engine engine;
    QString url;
    QString clusterDir;  // with a cluster: its folder, for the failover
};

// A fresh database with the schema and the pool of employees, each with one
// row of previous employment.
void PrepareOffice(const TOffice& office) {
    auto conn = db::TZConnection::FromUrl(office.url);
    if (!hostdb::IsHostSchema(*conn)) hostdb::CreateSchema(*conn);
    conn->ExecSQL(QStringLiteral("DELETE FROM employeepreviousworking"));
    conn->ExecSQL(QStringLiteral("DELETE FROM employee"));
    conn->StartTransaction();
    for (int i = 1; i <= kPool; ++i) {
        conn->ExecSQL(QStringLiteral("INSERT INTO employee (code, firstname, lastname, personalidentificator, "
                                     "communitycode, contracttype, workingfromdate, workingtodate, startworkingdate) "
                                     "VALUES (:code, 'Ana', 'Petrović', :pid, '101', 'Neodređeno', :d, :d, :d)"),
                      {{QStringLiteral("code"), QString::number(i).rightJustified(3, u'0')},
                       {QStringLiteral("pid"), QStringLiteral("0%1").arg(i, 12, 10, QChar(u'0'))},
                       {QStringLiteral("d"), QDate(2020, 1, 1)}});
        const qlonglong id = conn->GetLastInsertID();
        conn->ExecSQL(QStringLiteral("INSERT INTO employeepreviousworking (employeeid, employer, workingstartdate, "
                                     "workingenddate, relatedcompany, contribution4) "
                                     "VALUES (:e, 'Prvi', :d, :d, 'N', 'N')"),
                      {{QStringLiteral("e"), id}, {QStringLiteral("d"), QDate(2010, 1, 1)}});
    }
    conn->Commit();
}

std::vector<qlonglong> PoolKeys(const QString& url) {
    auto conn = db::TZConnection::FromUrl(url);
    std::vector<qlonglong> keys;
    auto c = conn->OpenCursor(QStringLiteral("SELECT employeeid FROM employee ORDER BY employeeid"));
    while (c->Next()) keys.push_back(c->Int64(0));
    return keys;
}

// --- the ledger ---------------------------------------------------------------

struct TWrite {
    QString table;
    qlonglong row;
    QString column;
    QString read;     // what the clerk's post compared against
    QString written;  // what it stored
};

struct TPost {
    double startedAt;  // seconds into the run
    double ms;
};

struct TLedger {
    std::vector<TWrite> writes;
    std::vector<QString> newEmployees;  // identity numbers
    std::vector<qlonglong> newPeriods;  // their keys (a later edit may change any column)
    std::vector<TPost> posts;
    int stored = 0;
    int conflicts = 0;
    int errors = 0;
    QString failure;  // a clerk that could not go on
    Clock::time_point finishedAt;
};

// --- one clerk ------------------------------------------------------------------

class TClerk {
public:
    TClerk(int number, const QString& url, const std::vector<qlonglong>& pool, Clock::time_point start)
        : number_(number), pool_(pool), start_(start), random_(std::random_device{}() + number) {
        conn_ = db::TZConnection::FromUrl(url);
        conn_->Connect();
        dm_ = std::make_unique<THResourcesDM>();
        // The clerks' made-up identity numbers are no citizens'; nobody is there to answer the warning.
        dm_->SetWarningAnswer([](const host::TValidationProblems&) { return true; });
        dm_->SetZConnection(conn_.get());
        dm_->EmployeeZQ->SetSQL(QString::fromLatin1(kOneEmployee));
    }
    ~TClerk() {
        for (db::TZQuery* q : dm_->DataSets()) q->Close();
    }

    void Run(Clock::time_point deadline, TLedger& ledger) {
        while (Clock::now() < deadline) {
            const int what = std::uniform_int_distribution<int>(0, 99)(random_);
            if (what < 60)
                EditEmployee(ledger);
            else if (what < 75)
                AddEmployee(ledger);
            else
                EditHistory(ledger, what < 85);
        }
    }

private:
    qlonglong AnyEmployee() { return pool_[std::uniform_int_distribution<std::size_t>(0, pool_.size() - 1)(random_)]; }
    QString Value(const char* what) { return QStringLiteral("%1-%2-%3").arg(what).arg(number_).arg(++sequence_); }

    // Posts as a clerk does: another clerk's change is written over knowingly, a
    // refused post is pressed again a few times. Each press is one timed post.
    // The writes are in the ledger once the post went through.
    bool Post(db::TZQuery& q, const std::vector<db::TField*>& fields, const QString& table, const QString& key,
              TLedger& ledger) {
        for (int press = 0; press < 5; ++press) {
            std::vector<QString> read;
            for (db::TField* f : fields) read.push_back(q.FieldOldValue(*f).toString());
            const auto t0 = Clock::now();
            try {
                q.Post();
                ledger.posts.push_back({std::chrono::duration<double>(t0 - start_).count(),
                                        std::chrono::duration<double, std::milli>(Clock::now() - t0).count()});
                ++ledger.stored;
                if (!key.isEmpty()) {
                    const qlonglong row = q.FieldByName(key).AsLargeInt();
                    for (std::size_t i = 0; i < fields.size(); ++i)
                        ledger.writes.push_back({table, row, fields[i]->FieldName(), read[i], fields[i]->AsString()});
                }
                return true;
            } catch (const db::UpdateConflictError& conflict) {
                ledger.posts.push_back({std::chrono::duration<double>(t0 - start_).count(),
                                        std::chrono::duration<double, std::milli>(Clock::now() - t0).count()});
                ++ledger.conflicts;
                q.ResolveConflict(conflict, db::TConflictChoice::KeepMine);
            } catch (const std::exception& e) {
                if (ledger.errors < 2 && qEnvironmentVariableIsSet("OVINTRA_BENCH_DEBUG"))
                    std::fprintf(stderr, "clerk %d: %s\n", number_, e.what());
                ledger.posts.push_back({std::chrono::duration<double>(t0 - start_).count(),
                                        std::chrono::duration<double, std::milli>(Clock::now() - t0).count()});
                ++ledger.errors;
                std::this_thread::sleep_for(std::chrono::milliseconds(50 * (press + 1)));
            }
        }
        q.Cancel();
        return false;
    }

    void Reopen(db::TZQuery& q, const char* param, qlonglong value) {
        for (int attempt = 0;; ++attempt) {
            try {
                q.Close();
                q.ParamByName(QString::fromLatin1(param)).SetAsInteger(value);
                q.Open();
                return;
            } catch (const std::exception&) {
                if (attempt >= 100) throw;  // the clerk gives up for today
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        }
    }

    void EditEmployee(TLedger& ledger) {
        db::TZQuery& q = *dm_->EmployeeZQ;
        Reopen(q, "id", AnyEmployee());
        if (q.IsEmpty()) return;
        q.Edit();
        db::TField* const choices[] = {dm_->EmployeeZQaddress, dm_->EmployeeZQphone, dm_->EmployeeZQemail,
                                       dm_->EmployeeZQdescription};
        std::vector<db::TField*> fields;
        for (db::TField* f : choices)
            if (std::uniform_int_distribution<int>(0, 1)(random_) || (fields.empty() && f == choices[3])) {
                f->SetAsString(Value("e"));
                fields.push_back(f);
            }
        Post(q, fields, QStringLiteral("employee"), QStringLiteral("employeeid"), ledger);
    }

    void AddEmployee(TLedger& ledger) {
        db::TZQuery& q = *dm_->EmployeeZQ;
        Reopen(q, "id", -1);
        q.Append();
        const QString identity =
            QStringLiteral("9%1%2").arg(number_, 2, 10, QChar(u'0')).arg(++sequence_, 10, 10, QChar(u'0'));
        dm_->EmployeeZQfirstname->SetAsString(QStringLiteral("Mila"));
        dm_->EmployeeZQlastname->SetAsString(QStringLiteral("Jović"));
        dm_->EmployeeZQpersonalidentificator->SetAsString(identity);
        dm_->EmployeeZQcommunitycode->SetAsString(QStringLiteral("101"));
        if (Post(q, {}, QStringLiteral("employee"), QString(), ledger)) ledger.newEmployees.push_back(identity);
    }

    void EditHistory(TLedger& ledger, bool addRow) {
        db::TZQuery& q = *dm_->EmployeePreviousWorkingZQ;
        const qlonglong employee = AnyEmployee();
        Reopen(q, "idemployee", employee);
        if (addRow) {
            q.Append();
            dm_->EmployeePreviousWorkingZQemployeeid->SetAsInteger(employee);
            dm_->EmployeePreviousWorkingZQemployer->SetAsString(Value("p"));
            if (Post(q, {}, QStringLiteral("employeepreviousworking"), QString(), ledger))
                ledger.newPeriods.push_back(dm_->EmployeePreviousWorkingZQemployeepreviousworkingid->AsLargeInt());
            return;
        }
        if (q.IsEmpty()) return;
        q.SetRecNo(std::uniform_int_distribution<int>(1, q.RecordCount())(random_));
        q.Edit();
        dm_->EmployeePreviousWorkingZQemployer->SetAsString(Value("h"));
        Post(q, {dm_->EmployeePreviousWorkingZQemployer}, QStringLiteral("employeepreviousworking"),
             QStringLiteral("employeepreviousworkingid"), ledger);
    }

    int number_;
    const std::vector<qlonglong>& pool_;
    Clock::time_point start_;
    std::mt19937 random_;
    int sequence_ = 0;
    std::unique_ptr<db::TZConnection> conn_;
    std::unique_ptr<THResourcesDM> dm_;
};

// --- the check at the end ---------------------------------------------------------

struct TCheck {
    long lost = 0;
    long duplicated = 0;
};

TCheck CheckLedgers(const QString& url, const std::vector<TLedger>& ledgers) {
    auto conn = db::TZConnection::FromUrl(url);
    TCheck check;
    // Every stored value is either the one the row holds now or the one a later
    // post compared against (that clerk saw it); otherwise it was overwritten unseen.
    std::map<std::tuple<QString, qlonglong, QString>, std::vector<const TWrite*>> chains;
    for (const TLedger& l : ledgers)
        for (const TWrite& w : l.writes) chains[{w.table, w.row, w.column}].push_back(&w);
    for (const auto& [where, writes] : chains) {
        const auto& [table, row, column] = where;
        const QString key =
            table == u"employee" ? QStringLiteral("employeeid") : QStringLiteral("employeepreviousworkingid");
        auto c = conn->OpenCursor(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :id").arg(column, table, key),
                                  {{QStringLiteral("id"), row}});
        const QString now = c->Next() ? Text(*c, 0) : QString();
        QHash<QString, int> seen;
        for (const TWrite* w : writes) ++seen[w->read];
        for (const TWrite* w : writes)
            if (w->written != now && !seen.contains(w->written)) {
                if (check.lost < 3 && qEnvironmentVariableIsSet("OVINTRA_BENCH_DEBUG"))
                    std::fprintf(stderr, "lost %s.%s row %lld: read '%s' wrote '%s', now '%s'\n", qPrintable(table),
                                 qPrintable(column), row, qPrintable(w->read), qPrintable(w->written), qPrintable(now));
                ++check.lost;
            }
    }
    // New rows: each once, none that nobody stored.
    const auto countOf = [&](const QString& sql, const QString& value) {
        auto c = conn->OpenCursor(sql, {{QStringLiteral("v"), value}});
        return c->Next() ? c->Int64(0) : 0;
    };
    long employees = 0, periods = 0;
    for (const TLedger& l : ledgers) {
        for (const QString& identity : l.newEmployees) {
            const auto n =
                countOf(QStringLiteral("SELECT COUNT(*) FROM employee WHERE personalidentificator = :v"), identity);
            if (n == 0 && qEnvironmentVariableIsSet("OVINTRA_BENCH_DEBUG"))
                std::fprintf(stderr, "new employee %s not found\n", qPrintable(identity));
            if (n == 0) ++check.lost;
            if (n > 1) check.duplicated += n - 1;
        }
        for (const qlonglong period : l.newPeriods) {
            auto c = conn->OpenCursor(QStringLiteral("SELECT COUNT(*) FROM employeepreviousworking WHERE "
                                                     "employeepreviousworkingid = :v"),
                                      {{QStringLiteral("v"), period}});
            if (!c->Next() || c->Int64(0) == 0) ++check.lost;
        }
        employees += static_cast<long>(l.newEmployees.size());
        periods += static_cast<long>(l.newPeriods.size());
    }
    auto total = [&](const char* sql) {
        auto c = conn->OpenCursor(QString::fromLatin1(sql));
        return c->Next() ? c->Int64(0) : 0;
    };
    check.duplicated += std::max<long>(0, total("SELECT COUNT(*) FROM employee") - kPool - employees);
    check.duplicated += std::max<long>(0, total("SELECT COUNT(*) FROM employeepreviousworking") - kPool - periods);
    check.duplicated +=
        total("SELECT COUNT(*) FROM (SELECT code FROM employee GROUP BY code HAVING COUNT(*) > 1) AS d");
    return check;
}

// --- the cluster's failover -------------------------------------------------------

QString Script() { return QStringLiteral(OVINTRA_SOURCE_DIR "/scripts/galera.sh"); }

bool RunScript(const QStringList& args, QString* out = nullptr) {
    QProcess p;
    p.start(QStringLiteral("bash"), QStringList{Script()} + args);
    // A rejoin may take minutes on a busy machine (a full state transfer); one cut
    // short leaves a node half recovered, so the wait is long.
    if (!p.waitForFinished(900000)) {
        std::fprintf(stderr, "galera.sh %s: no answer in 15 minutes\n", qPrintable(args.join(u' ')));
        return false;
    }
    if (out) *out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    if (p.exitCode() != 0)
        std::fprintf(stderr, "galera.sh %s: %s\n", qPrintable(args.join(u' ')), p.readAllStandardError().constData());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Every node up and Synced in one cluster of 3 before a run starts (and before
// its ledger is checked): a node that did not come back from the last failover
// rejoins first.
bool ClusterWhole(const QString& dir) {
    if (RunScript({QStringLiteral("wait"), dir})) return true;
    for (int node = 1; node <= 3; ++node) {
        QFile pidFile(QStringLiteral("%1/node%2/mariadbd.pid").arg(dir).arg(node));
        const bool running = pidFile.open(QIODevice::ReadOnly) && ::kill(pidFile.readAll().trimmed().toInt(), 0) == 0;
        if (!running) RunScript({QStringLiteral("rejoin"), dir, QString::number(node)});
    }
    return RunScript({QStringLiteral("wait"), dir});
}

struct TWindow {
    double from, to;
};

// --- the benchmark ------------------------------------------------------------------

std::map<std::string, double> oneClerk;  // posts per second of each engine's one-clerk run

void BM_Clerks(benchmark::State& state, const TOffice* office) {
    const int clerks = static_cast<int>(state.range(0));
    const double seconds = Seconds();
    std::vector<TLedger> ledgers(static_cast<std::size_t>(clerks));
    std::vector<TWindow> failover;
    double elapsed = 0;
    for (auto _ : state) {
        std::vector<qlonglong> pool;
        if (!office->clusterDir.isEmpty() && !ClusterWhole(office->clusterDir)) {
            state.SkipWithError("the cluster did not come back to 3 Synced nodes");
            return;
        }
        try {
            PrepareOffice(*office);
            pool = PoolKeys(office->url);
        } catch (const std::exception& e) {
            // A cluster that did not come back from the previous run's failover, for one.
            state.SkipWithError((std::string("the office could not be prepared: ") + e.what()).c_str());
            return;
        }
        const auto start = Clock::now();
        const auto deadline =
            start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        std::vector<std::thread> threads;
        for (int n = 0; n < clerks; ++n)
            threads.emplace_back([&, n] {
                TLedger& ledger = ledgers[static_cast<std::size_t>(n)];
                try {
                    TClerk clerk(n + 1, office->url, pool, start);
                    clerk.Run(deadline, ledger);
                } catch (const std::exception& e) {
                    ledger.failure = QString::fromUtf8(e.what());
                }
                ledger.finishedAt = Clock::now();
            });
        if (!office->clusterDir.isEmpty()) {
            const auto at = [&](double part) {
                std::this_thread::sleep_until(
                    start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds * part)));
                return std::chrono::duration<double>(Clock::now() - start).count();
            };
            const double killed = at(1.0 / 3);
            RunScript({QStringLiteral("kill"), office->clusterDir, QStringLiteral("1")});
            // The others notice the lost node within about 3 s; posts until then may wait.
            failover.push_back({killed, killed + 5});
            const double rejoin = at(2.0 / 3);
            RunScript({QStringLiteral("rejoin"), office->clusterDir, QStringLiteral("1")});
            failover.push_back({rejoin, std::chrono::duration<double>(Clock::now() - start).count() + 2});
        }
        for (std::thread& t : threads) t.join();
        // Until the last clerk's last post: a rejoin still running at the deadline does not count.
        Clock::time_point last = start;
        for (const TLedger& l : ledgers) last = std::max(last, l.finishedAt);
        elapsed = std::chrono::duration<double>(last - start).count();
        state.SetIterationTime(elapsed);
    }
    if (!office->clusterDir.isEmpty()) ClusterWhole(office->clusterDir);

    std::vector<double> all, outside, inside;
    long stored = 0, conflicts = 0, errors = 0;
    for (const TLedger& l : ledgers) {
        if (!l.failure.isEmpty()) state.SkipWithError(("a clerk stopped: " + l.failure.toStdString()).c_str());
        stored += l.stored;
        conflicts += l.conflicts;
        errors += l.errors;
        for (const TPost& p : l.posts) {
            all.push_back(p.ms);
            const double end = p.startedAt + p.ms / 1000;
            const bool during = std::any_of(failover.begin(), failover.end(),
                                            [&](const TWindow& w) { return p.startedAt < w.to && end > w.from; });
            (during ? inside : outside).push_back(p.ms);
        }
    }
    const auto percentile = [](std::vector<double> v, double q) {
        if (v.empty()) return 0.0;
        std::sort(v.begin(), v.end());
        return v[std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size())))];
    };
    const TCheck check = CheckLedgers(office->url, ledgers);
    const double rate = elapsed > 0 ? static_cast<double>(stored) / elapsed : 0;
    if (clerks == 1) oneClerk[office->name] = rate;
    const double base = oneClerk.count(office->name) ? oneClerk[office->name] : 0;
    state.counters["posts_per_s"] = rate;
    state.counters["p50_ms"] = percentile(outside, 0.50);
    state.counters["p99_ms"] = percentile(outside, 0.99);
    if (!failover.empty()) state.counters["p99_failover_ms"] = percentile(inside, 0.99);
    state.counters["conflicts"] = static_cast<double>(conflicts);
    state.counters["errors"] = static_cast<double>(errors);
    state.counters["speedup"] = base > 0 ? rate / base : 0;
    state.counters["lost"] = static_cast<double>(check.lost);
    state.counters["duplicated"] = static_cast<double>(check.duplicated);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Nothing here may wait for a person.
    host::TScopedHook<host::TMessageBoxHook> boxes(host::SetMessageBoxHook, [](const host::TMessageBoxRequest& r) {
        std::fprintf(stderr, "unexpected message box: %s\n", qPrintable(r.text));
        return host::TModalResult::Cancel;
    });

    QTemporaryDir scratch;
    static std::vector<TOffice> offices;
    offices.push_back({"SQLite", db::Engine::SQLite, QStringLiteral("sqlite:") + scratch.filePath("clerks.db"), {}});

    const QString mysql = qEnvironmentVariable("OVINTRA_BENCH_MYSQL");
    if (!mysql.isEmpty()) {
        const auto settings = db::ConnectionSettings::Parse(mysql);
        const QString name = (settings.database.isEmpty() ? QStringLiteral("ovintra") : settings.database) + "_clerks";
        auto conn = db::TZConnection::FromUrl(WithDatabase(mysql, QString()));
        conn->ExecSQL(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(name));
        conn->ExecSQL(QStringLiteral("CREATE DATABASE `%1` DEFAULT CHARACTER SET cp1250").arg(name));
        offices.push_back({"MySQL", db::Engine::MySQL, WithDatabase(mysql, name), {}});
    }

    QTemporaryDir clusterScratch;
    bool cluster = false;
    if (qEnvironmentVariable("OVINTRA_BENCH_GALERA") == u"1") {
        const QString dir = clusterScratch.filePath(QStringLiteral("galera"));
        QFile::setPermissions(clusterScratch.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                         QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                                                         QFileDevice::ExeOther);
        const QString port = qEnvironmentVariableIsEmpty("OVINTRA_BENCH_GALERA_PORT")
                                 ? QStringLiteral("34500")
                                 : qEnvironmentVariable("OVINTRA_BENCH_GALERA_PORT");
        QString url;
        if (!RunScript({QStringLiteral("start"), dir, port}, &url)) {
            std::fprintf(stderr, "bench_clerks: the cluster did not start\n");
            return 1;
        }
        cluster = true;
        auto conn = db::TZConnection::FromUrl(WithDatabase(url, QString()));
        conn->ExecSQL(QStringLiteral("CREATE DATABASE IF NOT EXISTS ovintra_clerks DEFAULT CHARACTER SET cp1250"));
        offices.push_back({"Galera", db::Engine::MySQL, WithDatabase(url, QStringLiteral("ovintra_clerks")), dir});
    }

    for (const TOffice& office : offices)
        for (const int clerks : {1, 4, 16})
            benchmark::RegisterBenchmark(("clerks/" + office.name).c_str(), BM_Clerks, &office)
                ->Arg(clerks)
                ->Iterations(1)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (cluster) RunScript({QStringLiteral("stop"), offices.back().clusterDir});
    return 0;
}
