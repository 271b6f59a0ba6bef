#pragma once

// The SQLite side of TZConnection, over SQLite's C API. Single-threaded: the
// connection is opened without SQLite's own mutexes.

#include "platform/db/NamedParams.h"
#include "platform/db/TZConnection.h"

#include <cstdint>
#include <memory>
#include <vector>

struct sqlite3;

namespace ovintra::db {

struct SqliteStatement;

class SqliteConnection {
public:
    explicit SqliteConnection(const ConnectionSettings& settings);
    ~SqliteConnection();

    void open();
    void close();
    bool isOpen() const { return db_ != nullptr; }
    QString server() const { return isOpen() ? settings_.path : QString(); }
    void syncWithCluster() {}

    std::int64_t exec(const QString& sql, const Params& params);
    std::unique_ptr<Cursor> openCursor(const QString& sql, const Params& params);
    std::int64_t lastInsertId() const;

    void begin();
    void commit();
    void rollback();
    bool inTransaction() const;

    std::vector<QString> tableNames();

private:
    std::shared_ptr<SqliteStatement> prepare(const QString& sql, const Params& params);
    void run(const char* sql);
    [[noreturn]] void fail(int rc, const QString& what) const;

    const ConnectionSettings& settings_;
    sqlite3* db_ = nullptr;
    StatementCache<SqliteStatement> cache_;
    std::vector<std::weak_ptr<SqliteStatement>> lent_;  // statements that cursors read
};

}  // namespace ovintra::db
