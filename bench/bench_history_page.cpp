// Opening an employee's "Istorija izmena" page with 1,000,000 history entries
// stored: the page reads the employee's entries (the index on employeeid,
// changelogid), parses their changes, labels them and shows the grid, as the
// detail form's page does when it is first shown.
//
// The entries belong to 5,000 employees, interleaved as a busy office writes
// them, about 200 each; one busy employee has 5,000 (the page shows its newest
// 2,000). Also the "Obrisani zaposleni" list, which looks at every delete of an
// employee row.
//
// Counters: `ratio`, the time over the target of 100 ms; `floor_ratio`, the time
// over reading the same rows (the page's SELECT, every column) through the
// engine's own C API, measured in this run; `lines`, the grid's lines.
//
// SQLite always, in a scratch file; MariaDB when OVINTRA_BENCH_MYSQL names a
// database (a URL; the entries go into a database named after it with
// "_history" appended, filled once and reused).

#include "BenchSupport.h"
#include "hostdb/SchemaInstall.h"
#include "hresources/changes/EmployeeRestore.h"
#include "hresources/data/HResourcesDMUnit.h"
#include "hresources/views/EmployeeHistoryView.h"
#include "platform/db/TZConnection.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableView>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

using namespace ovintra;

namespace {

constexpr double kTargetSeconds = 0.1;
// The exact size of changelog after Fill. Prepare compares the stored count with it, so after a
// change here a database kept from an earlier run is refused, not topped up.
constexpr int kEntries = 1000000;
constexpr int kEmployees = 5000;
// Ids 1 to 5,000 are the ordinary employees, 5,001 is the busy one, and 5,002 to 5,101 are used
// for the deleted ones, so the three groups never overlap.
constexpr std::int64_t kBusyEmployee = kEmployees + 1;
constexpr int kBusyEntries = 5000;
constexpr int kDeletedEmployees = 100;
constexpr std::int64_t kTypicalEmployee = kEmployees / 2;

// The data module works on the raw pointer of `conn`, so `conn` is declared first: members are
// destroyed in reverse order, and the module goes before its connection. Moving the struct keeps
// that pointer valid, as the connection itself stays where it is on the heap.
struct EngineSetup {
    db::Engine engine;
    QString url;
    std::unique_ptr<db::TZConnection> conn;
    std::unique_ptr<hresources::THResourcesDM> dm;
    double floorSeconds[2] = {0, 0};  // typical, busy
};

std::string Name(const char* what, const EngineSetup& setup, const char* who = nullptr) {
    std::string name = std::string(what) + "/" + bench::EngineName(setup.engine) + "/" + std::to_string(kEntries);
    if (who) name += std::string("/") + who;
    return name;
}

// Reads the first column of the first row, and gives 0 when the statement returns no row.
std::int64_t Count(db::TZConnection& conn, const QString& sql) {
    auto c = conn.OpenCursor(sql);
    return c->Next() ? c->Int64(0) : 0;
}

// The tables and changes an office writes most: the employee's own fields, and its previous employment.
QString Changes(int i) {
    switch (i % 10) {
    case 0: return QStringLiteral(R"([{"c":"employer","o":"Preduzeće %1","n":"Preduzeće %2"}])").arg(i).arg(i + 1);
    // This case only gets numbers ending in 1, so the new hours are 151, 161 or 171 and the new
    // value ends in 1: neither ever equals the old 160 or 1000, and both parts stay real changes.
    // For i = 11 they are 161 and 911.
    case 1:
        return QStringLiteral(R"([{"c":"workinghours","o":"160","n":"%1"},{"c":"workingvalue","o":"1000","n":"%2"}])")
            .arg(150 + i % 30)
            .arg(900 + i % 300);
    case 2: return QStringLiteral(R"([{"c":"city","o":"Niš","n":"Beograd"},{"c":"zip","o":"18000","n":"11000"}])");
    default:
        // The phone numbers are padded with zeros to seven digits: i = 42 gives 0640000042 to
        // 0650000049, and Ulica 42 to Ulica 43.
        return QStringLiteral(
                   R"([{"c":"phone","o":"064%1","n":"065%2"},{"c":"address","o":"Ulica %3","n":"Ulica %4"}])")
            .arg(i % 10000000, 7, 10, QLatin1Char('0'))
            .arg((i + 7) % 10000000, 7, 10, QLatin1Char('0'))
            .arg(i % 300)
            .arg((i + 1) % 300);
    }
}

// Uses the same i % 10 as Changes, so that the table named fits the columns changed; a new case
// there needs its match here. As 5,000 is a multiple of 10, all ordinary entries of one employee
// fall in the same case: employee 2,500 always has i % 10 = 9, the phone and address change.
const char* Table(int i) {
    switch (i % 10) {
    case 0: return "employeepreviousworking";
    case 1: return "employeepreviousaveragevalue";
    default: return "employee";
    }
}

// Rows of changelog in statements of many rows each, in one transaction.
class TEntryWriter {
public:
    explicit TEntryWriter(db::TZConnection& conn) : conn_(conn) {}
    // Buffers one row and sends the statement when 500 have gathered. Nothing is sent on
    // destruction, so the caller must call Flush after the last Add. A changeset of 0 is stored as
    // NULL, which PageSql reads as the entry's own changelogid.
    void Add(const QDateTime& at, const QString& user, const QString& table, std::int64_t key, std::int64_t employee,
             const char* kind, const QString& changes, std::int64_t changeset = 0) {
        const int n = rows_++;
        // The row's position in the statement makes its parameter names unique: row 3 binds :s3,
        // :a3 and so on. Numbering starts again at 0 after each Flush, and a full statement binds
        // 500 * 8 = 4,000 values.
        values_ << QStringLiteral("(:s%1, :a%1, :u%1, :t%1, :k%1, :e%1, :d%1, :c%1)").arg(n);
        const QString i = QString::number(n);
        params_.push_back({"s" + i, changeset ? QVariant(qlonglong(changeset)) : QVariant()});
        params_.push_back({"a" + i, at});
        params_.push_back({"u" + i, user});
        params_.push_back({"t" + i, table});
        params_.push_back({"k" + i, qlonglong(key)});
        params_.push_back({"e" + i, qlonglong(employee)});
        params_.push_back({"d" + i, QString::fromLatin1(kind)});
        params_.push_back({"c" + i, changes});
        if (rows_ == kRowsPerStatement) Flush();
    }
    void Flush() {
        // Without this an empty buffer would send an INSERT with nothing after VALUES, which is a
        // syntax error.
        if (rows_ == 0) return;
        conn_.ExecSQL(QStringLiteral("INSERT INTO changelog (changeset, changedat, username, tablename, rowkey, "
                                     "employeeid, kind, changes) VALUES ") +
                          values_.join(u','),
                      params_);
        rows_ = 0;
        values_.clear();
        params_.clear();
    }

private:
    static constexpr int kRowsPerStatement = 500;
    db::TZConnection& conn_;
    int rows_ = 0;
    QStringList values_;
    db::Params params_;
};

void Fill(db::TZConnection& conn) {
    const auto t0 = std::chrono::steady_clock::now();
    const QDateTime start(QDate(2020, 1, 1), QTime(8, 0));
    // Entries and employees are written in one transaction, committed at the very end, which also
    // spares a commit for each statement.
    conn.StartTransaction();
    TEntryWriter writer(conn);
    // Each deleted employee takes two entries, so 1,000,000 - 5,000 - 200 = 994,800 remain, and
    // the total comes out at exactly kEntries.
    const int ordinary = kEntries - kBusyEntries - 2 * kDeletedEmployees;
    int busy = 0;
    for (int i = 0; i < ordinary; ++i) {
        const QDateTime at = start.addSecs(i * 60);
        const std::int64_t employee = (i % kEmployees) + 1;
        // For i = 12,345 this is employee 2,346, user korisnik9, row key 23460, at 21:45 on 9
        // January 2020. Each of the 5,000 employees gets 198 or 199 entries, spread over the whole
        // period.
        writer.Add(at, QStringLiteral("korisnik%1").arg(i % 12), QString::fromLatin1(Table(i)), employee * 10 + i % 3,
                   employee, "U", Changes(i));
        // The busy employee's entries among the others'.
        if (i % (ordinary / kBusyEntries) == 0 && busy < kBusyEntries) {
            // One busy entry follows every 198th ordinary one (994,800 / 5,000, rounded down),
            // half a minute later, so the times still rise with the ids.
            writer.Add(at.addSecs(30), QStringLiteral("korisnik1"), QStringLiteral("employee"), kBusyEmployee,
                       kBusyEmployee, "U", Changes(i + 3));
            ++busy;
        }
    }
    // Makes up what rounding could leave short. With the present sizes the loop above reaches
    // 5,000 at i = 989,802, and nothing is added here.
    for (; busy < kBusyEntries; ++busy)
        writer.Add(start.addSecs(ordinary * 60 + busy), QStringLiteral("korisnik1"), QStringLiteral("employee"),
                   kBusyEmployee, kBusyEmployee, "U", Changes(busy));
    // 999,800 entries are not a multiple of 500, so the last 300 still wait in the buffer. They
    // must go out before the deletes below, which count on an empty buffer.
    writer.Flush();
    // The employees whose entries these are; the deleted ones below have none.
    for (std::int64_t id = 1; id <= kBusyEmployee; ++id)
        conn.ExecSQL(
            QStringLiteral("INSERT INTO employee (employeeid, code, firstname, lastname, communitycode, contracttype, "
                           "workingfromdate, workingtodate, startworkingdate) VALUES (:id, :code, 'Ana', 'Petrović', "
                           "'101', 'Neodređeno', :day, :day, :day)"),
            {{"id", qlonglong(id)}, {"code", QString::number(id)}, {"day", QDate(2020, 1, 1)}});
    // Employees deleted with a row that belonged to them, each delete its own changeset.
    for (int d = 0; d < kDeletedEmployees; ++d) {
        const std::int64_t id = kBusyEmployee + 1 + d;
        // Minute 1,000,000 and later, past every entry above, so the deletes are the newest in
        // time as well as in id.
        const QDateTime at = start.addSecs(kEntries * 60 + d * 60);
        writer.Add(at, QStringLiteral("korisnik2"), QStringLiteral("employeepreviousworking"), id * 10, id, "D",
                   QStringLiteral(R"([{"c":"employeepreviousworkingid","o":"%1"},{"c":"employeeid","o":"%2"}])")
                       .arg(id * 10)
                       .arg(id));
        // Sent as a statement of one row, so the id read next can only be this entry's.
        writer.Flush();
        const std::int64_t set = conn.GetLastInsertID();
        // The employee's own delete carries the id of the entry before it as its changeset. That
        // entry has none and counts under its own id, so both resolve to the same changeset.
        writer.Add(
            at, QStringLiteral("korisnik2"), QStringLiteral("employee"), id, id, "D",
            QStringLiteral(R"([{"c":"employeeid","o":"%1"},{"c":"code","o":"D%1"},{"c":"lastname","o":"Obrisani"},)"
                           R"({"c":"firstname","o":"%1"}])")
                .arg(id),
            set);
        writer.Flush();
    }
    conn.Commit();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::fprintf(stderr, "%s: %d history entries written in %.1f s\n", bench::EngineName(conn.Engine()).c_str(),
                 kEntries, seconds);
}

void Prepare(EngineSetup& setup) {
    setup.conn = db::TZConnection::FromUrl(setup.url);
    setup.conn->Connect();
    if (!hostdb::IsHostSchema(*setup.conn)) hostdb::CreateSchema(*setup.conn);
    const std::int64_t have = Count(*setup.conn, QStringLiteral("SELECT COUNT(*) FROM changelog"));
    // A database filled before the employees were part of it is filled again.
    if (have == kEntries && Count(*setup.conn, QStringLiteral("SELECT COUNT(*) FROM employee")) == 0)
        throw std::runtime_error("the benchmark database holds history entries but no employees: drop it");
    // Only an empty history is filled and only a complete one reused. Any other count stops the
    // run, as its times would be for another number of rows than the benchmark names state.
    if (have == 0)
        Fill(*setup.conn);
    else if (have != kEntries)
        throw std::runtime_error("the benchmark database holds " + std::to_string(have) + " history entries, not " +
                                 std::to_string(kEntries));
    // Refreshes the statistics MariaDB's optimizer chooses an index by, which may lag behind after
    // a large fill.
    if (setup.engine == db::Engine::MySQL) setup.conn->ExecSQL(QStringLiteral("ANALYZE TABLE changelog"));
    setup.dm = std::make_unique<hresources::THResourcesDM>();
    setup.dm->SetZConnection(setup.conn.get());
}

// The page's own statement, as ReadHistory writes it.
QString PageSql(std::int64_t employee) {
    // Must stay in step with the page's statement, columns and limit included, or `floor_ratio`
    // compares different work. Sorting by employeeid changes nothing in the result, since WHERE
    // fixes it, but it names the index's columns in order, so the index can be read backwards.
    return QStringLiteral(
               "SELECT changelogid, COALESCE(changeset, changelogid), changedat, userid, username, tablename, rowkey, "
               "employeeid, kind, changes FROM changelog WHERE employeeid = %1 ORDER BY employeeid DESC, changelogid "
               "DESC LIMIT %2")
        .arg(employee)
        .arg(hresources::TEmployeeHistoryView::kMaxEntries);
}

void BM_Floor(benchmark::State& state, EngineSetup* setup, int who) {
    const std::int64_t employee = who == 0 ? kTypicalEmployee : kBusyEmployee;
    bench::TFloorQuery floor(setup->url, PageSql(employee));
    double total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(floor.Run());
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    // Kept for BM_OpenHistoryPage, which divides its own mean by the value under the same `who`.
    setup->floorSeconds[who] = total / static_cast<double>(state.iterations());
    state.counters["ratio"] = setup->floorSeconds[who] / kTargetSeconds;
}

void BM_OpenHistoryPage(benchmark::State& state, EngineSetup* setup, int who) {
    // The module pointer is global and each engine has its own module, so every run sets it again.
    hresources::HResourcesDM = setup->dm.get();
    const std::int64_t employee = who == 0 ? kTypicalEmployee : kBusyEmployee;
    double total = 0;
    int lines = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        auto* page = new hresources::TEmployeeHistoryView();
        page->SetEmployee([employee] { return hresources::THistoryEmployee{employee, QStringLiteral("Zaposleni")}; });
        page->resize(1000, 500);
        page->show();
        // Handles the events that showing the page has queued, so that their work falls inside the
        // measured time.
        QApplication::processEvents();
        // The clock stops before the page is deleted: the counters leave out the teardown, while
        // the benchmark's own time includes it.
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        lines = page->HistoryGrid->model()->rowCount();
        if (lines == 0) state.SkipWithError("the page shows nothing");
        delete page;
    }
    const double seconds = total / static_cast<double>(state.iterations());
    state.counters["ratio"] = seconds / kTargetSeconds;
    // The floor is still 0 when its benchmark did not run, for example under a filter; the counter
    // then reads 0 instead of dividing by zero.
    state.counters["floor_ratio"] = setup->floorSeconds[who] > 0 ? seconds / setup->floorSeconds[who] : 0;
    state.counters["lines"] = lines;
}

void BM_DeletedEmployees(benchmark::State& state, EngineSetup* setup) {
    std::size_t found = 0;
    for (auto _ : state) found = hresources::ReadDeletedEmployees(*setup->conn).size();
    // Fill writes exactly 100 such employees, so any other number means the time was taken over
    // the wrong work.
    if (found != kDeletedEmployees) state.SkipWithError("not every deleted employee was found");
    state.counters["employees"] = static_cast<double>(found);
}

void Register(EngineSetup& setup) {
    const char* const who[] = {"typical", "busy"};
    for (int w = 0; w < 2; ++w) {
        // Registered before the page of the same employee, because benchmarks run in this order by
        // default and the page needs the floor's result. The address of `setup` is kept until
        // then, so it must neither move nor be destroyed before the run ends.
        benchmark::RegisterBenchmark(Name("floor_c_api", setup, who[w]).c_str(), BM_Floor, &setup, w)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(20)
            ->UseRealTime();
        benchmark::RegisterBenchmark(Name("open_history_page", setup, who[w]).c_str(), BM_OpenHistoryPage, &setup, w)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(10)
            ->UseRealTime();
    }
    benchmark::RegisterBenchmark(Name("deleted_employees", setup).c_str(), BM_DeletedEmployees, &setup)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3)
        ->UseRealTime();
}

}  // namespace

int main(int argc, char** argv) {
    bench::TBenchProgram program(argc, argv, "bench_history_page");
    return program.Run<EngineSetup>(
        [&] {
            std::vector<EngineSetup> setups;
            for (const bench::TBenchDatabase& database : program.Databases(QStringLiteral("bench.db"))) {
                const bench::TBenchDatabase history =
                    bench::CompanionDatabase(database, program.Scratch(), QStringLiteral("history"), 0);
                // Only the engine and the address are known here; Prepare makes the connection and
                // the data module.
                setups.push_back({history.engine, history.url});
            }
            return setups;
        },
        Prepare, Register);
}
