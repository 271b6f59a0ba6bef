// The service report (every employee's length of service at the employer and in
// total, with their previous employment) against fetching the same rows through
// the same connection into plain structs, measured in the same run.
//
// Rows: OVINTRA_BENCH_ROWS (default 100000). SQLite always; MariaDB on the
// database named by OVINTRA_BENCH_MYSQL (a database URL), left out when unset.

#include "BenchSupport.h"
#include "hresources/service/ServiceReport.h"
#include "platform/db/TZConnection.h"
#include "platform/rtl/DateUtils.h"

#include <benchmark/benchmark.h>

#include <QDate>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

using namespace ovintra;

namespace {

struct EngineSetup {
    bench::TBenchDatabase database;
    double fetchSeconds = 0;
};

// The same two results the report reads, copied into plain structs.
struct PlainEmployee {
    std::int64_t id;
    QString code, lastname, firstname;
    QDate from, to;
    int py, pm, pd;
};
struct PlainPeriod {
    std::int64_t employee;
    QDate start, end;
};

QString Text(const db::Cursor& c, int i) {
    const std::string_view t = c.Text(i);
    return c.IsNull(i) ? QString() : QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
}

std::size_t Fetch(db::TZConnection& conn) {
    std::vector<PlainEmployee> employees;
    auto e = conn.OpenCursor(QStringLiteral(
        "SELECT employeeid, code, lastname, firstname, workingfromdate, workingtodate, previousworkingyears, "
        "previousworkingmonths, previousworkingdays FROM employee ORDER BY employeeid"));
    while (e->Next())
        employees.push_back({e->Int64(0), Text(*e, 1), Text(*e, 2), Text(*e, 3), e->Date(4), e->Date(5),
                             int(e->Int64(6)), int(e->Int64(7)), int(e->Int64(8))});
    std::vector<PlainPeriod> periods;
    auto p = conn.OpenCursor(
        QStringLiteral("SELECT employeeid, workingstartdate, workingenddate FROM employeepreviousworking "
                       "ORDER BY employeeid, employeepreviousworkingid"));
    while (p->Next()) periods.push_back({p->Int64(0), p->Date(1), p->Date(2)});
    return employees.size() + periods.size();
}

// The employees are read again on every call, so the report pays for its own fetching as Fetch
// does. The fixed moment, 30 June 2024 at 10:30, keeps the work the same whatever day the
// benchmark runs.
std::size_t Report(db::TZConnection& conn) {
    const double asOf = rtl::EncodeDateTime(2024, 6, 30, 10, 30);
    const auto rows = hresources::ServiceReport(conn, hresources::ReadServiceEmployees(conn), asOf, true);
    return rows.size();
}

template <class Fn>
double Measure(benchmark::State& state, const EngineSetup& setup, Fn fn) {
    auto conn = db::TZConnection::FromUrl(setup.database.url);
    conn->Connect();
    double total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(fn(*conn));
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    return total / static_cast<double>(state.iterations());
}

void BM_Fetch(benchmark::State& state, EngineSetup* setup) {
    setup->fetchSeconds = Measure(state, *setup, Fetch);
    state.counters["ratio"] = 1.0;
    state.counters["rows"] = setup->database.rows;
}

void BM_Report(benchmark::State& state, EngineSetup* setup) {
    const double seconds = Measure(state, *setup, Report);
    state.counters["ratio"] = setup->fetchSeconds > 0 ? seconds / setup->fetchSeconds : 0;
    state.counters["rows"] = setup->database.rows;
}

void Register(EngineSetup& setup) {
    const std::string engine = setup.database.engine == db::Engine::SQLite ? "sqlite" : "mysql";
    // The fetch runs first: the report's ratio is over the fetch of this run.
    benchmark::RegisterBenchmark(("fetch_rows/" + engine).c_str(), BM_Fetch, &setup)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("service_report/" + engine).c_str(), BM_Report, &setup)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5)
        ->UseRealTime();
}

}  // namespace

int main(int argc, char** argv) {
    bench::TBenchProgram program(argc, argv, "bench_service");
    return program.Run<EngineSetup>(
        [&] { return bench::SetupsFor<EngineSetup>(program.Databases(QStringLiteral("service.db"))); },
        bench::PrepareDemo<EngineSetup>, Register);
}
