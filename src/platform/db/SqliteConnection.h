#pragma once

// The SQLite side of TZConnection, over SQLite's C API. Single-threaded: the
// connection is opened without SQLite's own mutexes.

#include "platform/db/EngineConnection.h"
#include "platform/db/NamedParams.h"

#include <cstdint>
#include <memory>
#include <vector>

struct sqlite3;

namespace ovintra::db {

struct SqliteStatement;

class SqliteConnection final : public EngineConnection {
public:
    explicit SqliteConnection(const ConnectionSettings& settings);
    ~SqliteConnection() override;

    void Open() override;
    void Close() override;
    bool IsOpen() const override { return db_ != nullptr; }
    QString Server() const override { return IsOpen() ? settings_.path : QString(); }

    std::int64_t Exec(const QString& sql, const Params& params) override;
    // SQLite reads rows in place: every cursor streams.
    std::unique_ptr<Cursor> OpenCursor(const QString& sql, const Params& params, bool streamed = false) override;
    std::int64_t LastInsertId() const override;

    void Begin() override;
    void Commit() override;
    void CommitLarge(const std::function<void()>& whileWriting) override;
    void Rollback() override;
    bool InTransaction() const override;

    std::vector<QString> TableNames() override;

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
