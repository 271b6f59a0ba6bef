// The list's quick search through the module's real list frame, attached and
// shown (offscreen), on OVINTRA_BENCH_ROWS demo employees (default 100000): the
// time from a keystroke's search to the list painted, for the keystrokes of a
// clerk typing a last name, a first name, a code and an identity number. The
// target is 150 ms a keystroke; `ratio` is the keystroke's time over it.
//
// SQLite always; MariaDB on the database named by OVINTRA_BENCH_MYSQL (a
// database URL), left out when unset.

#include "BenchSupport.h"
#include "host/Hooks.h"
#include "host/MessageBoxes.h"
#include "hresources/data/HResourcesDMUnit.h"
#include "hresources/views/HResourcesViewerUnit.h"
#include "platform/db/TZConnection.h"
#include "platform/widgets/TDBGrid.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QPixmap>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

using namespace ovintra;
using namespace ovintra::hresources;

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kTargetSeconds = 0.150;

double Since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

class ListFrame {
public:
    explicit ListFrame(const QString& url) : conn_(db::TZConnection::FromUrl(url)) {
        conn_->Connect();
        DM().SetZConnection(conn_.get());
        DM().LoadOptions();
        viewer = std::make_unique<THResourcesViewerForm>();
        viewer->resize(1280, 800);
        viewer->show();
        QApplication::processEvents();
    }
    ~ListFrame() {
        viewer.reset();
        DM().EmployeeZQ->Close();
        DM().SetZConnection(nullptr);
    }
    // One keystroke's answer: the search with what the entry holds, then the list painted.
    double Keystroke(const QString& text) {
        viewer->QuickSearchEdit->blockSignals(true);  // the pause timer is not what is measured
        viewer->QuickSearchEdit->setText(text);
        viewer->QuickSearchEdit->blockSignals(false);
        const auto t0 = Clock::now();
        viewer->QuickSearchRun();
        const QPixmap shot = viewer->DBG->grab();
        benchmark::DoNotOptimize(shot.cacheKey());
        return Since(t0);
    }

    std::unique_ptr<THResourcesViewerForm> viewer;

private:
    std::unique_ptr<db::TZConnection> conn_;
};

void BM_Keystroke(benchmark::State& state, const bench::TBenchDatabase* database, QString text) {
    int errors = 0;
    host::TScopedHook<host::TMessageBoxHook> hook{host::SetMessageBoxHook, [&](const host::TMessageBoxRequest& r) {
                                                      if (r.type == host::TMsgDlgType::Error) {
                                                          ++errors;
                                                          std::fprintf(stderr, "error: %s\n",
                                                                       r.text.toUtf8().constData());
                                                      }
                                                      return host::TModalResult::OK;
                                                  }};
    ListFrame frame(database->url);
    double total = 0, worst = 0;
    for (auto _ : state) {
        const double seconds = frame.Keystroke(text);
        total += seconds;
        worst = std::max(worst, seconds);
    }
    if (errors > 0) state.SkipWithError("the quick search reported an error");
    const double seconds = total / static_cast<double>(state.iterations());
    state.counters["ratio"] = seconds / kTargetSeconds;
    state.counters["keystroke_ms"] = seconds * 1000.0;
    state.counters["worst_ms"] = worst * 1000.0;
    state.counters["rows"] = DM().EmployeeZQ->RecordCount();
}

void Register(const bench::TBenchDatabase& database) {
    // A clerk typing: a last name letter by letter, a first name, a code, an identity number.
    const char* const keystrokes[] = {"P", "Pe", "Pet", "Petrović", "Mar", "001", "0101"};
    const std::string engine = bench::EngineName(database.engine);
    for (const char* typed : keystrokes)
        benchmark::RegisterBenchmark(("quick_search/" + engine + "/" + typed).c_str(), BM_Keystroke, &database,
                                     QString::fromUtf8(typed))
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5)
            ->UseRealTime();
}

}  // namespace

int main(int argc, char** argv) {
    bench::TBenchProgram program(argc, argv, "bench_quicksearch");
    return program.Run<bench::TBenchDatabase>([&] { return program.Databases(QStringLiteral("bench.db")); },
                                              bench::PrepareDemoDatabase, Register);
}
