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

#include "BenchSupport.h"
#include "hresources/data/HResourcesDMUnit.h"
#include "platform/db/TZConnection.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <chrono>
#include <string>
#include <vector>

using namespace ovintra;

namespace {

constexpr double kTargetSeconds = 0.020;

void BM_NewRow(benchmark::State& state, const bench::TBenchDatabase* setup) {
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
    static const std::vector<bench::TBenchDatabase> setups = bench::BenchDatabases(scratch, QStringLiteral("bench.db"));
    if (!bench::PrepareDemoDatabases(setups, "bench_newrow")) return 1;
    for (const bench::TBenchDatabase& setup : setups) {
        benchmark::RegisterBenchmark(("new_employee_row/" + bench::EngineName(setup.engine)).c_str(), BM_NewRow, &setup)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(50)
            ->UseRealTime();
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
