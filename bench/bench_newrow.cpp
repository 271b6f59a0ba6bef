// A new employee row: Append on the data module's EmployeeZQ runs the code
// generator and fills the starting values, with 100,000 employees stored.
//
// ratio = time per new row / 20 ms, the most a new row may take. For scale,
// the two statements a generator with one query per step would run (through
// the connection's cursor, nothing of the dataset) are measured in the same
// run as two_queries_ms.
//
// Rows: OVINTRA_BENCH_ROWS (default 100000). SQLite always; MariaDB on the
// database named by OVINTRA_BENCH_MYSQL (a database URL), left out when unset.

#include "hostdb/DemoData.h"
#include "hostdb/SchemaInstall.h"
#include "hresources/data/HResourcesDMUnit.h"
#include "platform/db/TZConnection.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

using namespace ovintra;

namespace {

constexpr double kTargetSeconds = 0.020;

struct EngineSetup {
    db::Engine engine;
    QString url;
    int rows;
};

int BenchRows() {
    bool ok = false;
    const int rows = qEnvironmentVariableIntValue("OVINTRA_BENCH_ROWS", &ok);
    return ok && rows > 0 ? rows : 100000;
}

std::int64_t CountEmployees(db::TZConnection& conn) {
    auto cursor = conn.OpenCursor(QStringLiteral("SELECT COUNT(*) FROM employee"));
    return cursor->next() ? cursor->int64(0) : 0;
}

// A database holding exactly `rows` demo employees: made when empty, reused when
// it already holds them.
void Prepare(const EngineSetup& setup) {
    auto conn = db::TZConnection::fromUrl(setup.url);
    conn->Connect();
    if (hostdb::IsHostSchema(*conn)) {
        const std::int64_t have = CountEmployees(*conn);
        if (have == setup.rows) return;
        if (have != 0)
            throw std::runtime_error("the benchmark database holds " + std::to_string(have) + " employees, not " +
                                     std::to_string(setup.rows));
    } else {
        hostdb::CreateSchema(*conn);
    }
    hostdb::FillDemoData(*conn, setup.rows, 20261218);
}

void BM_NewRow(benchmark::State& state, const EngineSetup* setup) {
    auto conn = db::TZConnection::fromUrl(setup->url);
    conn->Connect();
    hresources::THResourcesDM dm;
    dm.SetZConnection(conn.get());
    dm.EmployeeZQ->Open();
    double total = 0;
    QString code;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        dm.EmployeeZQ->Append();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        code = dm.EmployeeZQcode->AsString();
        dm.EmployeeZQ->Cancel();
    }
    if (code.isEmpty()) state.SkipWithError("no code proposed");

    double queries = 0;
    const int rounds = 5;
    for (int i = 0; i < rounds; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        conn->OpenCursor(QStringLiteral("SELECT DISTINCT LENGTH(code) AS codelen FROM employee WHERE LENGTH(code) <= 4 "
                                        "ORDER BY LENGTH(code) DESC"))
            ->next();
        conn->OpenCursor(QStringLiteral("SELECT code FROM employee WHERE LENGTH(code) = 3 ORDER BY code DESC"))->next();
        queries += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    const double perRow = total / static_cast<double>(state.iterations());
    state.counters["ratio"] = perRow / kTargetSeconds;
    state.counters["row_ms"] = perRow * 1000.0;
    state.counters["two_queries_ms"] = queries / rounds * 1000.0;
    state.counters["rows"] = setup->rows;
    state.SetLabel(code.toStdString());
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    QTemporaryDir scratch;
    static std::vector<EngineSetup> setups;
    const int rows = BenchRows();
    setups.push_back({db::Engine::SQLite, "sqlite:" + scratch.filePath("bench.db"), rows});
    const QString mysqlUrl = QString::fromLocal8Bit(qgetenv("OVINTRA_BENCH_MYSQL"));
    if (!mysqlUrl.isEmpty()) setups.push_back({db::Engine::MySQL, mysqlUrl, rows});
    try {
        for (const EngineSetup& setup : setups) Prepare(setup);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_newrow: %s\n", e.what());
        return 1;
    }
    for (const EngineSetup& setup : setups) {
        const std::string engine = setup.engine == db::Engine::SQLite ? "SQLite" : "MySQL";
        benchmark::RegisterBenchmark(("new_employee_row/" + engine).c_str(), BM_NewRow, &setup)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(50)
            ->UseRealTime();
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
