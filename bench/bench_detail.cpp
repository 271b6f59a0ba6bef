// Opening the employee detail form on one stored employee, as the employee
// service does it: load the row by key, make the form (its pick lists, stamps,
// photo and cards), show it. Every opening reads its pick lists afresh, as the
// first opening after the clerk's own post does; a kept list costs nothing.
//
// Counters: `ratio`, the time over the target of 100 ms; `growth`, the time over
// the same opening with 10,000 employees, measured first in this process;
// `row_ratio`, the time over loading the same row alone.
//
// SQLite always, in a scratch file; MariaDB when OVINTRA_BENCH_MYSQL names a
// database (a URL; the 10,000 employees go into a database named after it with
// "_10000" appended). OVINTRA_BENCH_ROWS changes the number of employees.

#include "BenchSupport.h"
#include "EmployeeBench.h"
#include "hresources/data/HResourcesDMUnit.h"
#include "hresources/detail/HResourcesDetailUnit.h"
#include "platform/db/TZConnection.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <chrono>
#include <memory>
#include <vector>

using namespace ovintra;

namespace {

constexpr double kTargetSeconds = 0.1;

struct EngineSetup {
    bench::TBenchDatabase database;
    std::unique_ptr<db::TZConnection> conn;
    std::unique_ptr<hresources::THResourcesDM> dm;
    EngineSetup* baseline = nullptr;  // the same engine with 10,000 employees
    double rowSeconds = 0;
    double pickSeconds = 0;
    double formSeconds = 0;
};

std::string Name(const char* what, const EngineSetup& setup) { return bench::BenchName(what, setup.database); }

// Near the middle of the table, a little different each time.
int EmployeeId(EngineSetup& setup, benchmark::State& state) {
    return bench::MiddleEmployeeId(*setup.conn, setup.database.rows) + static_cast<int>(state.iterations() % 7);
}

double Growth(double seconds, const EngineSetup* baseline, double EngineSetup::*field) {
    return baseline && baseline->*field > 0 ? seconds / (baseline->*field) : 1.0;
}

void BM_LoadRow(benchmark::State& state, EngineSetup* setup) {
    hresources::HResourcesDM = setup->dm.get();
    double total = 0;
    for (auto _ : state) {
        const int id = EmployeeId(*setup, state);
        const auto t0 = std::chrono::steady_clock::now();
        bench::LoadEmployee(*setup->dm, id);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    setup->rowSeconds = total / static_cast<double>(state.iterations());
    state.counters["ratio"] = 1.0;
    state.counters["growth"] = Growth(setup->rowSeconds, setup->baseline, &EngineSetup::rowSeconds);
}

// The 18 pick lists read from the database, as an opening after a post reads them.
void BM_PickLists(benchmark::State& state, EngineSetup* setup) {
    static const char* const kColumns[] = {"zip",
                                           "city",
                                           "birthplace",
                                           "contracttype",
                                           "vocation",
                                           "foreignvocation",
                                           "vocationcode",
                                           "education",
                                           "educationcode",
                                           "organizationunit",
                                           "suborganizationunit",
                                           "community",
                                           "communitypaymentcode",
                                           "communitycode",
                                           "officepaymentcode",
                                           "communityworkcode"};
    double total = 0;
    qsizetype values = 0;
    for (auto _ : state) {
        setup->dm->RefreshPickLists();
        values = 0;
        const auto t0 = std::chrono::steady_clock::now();
        for (const char* column : kColumns) {
            QStringList items;
            setup->dm->GetFieldValues(QLatin1String(column), "employee", items, true, QString(), QString());
            values += items.size();
        }
        QStringList states, zones;
        setup->dm->GetFieldValues("description", "workingstate", states, true, QString(), "workingstateid");
        setup->dm->GetFieldValues("name", "employeetransportzone", zones, true, QString(), "employeetransportzoneid");
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    setup->pickSeconds = total / static_cast<double>(state.iterations());
    state.counters["ratio"] = setup->pickSeconds / kTargetSeconds;
    state.counters["growth"] = Growth(setup->pickSeconds, setup->baseline, &EngineSetup::pickSeconds);
    state.counters["values"] = static_cast<double>(values);
}

void BM_OpenDetailForm(benchmark::State& state, EngineSetup* setup) {
    hresources::HResourcesDM = setup->dm.get();
    double total = 0;
    for (auto _ : state) {
        const int id = EmployeeId(*setup, state);
        setup->dm->RefreshPickLists();
        const auto t0 = std::chrono::steady_clock::now();
        bench::LoadEmployee(*setup->dm, id);
        auto* form = new hresources::THResourcesDetailForm();
        form->show();
        QApplication::processEvents();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (setup->dm->EmployeeZQ->IsEmpty()) state.SkipWithError("no employee loaded");
        delete form;
    }
    setup->formSeconds = total / static_cast<double>(state.iterations());
    state.counters["ratio"] = setup->formSeconds / kTargetSeconds;
    state.counters["growth"] = Growth(setup->formSeconds, setup->baseline, &EngineSetup::formSeconds);
    state.counters["row_ratio"] = setup->rowSeconds > 0 ? setup->formSeconds / setup->rowSeconds : 0;
}

void Register(EngineSetup& setup) {
    benchmark::RegisterBenchmark(Name("load_employee_row", setup).c_str(), BM_LoadRow, &setup)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10)
        ->UseRealTime();
    benchmark::RegisterBenchmark(Name("pick_lists", setup).c_str(), BM_PickLists, &setup)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5)
        ->UseRealTime();
    benchmark::RegisterBenchmark(Name("open_detail_form", setup).c_str(), BM_OpenDetailForm, &setup)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5)
        ->UseRealTime();
}

}  // namespace

int main(int argc, char** argv) {
    bench::TBenchProgram program(argc, argv, "bench_detail");
    return program.Run<EngineSetup>(
        [&] {
            return bench::WithBaselines<EngineSetup>(program.Databases(QStringLiteral("bench.db")), program.Scratch());
        },
        bench::PrepareEmployeeModule<EngineSetup>, Register);
}
