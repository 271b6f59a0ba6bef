// The employee search through the module's real frames, the list attached and
// shown (offscreen), all keys empty, on OVINTRA_BENCH_ROWS demo employees
// (default 100000): against the engine's C API reading every column of the
// same SELECT (the floor, measured in the same run); with the working-years
// pass against the search without it; and the list's first paint afterwards.
//
// SQLite always; MariaDB on the database named by OVINTRA_BENCH_MYSQL (a
// database URL), left out when unset.

#include "BenchSupport.h"
#include "host/Hooks.h"
#include "host/MessageBoxes.h"
#include "host/TDBIniFile.h"
#include "hresources/data/HResourcesDMUnit.h"
#include "hresources/views/HResourcesNavigatorUnit.h"
#include "hresources/views/HResourcesViewerUnit.h"
#include "platform/db/TZConnection.h"
#include "platform/widgets/TDBGrid.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QPixmap>
#include <QPushButton>

#include <chrono>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

using namespace ovintra;
using namespace ovintra::hresources;

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// Carries one engine's timings from one benchmark to the next: BM_Floor fills floorSeconds, the
// search without the pass divides by it and fills offSeconds, and the search with the pass divides
// by that. Zero means not measured yet.
struct EngineSetup {
    bench::TBenchDatabase database;
    double floorSeconds = 0;
    double offSeconds = 0;
};

// --- the system: the console's two frames on the module's data module ---------

class Frames {
public:
    // The connection is opened and handed to DM() before either frame is constructed. Both frames
    // are children of the window, which owns them.
    explicit Frames(const EngineSetup& setup) : conn_(db::TZConnection::FromUrl(setup.database.url)) {
        conn_->Connect();
        DM().SetZConnection(conn_.get());
        window_ = std::make_unique<QWidget>();
        auto* layout = new QHBoxLayout(window_.get());
        navigator = new THResourcesNavigatorForm(window_.get());
        viewer = new THResourcesViewerForm(window_.get());
        layout->addWidget(navigator);
        layout->addWidget(viewer, 1);
        window_->resize(1280, 800);
        window_->show();
        // Handles the events that showing the window has queued, so this work does not fall into
        // the first timed search.
        QApplication::processEvents();
    }
    // The order matters: the frames go first, then the dataset is closed while its connection
    // still exists, and last DM() lets go of the raw pointer. DM() outlives this object, and conn_
    // is freed right after this body.
    ~Frames() {
        window_.reset();
        DM().EmployeeZQ->Close();
        DM().SetZConnection(nullptr);
    }
    // Writing the option is not enough: DM() has to load its options again to work with the new
    // value.
    void SetCalculation(bool on) {
        host::TDBIniFile(conn_.get()).WriteBool("HResources", "CalculateWorkingYears", on);
        DM().LoadOptions();
    }
    // A click() runs directly connected slots before it returns, so the time covers the work done
    // inside the click but not repaints that Qt queues for later.
    double Search() {
        const auto t0 = Clock::now();
        navigator->FindButton->click();
        return Since(t0);
    }
    // The grab renders the grid into a pixmap at once instead of waiting for a paint event, and
    // using the cache key keeps the result from being optimised away.
    double FirstPaint() {
        const auto t0 = Clock::now();
        const QPixmap shot = viewer->DBG->grab();
        benchmark::DoNotOptimize(shot.cacheKey());
        return Since(t0);
    }

    THResourcesNavigatorForm* navigator = nullptr;
    THResourcesViewerForm* viewer = nullptr;

private:
    // Declared before window_, so that it is destroyed after it, also when the constructor throws
    // halfway.
    std::unique_ptr<db::TZConnection> conn_;
    std::unique_ptr<QWidget> window_;
};

// An error box during the search means it did not finish.
struct ErrorWatch {
    int errors = 0;
    // Answering OK at once keeps a modal box from halting an unattended run. The lambda holds
    // this, so the object must stay where it was built.
    host::TScopedHook<host::TMessageBoxHook> hook{host::SetMessageBoxHook, [this](const host::TMessageBoxRequest& r) {
                                                      if (r.type == host::TMsgDlgType::Error) {
                                                          ++errors;
                                                          std::fprintf(stderr, "error: %s\n",
                                                                       r.text.toUtf8().constData());
                                                      }
                                                      return host::TModalResult::OK;
                                                  }};
};

double Seconds(benchmark::State& state, double total) { return total / static_cast<double>(state.iterations()); }

// The query object is built outside the timed part, so only Run() counts. The sum in touched gives
// the reads a visible use.
void BM_Floor(benchmark::State& state, EngineSetup* setup) {
    bench::TFloorQuery floor(setup->database.url, THResourcesNavigatorForm::EmployeeSelect());
    double total = 0;
    std::uint64_t touched = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        touched += floor.Run();
        total += Since(t0);
    }
    benchmark::DoNotOptimize(touched);
    setup->floorSeconds = Seconds(state, total);
    state.counters["ratio"] = 1.0;
    state.counters["rows"] = setup->database.rows;
    state.SetLabel(floor.Method());
}

void BM_Search(benchmark::State& state, EngineSetup* setup, bool calculate) {
    // Declared before the frames, so the hook is already set while they are built and still set
    // while they are torn down.
    ErrorWatch watch;
    Frames frames(*setup);
    frames.SetCalculation(calculate);
    double total = 0, paint = 0;
    for (auto _ : state) {
        total += frames.Search();
        // The paint and the checks below stay out of the benchmark's own clock; the counters use
        // total, which holds the search times alone.
        state.PauseTiming();
        paint = std::max(paint, frames.FirstPaint());
        // With all keys empty the search must find every employee, so any other count means the
        // time belongs to different work.
        if (DM().EmployeeZQ->RecordCount() != setup->database.rows) state.SkipWithError("wrong row count");
        // After the working-years pass the dataset must stand on its first row again.
        if (calculate && DM().EmployeeZQ->RecNo() != 1) state.SkipWithError("the pass did not return");
        state.ResumeTiming();
    }
    if (watch.errors > 0) state.SkipWithError("the search reported an error");
    // The option was written through the connection, not kept in the frames, so it is switched off
    // again before they go.
    frames.SetCalculation(false);
    const double seconds = Seconds(state, total);
    if (!calculate) setup->offSeconds = seconds;
    // With a floor of 0.2 s and a plain search of 0.5 s the ratio is 2.5; a search with the pass
    // taking 0.6 s is then measured against 0.5 s and gives 1.2. Without a base the ratio is 0.
    const double base = calculate ? setup->offSeconds : setup->floorSeconds;
    state.counters["ratio"] = base > 0 ? seconds / base : 0;
    state.counters["paint_ms"] = paint * 1000.0;
    state.counters["search_ms"] = seconds * 1000.0;
}

// Benchmarks run in the order they are registered, and each later one needs the time stored by the
// one before. They keep the address of setup, so it must stay in place until they have run.
void Register(EngineSetup& setup) {
    const std::string engine = bench::EngineName(setup.database.engine);
    // Large tables get fewer rounds: 100,000 rows run 3 times, 10,000 rows 10 times.
    const int iterations = setup.database.rows >= 50000 ? 3 : 10;
    benchmark::RegisterBenchmark(("floor_c_api/" + engine).c_str(), BM_Floor, &setup)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(iterations)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("search_working_years_off/" + engine).c_str(), BM_Search, &setup, false)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(iterations)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("search_working_years_on/" + engine).c_str(), BM_Search, &setup, true)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(iterations)
        ->UseRealTime();
}

}  // namespace

int main(int argc, char** argv) {
    bench::TBenchProgram program(argc, argv, "bench_search");
    return program.Run<EngineSetup>(
        [&] { return bench::SetupsFor<EngineSetup>(program.Databases(QStringLiteral("bench.db"))); },
        bench::PrepareDemo<EngineSetup>, Register);
}
