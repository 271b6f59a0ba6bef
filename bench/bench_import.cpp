// Importing employees from a CSV file (ovintra-admin import employees, the
// console's wizard): every row staged in the data module's dataset and checked
// by its rules, then written in one transaction.
//
// The file holds every importable column of OVINTRA_BENCH_ROWS (default 100000)
// demo employees, as the list shows their values. Each engine imports it into
// an empty database twice: a dry run, then the real run; then once more, every
// row now an employee's and none changed (the list's export brought back). The floor is the same
// rows, read back from the table after the real run, written by the batch
// insert the demo data uses (hostdb/BatchInsert) in one transaction into the
// emptied table, measured in the same run. The import records its changes in
// the history as the admin tool's does (one insert entry per new employee);
// the floor records nothing.
//
// Counters: `dry_ratio` and `import_ratio`, each run's time over the floor (the
// target is at most 3); `max_gap_ms`, the longest time between two progress
// reports, from the run's start to its end (the target is at most 500), and
// `rows_gap_ms`, `recording_gap_ms`, `saving_gap_ms` the longest that ended in a
// report of each stage (the last one, up to the run's end, counts as saving); the
// times in seconds (`again_s` the third run), `read_file_s` the reading of the
// file within each run's time. The gaps count every run.
//
// SQLite always; MariaDB when OVINTRA_BENCH_MYSQL names a database (a URL): the
// import goes into a database named after it with "_import" appended, made anew.

#include "BenchSupport.h"
#include "host/ChangeLog.h"
#include "host/CsvField.h"
#include "hostdb/BatchInsert.h"
#include "hostdb/DemoData.h"
#include "hostdb/SchemaInstall.h"
#include "hresources/data/HResourcesDMUnit.h"
#include "hresources/import/EmployeeImport.h"
#include "platform/db/TZConnection.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <vector>

using namespace ovintra;

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// Every importable column of every demo employee, as the list shows the values.
QByteArray DemoFile(const QTemporaryDir& scratch, int rows) {
    auto conn = db::TZConnection::FromUrl(QStringLiteral("sqlite:") + scratch.filePath(QStringLiteral("source.db")));
    conn->Connect();
    hostdb::CreateSchema(*conn);
    hostdb::FillReferenceData(*conn);
    hostdb::FillDemoData(*conn, rows, 1);
    hresources::THResourcesDM dm;
    dm.SetZConnection(conn.get());
    dm.EmployeeZQ->SetSQL(QStringList{QString::fromLatin1(hresources::EmployeeDesignSQL[0]),
                                      QString::fromLatin1(hresources::EmployeeDesignSQL[1])});
    dm.EmployeeZQ->Open();
    const std::vector<db::TField*> fields = hresources::ImportableFields(dm);
    QString text;
    QStringList line;
    for (const db::TField* field : fields)
        line << host::CsvField(field->DisplayLabel(), u';', host::TCsvReader::Program);
    text += line.join(u';') + QStringLiteral("\r\n");
    for (int row = 0; row < dm.EmployeeZQ->RowCount(); ++row) {
        line.clear();
        for (const db::TField* field : fields)
            line << host::CsvField(dm.EmployeeZQ->CellText(row, *field), u';', host::TCsvReader::Program);
        text += line.join(u';') + QStringLiteral("\r\n");
    }
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

QString ImportDatabase(db::Engine engine, const QString& url, const QTemporaryDir& scratch) {
    if (engine == db::Engine::SQLite) return QStringLiteral("sqlite:") + scratch.filePath(QStringLiteral("import.db"));
    const QString name = db::ConnectionSettings::Parse(url).database + QStringLiteral("_import");
    auto conn = db::TZConnection::FromUrl(url);
    conn->Connect();
    conn->ExecSQL(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(name));
    conn->ExecSQL(QStringLiteral("CREATE DATABASE `%1`").arg(name));
    QUrl target(url);
    target.setPath(QLatin1Char('/') + name);
    return target.toString();
}

struct TRows {
    std::vector<QString> columns;
    std::vector<std::vector<QVariant>> values;
};

// The imported rows as the table holds them, every column but the key.
TRows ReadBack(db::TZConnection& conn) {
    TRows rows;
    auto cursor = conn.OpenCursor(QStringLiteral("SELECT * FROM employee ORDER BY employeeid"));
    std::vector<int> kept;
    for (int c = 0; c < cursor->ColumnCount(); ++c) {
        const db::ColumnInfo& info = cursor->Column(c);
        if (info.name == QLatin1String("employeeid") || info.name == QLatin1String("code_length")) continue;
        kept.push_back(c);
        rows.columns.push_back(info.name);
    }
    while (cursor->Next()) {
        std::vector<QVariant> row;
        row.reserve(kept.size());
        for (int c : kept) {
            if (cursor->IsNull(c)) {
                row.emplace_back();
                continue;
            }
            const std::string_view text = cursor->Text(c);
            row.emplace_back(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
        }
        rows.values.push_back(std::move(row));
    }
    return rows;
}

struct TSetup {
    db::Engine engine;
    QString url;
    const QByteArray* file;
};

void BM_Import(benchmark::State& state, TSetup* setup) {
    auto conn = db::TZConnection::FromUrl(setup->url);
    conn->Connect();
    hostdb::CreateSchema(*conn);
    hostdb::FillReferenceData(*conn);
    host::RecordChanges(*conn, std::nullopt, QStringLiteral("bench"));

    double dry = 0, real = 0, again = 0, floor = 0, maxGap = 0, parse = 0;
    std::map<hresources::TImportStage, double> stageGap;
    int added = 0;
    for (auto _ : state) {
        conn->ExecSQL(QStringLiteral("DELETE FROM employee"));
        QElapsedTimer sinceReport;
        auto gap = [&](hresources::TImportStage stage, double ms) {
            maxGap = std::max(maxGap, ms);
            stageGap[stage] = std::max(stageGap[stage], ms);
        };
        auto progress = [&](hresources::TImportStage stage, int, int) {
            gap(stage, static_cast<double>(sinceReport.restart()));
            return true;
        };
        // One run: reading the file (the wizard's first step), then the run itself, whose
        // progress is timed from its start to its end.
        auto run = [&](bool dryRun, double& seconds) {
            const auto t0 = Clock::now();
            hresources::TEmployeeImport import(*conn, *setup->file);
            parse = std::max(parse, Since(t0));
            sinceReport.start();
            hresources::TImportSummary summary = import.Run(dryRun, progress);
            gap(hresources::TImportStage::Saving, static_cast<double>(sinceReport.elapsed()));
            seconds = Since(t0);
            return summary;
        };
        const hresources::TImportSummary check = run(true, dry);
        const hresources::TImportSummary done = run(false, real);
        if (!check.problems.empty() || !done.stored) {
            state.SkipWithError(("the import refused the file: " +
                                 (done.problems.empty() ? QString() : done.problems.front().message).toStdString())
                                    .c_str());
            return;
        }
        added = done.added;
        const hresources::TImportSummary same = run(false, again);
        if (!same.problems.empty() || same.unchanged != done.added) {
            state.SkipWithError("the same file again was not taken as unchanged");
            return;
        }

        TRows rows = ReadBack(*conn);
        conn->ExecSQL(QStringLiteral("DELETE FROM employee"));
        const auto t0 = Clock::now();
        conn->StartTransaction();
        hostdb::BatchInsert batch(*conn, QStringLiteral("employee"), rows.columns);
        for (auto& row : rows.values) batch.add(std::move(row));
        batch.finish();
        conn->Commit();
        floor = Since(t0);
    }
    state.counters["dry_ratio"] = dry / floor;
    state.counters["import_ratio"] = real / floor;
    state.counters["max_gap_ms"] = maxGap;
    state.counters["rows_gap_ms"] = stageGap[hresources::TImportStage::Rows];
    state.counters["recording_gap_ms"] = stageGap[hresources::TImportStage::Recording];
    state.counters["saving_gap_ms"] = stageGap[hresources::TImportStage::Saving];
    state.counters["dry_s"] = dry;
    state.counters["import_s"] = real;
    state.counters["again_s"] = again;
    state.counters["floor_s"] = floor;
    state.counters["read_file_s"] = parse;
    state.SetLabel(std::to_string(added) + " employees");
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir scratch;
    const int rows = bench::BenchRows();
    static const QByteArray file = DemoFile(scratch, rows);
    static std::vector<TSetup> setups;
    setups.push_back({db::Engine::SQLite, ImportDatabase(db::Engine::SQLite, {}, scratch), &file});
    if (const QString mysql = qEnvironmentVariable("OVINTRA_BENCH_MYSQL"); !mysql.isEmpty())
        setups.push_back({db::Engine::MySQL, ImportDatabase(db::Engine::MySQL, mysql, scratch), &file});
    for (TSetup& setup : setups) {
        const std::string name = "import_employees/" + bench::EngineName(setup.engine) + "/" + std::to_string(rows);
        benchmark::RegisterBenchmark(name.c_str(), BM_Import, &setup)
            ->Unit(benchmark::kSecond)
            ->Iterations(1)
            ->UseRealTime();
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
