#pragma once

// What the benchmarks share: the demo databases they run on (SQLite in a
// scratch file always, MariaDB on the database OVINTRA_BENCH_MYSQL names),
// filled with OVINTRA_BENCH_ROWS demo employees (default 100000); the floor of
// a SELECT, its rows read column by column through the engine's own C API; and
// the peak resident memory of one run.

#include "platform/db/TZConnection.h"

#include <QString>

#include <cstdint>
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

// SQLite in `scratch`/`fileName`, then MariaDB when OVINTRA_BENCH_MYSQL is set.
std::vector<TBenchDatabase> BenchDatabases(const QTemporaryDir& scratch, const QString& fileName);

std::int64_t CountEmployees(db::TZConnection& conn);
// Makes the database hold exactly its `rows` demo employees: filled when empty,
// reused when it already holds them, refused when it holds another number.
void PrepareDemoDatabase(const TBenchDatabase& database);
// Prepares every database; on failure tells why under the program's name and returns false.
bool PrepareDemoDatabases(const std::vector<TBenchDatabase>& databases, const char* program);

// Runs `sql` (no parameters) through the engine's C API on a connection of its
// own and reads every column of every row; returns a sum of what it touched.
std::uint64_t FloorSelect(const QString& url, const QString& sql);

// Peak resident growth over one run: Start() before it, GrowthKb() after.
class TPeakProbe {
public:
    void Start();
    long GrowthKb() const;

private:
    long base_ = 0;
};

}  // namespace ovintra::bench
