// The employee search through the module's real frames, the list attached and
// shown (offscreen), all keys empty, on OVINTRA_BENCH_ROWS demo employees
// (default 100000): against the engine's C API reading every column of the
// same SELECT (the floor, measured in the same run); with the working-years
// pass against the search without it; and the list's first paint afterwards.
//
// SQLite always; MariaDB on the database named by OVINTRA_BENCH_MYSQL (a
// database URL), left out when unset.

#include "host/Hooks.h"
#include "host/MessageBoxes.h"
#include "host/TDBIniFile.h"
#include "hostdb/DemoData.h"
#include "hostdb/SchemaInstall.h"
#include "hresources/data/HResourcesDMUnit.h"
#include "hresources/views/HResourcesNavigatorUnit.h"
#include "hresources/views/HResourcesViewerUnit.h"
#include "platform/db/TZConnection.h"
#include "platform/widgets/TDBGrid.h"

#include <benchmark/benchmark.h>
#include <mysql.h>
#include <sqlite3.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QPixmap>
#include <QPushButton>
#include <QTemporaryDir>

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

struct EngineSetup {
    db::Engine engine;
    QString url;
    int rows = 0;
    double floorSeconds = 0;
    double offSeconds = 0;
};

int BenchRows() {
    const QByteArray env = qgetenv("OVINTRA_BENCH_ROWS");
    return env.isEmpty() ? 100000 : env.toInt();
}

std::int64_t CountEmployees(db::TZConnection& conn) {
    auto c = conn.OpenCursor("SELECT COUNT(*) FROM employee");
    c->next();
    return c->int64(0);
}

void Prepare(EngineSetup& setup) {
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

// --- the floor: the engine's C API reading every column of the search's SELECT ---

std::uint64_t FloorSqlite(const EngineSetup& setup) {
    const auto settings = db::ConnectionSettings::parse(setup.url);
    sqlite3* handle = nullptr;
    if (sqlite3_open_v2(settings.path.toUtf8().constData(), &handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw std::runtime_error("sqlite open failed");
    sqlite3_stmt* stmt = nullptr;
    const QByteArray sql = THResourcesNavigatorForm::EmployeeSelect.toUtf8();
    if (sqlite3_prepare_v2(handle, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(handle));
    std::uint64_t touched = 0;
    const int columns = sqlite3_column_count(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_INTEGER: touched += static_cast<std::uint64_t>(sqlite3_column_int64(stmt, c)); break;
            case SQLITE_FLOAT: touched += static_cast<std::uint64_t>(sqlite3_column_double(stmt, c)); break;
            case SQLITE_NULL: ++touched; break;
            default: {
                const unsigned char* text = sqlite3_column_text(stmt, c);
                touched += static_cast<std::uint64_t>(sqlite3_column_bytes(stmt, c)) + (text ? text[0] : 0);
            }
            }
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(handle);
    return touched;
}

std::uint64_t FloorMysql(const EngineSetup& setup) {
    const auto s = db::ConnectionSettings::parse(setup.url);
    MYSQL* m = mysql_init(nullptr);
    mysql_options(m, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    const QByteArray host = s.host.toUtf8(), user = s.user.toUtf8(), password = s.password.toUtf8(),
                     database = s.database.toUtf8(), socket = s.socket.toUtf8();
    if (!mysql_real_connect(m, s.socket.isEmpty() ? host.constData() : nullptr, user.constData(),
                            s.password.isEmpty() ? nullptr : password.constData(), database.constData(),
                            static_cast<unsigned>(s.port), s.socket.isEmpty() ? nullptr : socket.constData(), 0))
        throw std::runtime_error(mysql_error(m));
    const QByteArray sql = THResourcesNavigatorForm::EmployeeSelect.toUtf8();
    if (mysql_real_query(m, sql.constData(), static_cast<unsigned long>(sql.size())) != 0)
        throw std::runtime_error(mysql_error(m));
    MYSQL_RES* result = mysql_store_result(m);
    const unsigned columns = mysql_num_fields(result);
    std::uint64_t touched = 0;
    while (MYSQL_ROW row = mysql_fetch_row(result)) {
        const unsigned long* lengths = mysql_fetch_lengths(result);
        for (unsigned c = 0; c < columns; ++c) touched += lengths[c] + (row[c] ? 1 : 0);
    }
    mysql_free_result(result);
    mysql_close(m);
    return touched;
}

// --- the system: the console's two frames on the module's data module ---------

class Frames {
public:
    explicit Frames(const EngineSetup& setup) : conn_(db::TZConnection::fromUrl(setup.url)) {
        conn_->Connect();
        HResourcesDM->SetZConnection(conn_.get());
        window_ = std::make_unique<QWidget>();
        auto* layout = new QHBoxLayout(window_.get());
        navigator = new THResourcesNavigatorForm(window_.get());
        viewer = new THResourcesViewerForm(window_.get());
        layout->addWidget(navigator);
        layout->addWidget(viewer, 1);
        window_->resize(1280, 800);
        window_->show();
        QApplication::processEvents();
    }
    ~Frames() {
        window_.reset();
        HResourcesDM->EmployeeZQ->Close();
        HResourcesDM->SetZConnection(nullptr);
    }
    void SetCalculation(bool on) {
        host::TDBIniFile(conn_.get()).WriteBool("HResources", "CalculateWorkingYears", on);
        HResourcesDM->LoadOptions();
    }
    double Search() {
        const auto t0 = Clock::now();
        navigator->FindButton->click();
        return Since(t0);
    }
    double FirstPaint() {
        const auto t0 = Clock::now();
        const QPixmap shot = viewer->DBG->grab();
        benchmark::DoNotOptimize(shot.cacheKey());
        return Since(t0);
    }

    THResourcesNavigatorForm* navigator = nullptr;
    THResourcesViewerForm* viewer = nullptr;

private:
    std::unique_ptr<db::TZConnection> conn_;
    std::unique_ptr<QWidget> window_;
};

// An error box during the search means it did not finish.
struct ErrorWatch {
    int errors = 0;
    host::TScopedHook<host::TMessageBoxHook> hook{host::SetMessageBoxHook, [this](const host::TMessageBoxRequest& r) {
                                                      if (r.type == host::TMsgDlgType::Error) {
                                                          ++errors;
                                                          std::fprintf(stderr, "error: %s\n", r.text.toUtf8().constData());
                                                      }
                                                      return host::TModalResult::OK;
                                                  }};
};

double Seconds(benchmark::State& state, double total) { return total / static_cast<double>(state.iterations()); }

void BM_Floor(benchmark::State& state, EngineSetup* setup) {
    double total = 0;
    std::uint64_t touched = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        touched += setup->engine == db::Engine::SQLite ? FloorSqlite(*setup) : FloorMysql(*setup);
        total += Since(t0);
    }
    benchmark::DoNotOptimize(touched);
    setup->floorSeconds = Seconds(state, total);
    state.counters["ratio"] = 1.0;
    state.counters["rows"] = setup->rows;
}

void BM_Search(benchmark::State& state, EngineSetup* setup, bool calculate) {
    ErrorWatch watch;
    Frames frames(*setup);
    frames.SetCalculation(calculate);
    double total = 0, paint = 0;
    for (auto _ : state) {
        total += frames.Search();
        state.PauseTiming();
        paint = std::max(paint, frames.FirstPaint());
        if (HResourcesDM->EmployeeZQ->RecordCount() != setup->rows) state.SkipWithError("wrong row count");
        if (calculate && HResourcesDM->EmployeeZQ->RecNo() != 1) state.SkipWithError("the pass did not return");
        state.ResumeTiming();
    }
    if (watch.errors > 0) state.SkipWithError("the search reported an error");
    frames.SetCalculation(false);
    const double seconds = Seconds(state, total);
    if (!calculate) setup->offSeconds = seconds;
    const double base = calculate ? setup->offSeconds : setup->floorSeconds;
    state.counters["ratio"] = base > 0 ? seconds / base : 0;
    state.counters["paint_ms"] = paint * 1000.0;
    state.counters["search_ms"] = seconds * 1000.0;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    QTemporaryDir scratch;
    static std::vector<EngineSetup> setups;
    setups.reserve(2);
    const int rows = BenchRows();
    setups.push_back({db::Engine::SQLite, "sqlite:" + scratch.filePath("bench.db"), rows});
    const QString mysqlUrl = QString::fromLocal8Bit(qgetenv("OVINTRA_BENCH_MYSQL"));
    if (!mysqlUrl.isEmpty()) setups.push_back({db::Engine::MySQL, mysqlUrl, rows});

    try {
        for (EngineSetup& setup : setups) Prepare(setup);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_search: %s\n", e.what());
        return 1;
    }

    for (EngineSetup& setup : setups) {
        const std::string engine = setup.engine == db::Engine::SQLite ? "SQLite" : "MySQL";
        const int iterations = rows >= 50000 ? 3 : 10;
        benchmark::RegisterBenchmark(("floor_c_api/" + engine).c_str(), BM_Floor, &setup)
            ->Unit(benchmark::kMillisecond)->Iterations(iterations)->UseRealTime();
        benchmark::RegisterBenchmark(("search_working_years_off/" + engine).c_str(), BM_Search, &setup, false)
            ->Unit(benchmark::kMillisecond)->Iterations(iterations)->UseRealTime();
        benchmark::RegisterBenchmark(("search_working_years_on/" + engine).c_str(), BM_Search, &setup, true)
            ->Unit(benchmark::kMillisecond)->Iterations(iterations)->UseRealTime();
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
