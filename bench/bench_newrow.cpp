// A new employee row: Append on the data module's EmployeeZQ runs the code
// generator and fills the starting values.
//
// The generator proposes codes of up to 4 characters; the demo codes are as wide
// as the employee count needs (5 to 7 digits), so on the demo data alone it would
// find no code of its width and propose the first one. The benchmark measures
// the real case instead: inside a transaction it rolls back at the end, the
// first 8,999 employees get 4-digit codes ("0001" to "8999"), so the generator
// reads the greatest of them among all the others and proposes "9000".
//
// Counters: `ratio`, the time per new row over 5 ms, the most a new row may
// take; `growth`, the time over the same with 10,000 employees, measured first
// in this process. For scale, the two statements a generator with one query per
// step would run (through the connection's cursor, nothing of the dataset) are
// measured in the same run as two_queries_ms.
//
// Rows: OVINTRA_BENCH_ROWS (default 100000). SQLite always; MariaDB on the
// database named by OVINTRA_BENCH_MYSQL (a database URL; the 10,000 employees
// go into a database named after it with "_10000" appended), left out when unset.

#include "BenchSupport.h"
#include "hresources/data/HResourcesDMUnit.h"
#include "platform/db/TZConnection.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

using namespace ovintra;

namespace {

constexpr double kTargetSeconds = 0.005;
constexpr int kShortCodes = 9000;  // the first code the generator should propose

// The demo generator's code width for `rows` employees.
int DemoCodeWidth(int rows) { return std::max(3, static_cast<int>(QString::number(std::max(1, rows)).size())); }

// Gives the employees numbered below kShortCodes 4-digit codes, inside a
// transaction the caller rolls back (the demo database stays as it was).
void ShortenCodes(db::TZConnection& conn, int rows) {
    const int width = DemoCodeWidth(rows);
    if (width <= 4) return;
    conn.StartTransaction();
    conn.ExecSQL(QStringLiteral("UPDATE employee SET code = SUBSTR(code, LENGTH(code) - 3) "
                                "WHERE code < :limit AND LENGTH(code) = :width"),
                 {{QStringLiteral("limit"), QStringLiteral("%1").arg(kShortCodes, width, 10, QChar(u'0'))},
                  {QStringLiteral("width"), width}});
}

struct EngineSetup {
    bench::TBenchDatabase database;
    EngineSetup* baseline = nullptr;  // the same engine with 10,000 employees
    double rowSeconds = 0;
};

void BM_NewRow(benchmark::State& state, EngineSetup* setup) {
    auto conn = db::TZConnection::FromUrl(setup->database.url);
    conn->Connect();
    hresources::THResourcesDM dm;
    dm.SetZConnection(conn.get());
    dm.EmployeeZQ->Open();
    ShortenCodes(*conn, setup->database.rows);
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
            ->Next();
        conn->OpenCursor(QStringLiteral("SELECT code FROM employee WHERE LENGTH(code) = 4 ORDER BY code DESC"))->Next();
        queries += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    if (conn->InTransaction()) conn->Rollback();
    const QString expected = QStringLiteral("%1").arg(kShortCodes, 4, 10, QChar(u'0'));
    if (DemoCodeWidth(setup->database.rows) > 4 && code != expected)
        state.SkipWithError(("proposed " + code.toStdString() + ", not " + expected.toStdString()).c_str());
    setup->rowSeconds = total / static_cast<double>(state.iterations());
    const EngineSetup* base = setup->baseline;
    state.counters["ratio"] = setup->rowSeconds / kTargetSeconds;
    state.counters["growth"] = base && base->rowSeconds > 0 ? setup->rowSeconds / base->rowSeconds : 1.0;
    state.counters["row_ms"] = setup->rowSeconds * 1000.0;
    state.counters["two_queries_ms"] = queries / rounds * 1000.0;
    state.SetLabel(code.toStdString());
}

void Register(EngineSetup& setup) {
    const std::string name =
        "new_employee_row/" + bench::EngineName(setup.database.engine) + "/" + std::to_string(setup.database.rows);
    benchmark::RegisterBenchmark(name.c_str(), BM_NewRow, &setup)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(50)
        ->UseRealTime();
}

}  // namespace

int main(int argc, char** argv) {
    bench::TBenchProgram program(argc, argv, "bench_newrow");
    return program.Run<EngineSetup>(
        [&] {
            return bench::WithBaselines<EngineSetup>(program.Databases(QStringLiteral("bench.db")), program.Scratch());
        },
        [](EngineSetup& setup) { bench::PrepareDemoDatabase(setup.database); }, Register);
}
