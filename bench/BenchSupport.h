#pragma once

// What the benchmarks share: the demo databases they run on (SQLite in a
// scratch file always, MariaDB on the database OVINTRA_BENCH_MYSQL names),
// filled with OVINTRA_BENCH_ROWS demo employees (default 100000); the floor of
// a SELECT, its rows read column by column through the engine's own C API; and
// the peak resident memory of one run; what every program's main() does
// around its own benchmarks.

#include "platform/db/TZConnection.h"

#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QApplication;

namespace ovintra::bench {

struct TBenchDatabase {
    db::Engine engine;
    QString url;
    int rows = 0;
};

int BenchRows();
// "SQLite" or "MySQL", for the benchmarks' names.
std::string EngineName(db::Engine engine);

// SQLite in `scratch`/`fileName` (unless OVINTRA_BENCH_SQLITE=0), then MariaDB
// when OVINTRA_BENCH_MYSQL is set.
std::vector<TBenchDatabase> BenchDatabases(const QTemporaryDir& scratch, const QString& fileName);

std::int64_t CountEmployees(db::TZConnection& conn);
// Makes the database hold exactly its `rows` demo employees: filled when empty,
// reused when it already holds them, refused when it holds another number.
void PrepareDemoDatabase(const TBenchDatabase& database);
// Prepares every database; on failure tells why under the program's name and returns false.
bool PrepareDemoDatabases(const std::vector<TBenchDatabase>& databases, const char* program);

// The floor of a SELECT: the fastest way each engine's own C API reads its rows,
// every column of every row. SQLite opened read-only without mutexes (as the
// system opens it), the statement prepared once; MySQL streaming the rows
// through the text protocol (mysql_use_result) or a prepared statement's binary
// protocol, whichever read them faster once each in the constructor.
// Connecting, preparing and that choice happen outside the timed part.
class TFloorQuery {
public:
    TFloorQuery(const QString& url, const QString& sql);  // `sql` has no parameters
    ~TFloorQuery();
    TFloorQuery(const TFloorQuery&) = delete;
    TFloorQuery& operator=(const TFloorQuery&) = delete;
    // Reads every row; returns a sum of what it touched.
    std::uint64_t Run();
    // How it reads, for the benchmark's label.
    const char* Method() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Another database on the same engine, for data of the benchmark's own: the
// scratch SQLite file `name`.db, or on MariaDB the database named after the
// benchmark's with "_`name`" appended (created when missing, kept between runs).
TBenchDatabase CompanionDatabase(const TBenchDatabase& database, const QTemporaryDir& scratch, const QString& name,
                                 int rows);
// The same engine with `rows` demo employees, for growth counters measured in
// the same process: the companion database named after the count. The
// database itself when it already holds that many. Call PrepareDemoDatabase on it.
TBenchDatabase BaselineDatabase(const TBenchDatabase& database, const QTemporaryDir& scratch, int rows);
// The size growth counters compare with.
constexpr int kBaselineRows = 10000;

// One setup per database, for TBenchProgram::Run; `Setup` is an aggregate whose
// first member is the TBenchDatabase.
template <class Setup>
std::vector<Setup> SetupsFor(const std::vector<TBenchDatabase>& databases) {
    std::vector<Setup> setups;
    setups.reserve(databases.size());
    for (const TBenchDatabase& database : databases) setups.push_back(Setup{database});
    return setups;
}
// Prepares a setup's demo database, for TBenchProgram::Run when a setup needs nothing more.
template <class Setup>
void PrepareDemo(Setup& setup) {
    PrepareDemoDatabase(setup.database);
}

// One setup per database: each engine's baseline of kBaselineRows first (so the
// growth counters have its times when the larger one runs), then its benchmark
// database, whose `baseline` points at it; a database of the baseline's size
// alone, without one. `Setup` is an aggregate whose first member is the
// TBenchDatabase, with a `Setup* baseline`.
template <class Setup>
std::vector<Setup> WithBaselines(const std::vector<TBenchDatabase>& databases, const QTemporaryDir& scratch) {
    std::vector<Setup> setups;
    setups.reserve(databases.size() * 2);  // never reallocated: the pointers stay valid, also once returned
    for (const TBenchDatabase& database : databases) {
        const TBenchDatabase baseline = BaselineDatabase(database, scratch, kBaselineRows);
        Setup* base = baseline.url != database.url ? &setups.emplace_back(Setup{baseline}) : nullptr;
        setups.push_back(Setup{database});
        setups.back().baseline = base;
    }
    return setups;
}

// What a benchmark program's main() does around its own benchmarks: Qt's
// application (widgets drawn offscreen unless QT_QPA_PLATFORM or a display
// says otherwise), Google Benchmark's flags, the scratch directory for the
// SQLite files; then Run.
class TBenchProgram {
public:
    TBenchProgram(int& argc, char** argv, const char* name);
    ~TBenchProgram();
    TBenchProgram(const TBenchProgram&) = delete;
    TBenchProgram& operator=(const TBenchProgram&) = delete;

    const QTemporaryDir& Scratch() const { return scratch_; }
    // BenchDatabases with the SQLite file `fileName` in the scratch directory.
    std::vector<TBenchDatabase> Databases(const QString& fileName) const;

    // Makes the setups and prepares each (a failure is told under the program's
    // name and ends it with 1), registers each one's benchmarks, runs them. The
    // setups, their connections and data modules go before the application does.
    template <class Setup>
    int Run(const std::function<std::vector<Setup>()>& make, const std::function<void(Setup&)>& prepare,
            const std::function<void(Setup&)>& registerBenchmarks) {
        std::vector<Setup> setups;
        try {
            setups = make();
            for (Setup& setup : setups) prepare(setup);
        } catch (const std::exception& e) {
            return Failed(e);
        }
        for (Setup& setup : setups) registerBenchmarks(setup);
        RunBenchmarks();
        return 0;
    }

private:
    int Failed(const std::exception& e) const;
    void RunBenchmarks();

    const char* name_;
    std::unique_ptr<QApplication> app_;
    QTemporaryDir scratch_;
};

// Peak resident growth over one run: Start() before it, GrowthKb() after.
class TPeakProbe {
public:
    void Start();
    long GrowthKb() const;

private:
    long base_ = 0;
};

}  // namespace ovintra::bench
