// What the change history adds to a post: the detail form's Apply of a changed
// employee, and a list editor's post of a changed row and of a new row (previous
// employment). Each iteration posts once without the recording and once with it,
// one after the other, so both meet the same machine and the same tables.
//
// Counters: `plain_ms` and `recorded_ms`, the mean post; `ratio`, recorded over
// plain (the target is at most 1.25).
//
// At 10,000 employees and at OVINTRA_BENCH_ROWS (default 100,000), to show
// whether the cost grows with the rows stored. SQLite always, in a scratch file;
// MariaDB when OVINTRA_BENCH_MYSQL names a database (the 10,000 employees go
// into a database named after it with "_10000" appended).

#include "BenchSupport.h"
#include "EmployeeBench.h"
#include "host/ChangeLog.h"
#include "host/TActionList.h"
#include "hresources/data/HResourcesDMUnit.h"
#include "hresources/detail/HResourcesDetailUnit.h"
#include "hresources/service/LengthOfService.h"
#include "platform/db/TZConnection.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

using namespace ovintra;

namespace {

// Times pairs of posts through one shared routine, RunPair, which switches the connection's change
// recorder off and on around otherwise equal work. Each benchmark opens its data and hands RunPair
// two steps: an untimed one that leaves a dataset with unsaved changes, and a timed one that posts
// them. The benchmarks of an engine share one connection, data module, recorder and employee, all
// set up by Prepare before anything is registered. They also point the global HResourcesDM at that
// data module before using it. The target ratio is only reported as a counter; exceeding it does
// not fail the run.
constexpr double kTargetRatio = 1.25;

// The data module works through a plain pointer to the connection; being declared after it, it is
// also destroyed before it.
struct EngineSetup {
    bench::TBenchDatabase database;
    std::unique_ptr<db::TZConnection> conn;
    std::unique_ptr<hresources::THResourcesDM> dm;
    std::shared_ptr<host::TChangeLogRecorder> recorder;
    int employeeId = 0;
};

void Prepare(EngineSetup& setup) {
    bench::PrepareEmployeeModule(setup);
    setup.recorder = std::make_shared<host::TChangeLogRecorder>(1, QStringLiteral("bench"));
    setup.employeeId = bench::MiddleEmployeeId(*setup.conn, setup.database.rows);
}

std::string Name(const char* what, const EngineSetup& setup) { return bench::BenchName(what, setup.database); }

// Runs `change` untimed and `post` timed, without and then with the recording, once per iteration.
void RunPair(benchmark::State& state, EngineSetup& setup, const std::function<void(int)>& change,
             const std::function<void()>& post) {
    double plain = 0, recorded = 0;
    // Counts posts, not iterations: the first iteration passes 0 and 1, the second 2 and 3. Each
    // post thus gets a value different from the one before, so there is a real change to save.
    int n = 0;
    for (auto _ : state) {
        for (const bool record : {false, true}) {
            setup.conn->SetChangeRecorder(record ? setup.recorder : nullptr);
            // Outside the measured span, but inside the benchmark's own timer. The counters below
            // therefore give the cost of a post, not the time column of the report.
            change(n++);
            const auto t0 = std::chrono::steady_clock::now();
            post();
            (record ? recorded : plain) += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        }
    }
    // Leaves the connection without a recorder, so the set-up posts of the next benchmark are not
    // recorded.
    setup.conn->SetChangeRecorder(nullptr);
    const double iterations = static_cast<double>(state.iterations());
    // An iteration holds one post of each kind, so 1.5 s over 300 iterations is a mean of 5 ms.
    state.counters["plain_ms"] = plain / iterations * 1000;
    state.counters["recorded_ms"] = recorded / iterations * 1000;
    state.counters["ratio"] = plain > 0 ? recorded / plain : 0;
    state.counters["target"] = kTargetRatio;
}

void BM_DetailFormApply(benchmark::State& state, EngineSetup* setup) {
    hresources::HResourcesDM = setup->dm.get();
    hresources::THResourcesDM& dm = *setup->dm;
    bench::LoadEmployee(dm, setup->employeeId);
    auto* form = new hresources::THResourcesDetailForm();
    form->show();
    QApplication::processEvents();
    RunPair(
        state, *setup,
        [&](int n) {
            dm.EmployeeZQ->Edit();
            dm.EmployeeZQschoolname->SetAsString(QStringLiteral("Škola %1").arg(n));
        },
        [&] { form->ActionList->Execute(form->CustomApply); });
    if (dm.EmployeeZQ->State() != db::TDataSetState::dsBrowse) state.SkipWithError("the apply did not post");
    delete form;
}

void OpenPeriods(EngineSetup& setup) {
    hresources::THResourcesDM& dm = *setup.dm;
    bench::LoadEmployee(dm, setup.employeeId);
    hresources::ReopenPreviousWorking(dm);
    if (dm.EmployeePreviousWorkingZQ->IsEmpty()) {
        dm.EmployeePreviousWorkingZQ->Append();
        dm.EmployeePreviousWorkingZQemployer->SetAsString(QStringLiteral("Alfa"));
        dm.EmployeePreviousWorkingZQworkingstartdate->SetAsDate(QDate(2001, 1, 1));
        dm.EmployeePreviousWorkingZQworkingenddate->SetAsDate(QDate(2001, 12, 31));
        dm.EmployeePreviousWorkingZQ->Post();
    }
    dm.EmployeePreviousWorkingZQ->First();
}

void BM_ListEditorChangedRow(benchmark::State& state, EngineSetup* setup) {
    hresources::HResourcesDM = setup->dm.get();
    OpenPeriods(*setup);
    hresources::THResourcesDM& dm = *setup->dm;
    RunPair(
        state, *setup,
        [&](int n) {
            dm.EmployeePreviousWorkingZQ->Edit();
            dm.EmployeePreviousWorkingZQemployer->SetAsString(QStringLiteral("Poslodavac %1").arg(n));
        },
        [&] { dm.EmployeePreviousWorkingZQ->Post(); });
}

// Adds two rows per iteration, so 200 iterations leave 400 more. Alternating the two kinds of post
// lets both meet a list of nearly the same length.
void BM_ListEditorNewRow(benchmark::State& state, EngineSetup* setup) {
    hresources::HResourcesDM = setup->dm.get();
    OpenPeriods(*setup);
    hresources::THResourcesDM& dm = *setup->dm;
    RunPair(
        state, *setup,
        [&](int n) {
            dm.EmployeePreviousWorkingZQ->Append();
            dm.EmployeePreviousWorkingZQemployer->SetAsString(QStringLiteral("Novi %1").arg(n));
            dm.EmployeePreviousWorkingZQworkingstartdate->SetAsDate(QDate(2002, 1, 1));
            dm.EmployeePreviousWorkingZQworkingenddate->SetAsDate(QDate(2002, 6, 30));
        },
        [&] { dm.EmployeePreviousWorkingZQ->Post(); });
}

void Register(EngineSetup& setup) {
    const int iterations = setup.database.engine == db::Engine::MySQL ? 300 : 200;
    using Bench = void (*)(benchmark::State&, EngineSetup*);
    // The order here is the order of running; the new-row benchmark comes last, so its added rows
    // do not burden the other two.
    const std::pair<const char*, Bench> benches[] = {{"detail_form_apply", BM_DetailFormApply},
                                                     {"list_editor_changed_row", BM_ListEditorChangedRow},
                                                     {"list_editor_new_row", BM_ListEditorNewRow}};
    for (const auto& [what, bench] : benches)
        benchmark::RegisterBenchmark(Name(what, setup).c_str(), bench, &setup)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(iterations)
            ->UseRealTime();
}

}  // namespace

int main(int argc, char** argv) {
    bench::TBenchProgram program(argc, argv, "bench_history");
    return program.Run<EngineSetup>(
        [&] {
            std::vector<EngineSetup> setups;
            // The cost at two sizes, to show whether it grows with the rows stored.
            for (const bench::TBenchDatabase& database : program.Databases(QStringLiteral("history.db"))) {
                setups.push_back({bench::BaselineDatabase(database, program.Scratch(), bench::kBaselineRows)});
                if (database.rows != bench::kBaselineRows) setups.push_back({database});
            }
            return setups;
        },
        Prepare, Register);
}
