// Opening the employee detail form on one stored employee among 100,000, as
// the employee service does it: load the row by key, make the form (its pick
// lists, stamps, photo and cards), show it. Counter `ratio`: the time over the
// target of 200 ms. `row_ratio`: the time over loading the same row alone,
// measured in the same run.
//
// SQLite always, in a scratch file; MariaDB when OVINTRA_BENCH_MYSQL names a
// database (a URL). OVINTRA_BENCH_ROWS changes the number of employees.

#include "BenchSupport.h"
#include "hresources/data/HResourcesDMUnit.h"
#include "hresources/detail/HResourcesDetailUnit.h"
#include "platform/db/TZConnection.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

using namespace ovintra;

namespace {

constexpr double kTargetSeconds = 0.2;

struct EngineSetup {
    bench::TBenchDatabase database;
    std::unique_ptr<db::TZConnection> conn;
    std::unique_ptr<hresources::THResourcesDM> dm;
    double rowSeconds = 0;
};

void Prepare(EngineSetup& setup) {
    bench::PrepareDemoDatabase(setup.database);
    setup.conn = db::TZConnection::fromUrl(setup.database.url);
    setup.conn->Connect();
    setup.dm = std::make_unique<hresources::THResourcesDM>();
    setup.dm->SetZConnection(setup.conn.get());
}

// An employee from the middle of the table, so no end of an index helps.
int EmployeeId(EngineSetup& setup, benchmark::State& state) {
    auto c = setup.conn->OpenCursor("SELECT MIN(employeeid) + :half FROM employee",
                                    {{"half", static_cast<qlonglong>(setup.database.rows / 2)}});
    c->next();
    const int id = static_cast<int>(c->int64(0)) + static_cast<int>(state.iterations() % 7);
    return id;
}

void LoadEmployee(hresources::THResourcesDM& dm, int id) {
    db::TZQuery& employees = *dm.EmployeeZQ;
    if (employees.Active()) employees.Close();
    employees.SetSQL("SELECT e.*, (e.previousworkingyears + 0) AS WorkingYears FROM employee AS e LEFT JOIN "
                     "workingstate AS ws ON e.workingstateid = ws.workingstateid WHERE e.employeeid = " +
                     QString::number(id));
    employees.Open();
    employees.First();
}

void BM_LoadRow(benchmark::State& state, EngineSetup* setup) {
    hresources::HResourcesDM = setup->dm.get();
    double total = 0;
    for (auto _ : state) {
        const int id = EmployeeId(*setup, state);
        const auto t0 = std::chrono::steady_clock::now();
        LoadEmployee(*setup->dm, id);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    setup->rowSeconds = total / static_cast<double>(state.iterations());
    state.counters["ratio"] = 1.0;
}

// The share of the opening spent filling the 18 pick lists from the stored values.
void BM_PickLists(benchmark::State& state, EngineSetup* setup) {
    static const char* const kColumns[] = {"zip", "city", "birthplace", "contracttype", "vocation", "foreignvocation",
                                           "vocationcode", "education", "educationcode", "organizationunit",
                                           "suborganizationunit", "community", "communitypaymentcode",
                                           "communitycode", "officepaymentcode", "communityworkcode"};
    double total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        for (const char* column : kColumns) {
            QStringList items;
            setup->dm->GetFieldValues(QLatin1String(column), "employee", items, true, QString(), QString());
        }
        QStringList states, zones;
        setup->dm->GetFieldValues("description", "workingstate", states, true, QString(), "workingstateid");
        setup->dm->GetFieldValues("name", "employeetransportzone", zones, true, QString(), "employeetransportzoneid");
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["ratio"] = total / static_cast<double>(state.iterations()) / kTargetSeconds;
}

void BM_OpenDetailForm(benchmark::State& state, EngineSetup* setup) {
    hresources::HResourcesDM = setup->dm.get();
    double total = 0;
    for (auto _ : state) {
        const int id = EmployeeId(*setup, state);
        const auto t0 = std::chrono::steady_clock::now();
        LoadEmployee(*setup->dm, id);
        auto* form = new hresources::THResourcesDetailForm();
        form->show();
        QApplication::processEvents();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (setup->dm->EmployeeZQ->IsEmpty()) state.SkipWithError("no employee loaded");
        delete form;
    }
    const double seconds = total / static_cast<double>(state.iterations());
    state.counters["ratio"] = seconds / kTargetSeconds;
    state.counters["row_ratio"] = setup->rowSeconds > 0 ? seconds / setup->rowSeconds : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    QTemporaryDir scratch;
    static std::vector<EngineSetup> setups;
    for (const bench::TBenchDatabase& database : bench::BenchDatabases(scratch, QStringLiteral("bench.db")))
        setups.push_back({database, nullptr, nullptr});
    try {
        for (EngineSetup& setup : setups) Prepare(setup);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_detail: %s\n", e.what());
        return 1;
    }
    for (EngineSetup& setup : setups) {
        const std::string engine = bench::EngineName(setup.conn->engine());
        benchmark::RegisterBenchmark(("load_employee_row/" + engine).c_str(), BM_LoadRow, &setup)
            ->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
        benchmark::RegisterBenchmark(("pick_lists/" + engine).c_str(), BM_PickLists, &setup)
            ->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
        benchmark::RegisterBenchmark(("open_detail_form/" + engine).c_str(), BM_OpenDetailForm, &setup)
            ->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (EngineSetup& setup : setups) setup.dm.reset();
    hresources::HResourcesDM = nullptr;
    return 0;
}
