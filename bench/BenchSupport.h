#pragma once

// What the benchmarks share: the demo databases they run on (SQLite in a
// scratch file always, MariaDB on the database OVINTRA_BENCH_MYSQL names),
// filled with OVINTRA_BENCH_ROWS demo employees (default 100000); the floor of
// a SELECT, its rows read column by column through the engine's own C API; and
// the peak resident memory of one run.

#include "platform/db/TZConnection.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QTemporaryDir;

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

// The same engine with `rows` demo employees, for growth counters measured in
// the same process: a scratch SQLite file, or on MariaDB the database named
// after the benchmark's with the count appended (created when missing). The
// database itself when it already holds that many. Call PrepareDemoDatabase on it.
TBenchDatabase BaselineDatabase(const TBenchDatabase& database, const QTemporaryDir& scratch, int rows);
// The size growth counters compare with.
constexpr int kBaselineRows = 10000;

// Peak resident growth over one run: Start() before it, GrowthKb() after.
class TPeakProbe {
public:
    void Start();
    long GrowthKb() const;

private:
    long base_ = 0;
};

}  // namespace ovintra::bench
