// Opening and sorting the demo employees through the dataset layer, against the
// engine's own C API reading every column the fastest way it can (the floor:
// connected and prepared outside the timed part; see TFloorQuery) and a forward-only
// QSqlQuery copied into plain structs and sorted with std::sort.
//
// The system's ratio to the floor compares the fastest iteration of each, the floor
// read again beside each of the system's iterations (outside its timing): both wait
// mostly on the same engine, and on a shared machine the load of the moment moves
// a mean, or a floor measured a minute earlier, more than the code does.
// kb_per_row is the peak memory a row. dataset_post_sorted: one posted sort field
// on the open dataset, its ratio to the full sort it no longer needs.
//
// Rows: OVINTRA_BENCH_ROWS (default 100000). SQLite always; MariaDB on the
// database named by OVINTRA_BENCH_MYSQL (a database URL), left out when unset.

#include "BenchSupport.h"
#include "platform/db/TZQuery.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QUuid>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

using namespace ovintra;

namespace {

// Registers four benchmarks for each engine and runs them in one process, where the later ones
// report their time relative to the earlier ones. One EngineSetup per engine carries the results
// between them: the floor stores its mean time, the QSqlQuery run stores its time, sort time and
// peak memory, and the two dataset runs divide by those. So the order of registration in main
// matters, and a ratio whose baseline has not run is reported as 0. Times come from a steady clock
// read around the measured call, so pausing the benchmark timer does not affect the ratios.
const QString Select = QStringLiteral(
    "SELECT e.*, (e.previousworkingyears + 0) AS WorkingYears FROM employee AS e "
    "LEFT JOIN workingstate AS ws ON e.workingstateid = ws.workingstateid WHERE e.employeeid > :minid");
// The same three columns, in the same order, are looked up in MakeLayout and compared in
// QtStructs; change them together or the two sorts stop being comparable.
const QString SortFields = QStringLiteral("lastname, firstname, code");

// --- engines ------------------------------------------------------------------

struct EngineSetup {
    db::Engine engine;
    QString url;
    int rows = 0;
    // Filled by the baselines in this run, used by the system's counters.
    double floorSeconds = 0;
    std::shared_ptr<bench::TFloorQuery> floor;  // the floor's reader, read again beside the system
    // Mean per iteration, with the sort included; the sort alone is in qtSortSeconds.
    double qtSeconds = 0;
    double qtSortSeconds = 0;
    // The largest growth seen in one iteration, not a mean.
    long qtPeakKb = 0;
};

// --- (a) the floor: the engine's C API reading every column -------------------

QString FloorSql() {
    // The floor query takes only SQL text and no parameters, so the placeholder becomes the
    // literal 0, the same value the other benchmarks bind.
    QString sql = Select;
    sql.replace(QStringLiteral(":minid"), QStringLiteral("0"));
    return sql;
}

// --- (b) QSqlQuery into plain structs ----------------------------------------

struct Employee {
    // The array sizes are repeated as limits in MakeLayout, which refuses a query that would need
    // more; change both together.
    std::array<qint64, 12> ints{};
    std::array<double, 6> reals{};
    std::array<QDate, 8> dates{};
    std::array<QString, 50> texts;
    // One bit per column number modulo 64, set where the column was null.
    std::uint64_t nulls = 0;
};

// Which member holds each column, from the column types the engine reports.
struct Layout {
    // The values index counts and limits in MakeLayout, so their order must match the order of the
    // limits there.
    enum Slot : std::uint8_t { Int, Real, Date, Text };
    std::vector<std::pair<Slot, int>> columns;
    // Positions within Employee::texts, not column numbers. They stay -1 until the column is found
    // as text, and QtStructs indexes with them, so the query has to return all three as text.
    int lastname = -1, firstname = -1, code = -1;
};

Layout MakeLayout(const EngineSetup& setup) {
    auto conn = db::TZConnection::FromUrl(setup.url);
    conn->Connect();
    auto cursor = conn->OpenCursor(Select, {{"minid", 0}});
    Layout layout;
    int counts[4] = {0, 0, 0, 0};
    const int limits[4] = {12, 6, 8, 50};
    for (int c = 0; c < cursor->ColumnCount(); ++c) {
        const db::ColumnInfo& info = cursor->Column(c);
        Layout::Slot slot = info.type == db::ColumnType::Integer  ? Layout::Int
                            : info.type == db::ColumnType::Double ? Layout::Real
                            : info.type == db::ColumnType::Date   ? Layout::Date
                                                                  : Layout::Text;
        if (counts[slot] == limits[slot]) throw std::runtime_error("employee has more columns than the struct");
        if (slot == Layout::Text) {
            if (info.name == QLatin1String("lastname")) layout.lastname = counts[slot];
            if (info.name == QLatin1String("firstname")) layout.firstname = counts[slot];
            if (info.name == QLatin1String("code")) layout.code = counts[slot];
        }
        layout.columns.emplace_back(slot, counts[slot]++);
    }
    return layout;
}

QSqlDatabase OpenQt(const EngineSetup& setup, const QString& name) {
    const auto s = db::ConnectionSettings::Parse(setup.url);
    QSqlDatabase qdb = QSqlDatabase::addDatabase(s.engine == db::Engine::SQLite ? "QSQLITE" : "QMYSQL", name);
    if (s.engine == db::Engine::SQLite) {
        qdb.setDatabaseName(s.path);
    } else {
        qdb.setHostName(s.host);
        qdb.setPort(s.port);
        qdb.setUserName(s.user);
        qdb.setPassword(s.password);
        qdb.setDatabaseName(s.database);
        if (!s.socket.isEmpty()) qdb.setConnectOptions("UNIX_SOCKET=" + s.socket);
    }
    if (!qdb.open()) throw std::runtime_error("Qt could not open the database");
    return qdb;
}

// sortSeconds is a part of the time the caller measures around QtStructs, not an addition to it.
struct QtResult {
    std::vector<Employee> rows;
    double sortSeconds = 0;
};

// Runs the query, copies each row into an Employee by the layout, then sorts the rows and times
// that step separately.
QtResult QtStructs(QSqlDatabase& qdb, const Layout& layout) {
    QSqlQuery query(qdb);
    // Has to be set before exec; it lets Qt skip caching rows that have already been read.
    query.setForwardOnly(true);
    query.prepare(Select);
    query.bindValue(":minid", 0);
    if (!query.exec()) throw std::runtime_error("Qt query failed");
    QtResult result;
    const int columns = static_cast<int>(layout.columns.size());
    while (query.next()) {
        Employee& e = result.rows.emplace_back();
        for (int c = 0; c < columns; ++c) {
            const QVariant v = query.value(c);
            if (v.isNull()) {
                // A null column keeps the member's default (0, an invalid date or an empty
                // string). The mask keeps the shift below 64, so column 70 sets bit 6.
                e.nulls |= std::uint64_t{1} << (c & 63);
                continue;
            }
            const auto [slot, index] = layout.columns[static_cast<std::size_t>(c)];
            switch (slot) {
            case Layout::Int: e.ints[static_cast<std::size_t>(index)] = v.toLongLong(); break;
            case Layout::Real: e.reals[static_cast<std::size_t>(index)] = v.toDouble(); break;
            case Layout::Date:
                // SQLite has no date type and its driver can return a date as text, which is then
                // parsed as ISO.
                e.dates[static_cast<std::size_t>(index)] =
                    v.typeId() == QMetaType::QDate ? v.toDate() : QDate::fromString(v.toString(), Qt::ISODate);
                break;
            case Layout::Text: e.texts[static_cast<std::size_t>(index)] = v.toString(); break;
            }
        }
    }
    const auto t0 = std::chrono::steady_clock::now();
    const auto l = static_cast<std::size_t>(layout.lastname), f = static_cast<std::size_t>(layout.firstname),
               k = static_cast<std::size_t>(layout.code);
    // The first field that differs decides, ignoring case: "ana" and "Ana" compare as 0, so the
    // first name is looked at next. Rows equal in all three give false both ways, as std::sort
    // requires.
    std::sort(result.rows.begin(), result.rows.end(), [&](const Employee& a, const Employee& b) {
        if (int c = a.texts[l].compare(b.texts[l], Qt::CaseInsensitive)) return c < 0;
        if (int c = a.texts[f].compare(b.texts[f], Qt::CaseInsensitive)) return c < 0;
        return a.texts[k].compare(b.texts[k], Qt::CaseInsensitive) < 0;
    });
    result.sortSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return result;
}

// --- the system -------------------------------------------------------------------

std::unique_ptr<db::TZQuery> OpenDataset(db::TZConnection& conn) {
    auto q = std::make_unique<db::TZQuery>(&conn);
    q->SetName("EmployeeZQ");
    q->SetSQL(Select);
    q->ParamByName("minid").SetAsInteger(0);
    q->SetSortedFields(SortFields);
    q->Open();
    return q;
}

// --- benchmarks -------------------------------------------------------------------

double Seconds(benchmark::State& state, double total) { return total / static_cast<double>(state.iterations()); }

void BM_Floor(benchmark::State& state, EngineSetup* setup) {
    setup->floor = std::make_shared<bench::TFloorQuery>(setup->url, FloorSql());
    bench::TFloorQuery& floor = *setup->floor;
    double total = 0;
    std::uint64_t touched = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        touched += floor.Run();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    benchmark::DoNotOptimize(touched);
    setup->floorSeconds = Seconds(state, total);
    state.counters["ratio"] = 1.0;
    state.counters["rows"] = setup->rows;
    state.SetLabel(floor.Method());
}

void BM_QtStructs(benchmark::State& state, EngineSetup* setup) {
    const Layout layout = MakeLayout(*setup);
    // A unique name keeps this connection apart from others in Qt's global registry.
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase qdb = OpenQt(*setup, name);
        double total = 0, sort = 0;
        long peak = 0;
        for (auto _ : state) {
            state.PauseTiming();
            bench::TPeakProbe probe;
            probe.Start();
            state.ResumeTiming();
            const auto t0 = std::chrono::steady_clock::now();
            QtResult result = QtStructs(qdb, layout);
            total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            state.PauseTiming();
            // Read while the result still holds its rows, so they count towards the peak.
            peak = std::max(peak, probe.GrowthKb());
            sort += result.sortSeconds;
            if (static_cast<int>(result.rows.size()) != setup->rows) state.SkipWithError("wrong row count");
            // Destroys the rows while the timer is paused, and before the next iteration starts
            // its probe.
            result.rows = {};
            state.ResumeTiming();
        }
        setup->qtSeconds = Seconds(state, total);
        setup->qtSortSeconds = Seconds(state, sort);
        setup->qtPeakKb = peak;
        // With a floor of 0.2 s and 0.5 s here, the ratio is 2.5.
        state.counters["ratio"] = setup->floorSeconds > 0 ? setup->qtSeconds / setup->floorSeconds : 0;
        state.counters["peak_mb"] = static_cast<double>(peak) / 1024.0;
        state.counters["sort_ms"] = setup->qtSortSeconds * 1000.0;
    }
    // Qt wants no QSqlDatabase handle left when a connection is removed; the block above has
    // ended, so qdb is gone.
    QSqlDatabase::removeDatabase(name);
}

void BM_Dataset(benchmark::State& state, EngineSetup* setup) {
    auto conn = db::TZConnection::FromUrl(setup->url);
    conn->Connect();
    double total = 0, fastest = 0, floorFastest = 0;
    long peak = 0;
    std::uint64_t touched = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (setup->floor) {
            const auto f0 = std::chrono::steady_clock::now();
            touched += setup->floor->Run();
            const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - f0).count();
            floorFastest = floorFastest > 0 ? std::min(floorFastest, took) : took;
        }
        bench::TPeakProbe probe;
        probe.Start();
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        auto q = OpenDataset(*conn);
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        total += took;
        fastest = fastest > 0 ? std::min(fastest, took) : took;
        state.PauseTiming();
        peak = std::max(peak, probe.GrowthKb());
        if (q->RecordCount() != setup->rows) state.SkipWithError("wrong row count");
        q.reset();
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(touched);
    const double seconds = Seconds(state, total);
    state.counters["ratio"] = floorFastest > 0 ? fastest / floorFastest : 0;
    state.counters["ratio_qt"] = setup->qtSeconds > 0 ? seconds / setup->qtSeconds : 0;
    state.counters["mem_ratio"] =
        setup->qtPeakKb > 0 ? static_cast<double>(peak) / static_cast<double>(setup->qtPeakKb) : 0;
    state.counters["peak_mb"] = static_cast<double>(peak) / 1024.0;
    state.counters["kb_per_row"] = setup->rows > 0 ? static_cast<double>(peak) / setup->rows : 0;
}

// The sort alone, on an open dataset; its baseline is std::sort of the plain structs.
void BM_DatasetSort(benchmark::State& state, EngineSetup* setup) {
    auto conn = db::TZConnection::FromUrl(setup->url);
    conn->Connect();
    auto q = OpenDataset(*conn);
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Clears the sort untimed, so that the timed call sets the fields from empty in each
        // iteration.
        q->SetSortedFields(QString());
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        q->SetSortedFields(SortFields);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    const double seconds = Seconds(state, total);
    state.counters["ratio"] = setup->qtSortSeconds > 0 ? seconds / setup->qtSortSeconds : 0;
    state.counters["sort_ms"] = seconds * 1000.0;
}

// One clerk's save of a sort field on an open sorted dataset (the engine's write
// included), against the full sort of the same dataset measured beside it: the
// post moves that row alone. Each iteration moves a row to the end and back, so
// the database is left as it was; the times are per post.
void BM_DatasetPostSorted(benchmark::State& state, EngineSetup* setup) {
    auto conn = db::TZConnection::FromUrl(setup->url);
    conn->Connect();
    auto q = OpenDataset(*conn);
    double post = 0, sort = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto s0 = std::chrono::steady_clock::now();
        q->SetSortedFields(QString());
        q->SetSortedFields(SortFields);
        sort += std::chrono::duration<double>(std::chrono::steady_clock::now() - s0).count();
        q->MoveBy(q->RecordCount() / 2 - q->RecNo() + 1);
        const QString last = q->FieldByName("lastname").AsString();
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        for (const QString& value : {QStringLiteral("Žžžžž"), last}) {
            q->Edit();
            q->FieldByName("lastname").SetAsString(value);
            q->Post();
        }
        post += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / 2;
    }
    const double postSeconds = Seconds(state, post), sortSeconds = Seconds(state, sort);
    state.counters["post_ms"] = postSeconds * 1000.0;
    state.counters["resort_ms"] = sortSeconds * 1000.0;
    state.counters["ratio"] = sortSeconds > 0 ? postSeconds / sortSeconds : 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    QTemporaryDir scratch;
    const std::vector<bench::TBenchDatabase> databases = bench::BenchDatabases(scratch, QStringLiteral("bench.db"));
    if (!bench::PrepareDemoDatabases(databases, "bench_dataset")) return 1;
    static std::vector<EngineSetup> setups;
    setups.reserve(databases.size());
    for (const bench::TBenchDatabase& database : databases)
        setups.push_back({database.engine, database.url, database.rows});
    const int rows = bench::BenchRows();

    for (EngineSetup& setup : setups) {
        const std::string engine = bench::EngineName(setup.engine);
        const int iterations = rows >= 50000 ? 3 : 10;
        benchmark::RegisterBenchmark(("floor_c_api/" + engine).c_str(), BM_Floor, &setup)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(iterations)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("qsqlquery_structs/" + engine).c_str(), BM_QtStructs, &setup)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(iterations)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("dataset_open_sort/" + engine).c_str(), BM_Dataset, &setup)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(iterations)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("dataset_sort/" + engine).c_str(), BM_DatasetSort, &setup)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(iterations)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("dataset_post_sorted/" + engine).c_str(), BM_DatasetPostSorted, &setup)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(iterations)
            ->UseRealTime();
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (EngineSetup& setup : setups) setup.floor.reset();  // closed before the application goes
    return 0;
}
