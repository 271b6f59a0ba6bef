#pragma once

// The MySQL/MariaDB side of TZConnection, over MariaDB Connector/C. Every
// statement goes through the binary protocol (mysql_stmt_*), values bound.
// A lost server marks the connection broken; the next use closes and reopens it.

#include "platform/db/NamedParams.h"
#include "platform/db/TZConnection.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct st_mysql;

namespace ovintra::db {

struct MysqlStatement;

class MysqlConnection {
public:
    explicit MysqlConnection(const ConnectionSettings& settings);
    ~MysqlConnection();

    void open();
    void close();
    bool isOpen() const { return mysql_ != nullptr && !broken_; }

    std::int64_t exec(const QString& sql, const Params& params);
    // A streamed cursor reads the rows as the server sends them (see TZConnection::OpenStreamedCursor).
    std::unique_ptr<Cursor> openCursor(const QString& sql, const Params& params, bool streamed = false);
    // A constant query through the text protocol, its first column (see TZConnection::TextColumn).
    std::vector<std::optional<std::string>> textColumn(const QString& sql);
    std::int64_t lastInsertId() const { return lastInsertId_; }

    void begin();
    void commit();
    void rollback();
    bool inTransaction() const;

    std::vector<QString> tableNames();

    // Whether a Connector/C error code means the server is gone.
    static bool isConnectionLost(unsigned code);

private:
    std::shared_ptr<MysqlStatement> prepare(const QString& sql);
    void query(const char* sql);
    // Marks the statements of live cursors unreadable before the connection closes.
    void detachCursors();
    [[noreturn]] void fail(unsigned code, const char* message);

    const ConnectionSettings& settings_;
    st_mysql* mysql_ = nullptr;
    bool broken_ = false;
    std::int64_t lastInsertId_ = 0;
    StatementCache<MysqlStatement> cache_;
    std::vector<std::weak_ptr<MysqlStatement>> lent_;  // statements that cursors read
};

}  // namespace ovintra::db
