#pragma once

// A MySQL result read through pre-bound buffers, and the prepared statement it
// reads. Internal to the MySQL engine (MysqlConnection).

#include "platform/db/NamedParams.h"
#include "platform/db/TZConnection.h"

#include <mysql.h>

#include <memory>

namespace ovintra::db {

struct MysqlStatement {
    MYSQL_STMT* stmt = nullptr;
    ParsedSql parsed;
    bool busy = false;      // a cursor is reading it
    bool detached = false;  // its connection closed under the cursor
    // After the connection closed, Connector/C has detached the statement and
    // closing it only frees memory.
    ~MysqlStatement() {
        if (stmt) mysql_stmt_close(stmt);
    }
};

// A refused statement's error; the ones a clerk may meet in the system's own words.
DatabaseError mysqlStatementError(unsigned code, const QString& message);
DatabaseError mysqlStatementError(unsigned code, const char* message);

// A cursor over the executed statement's result. A streamed one reads rows as the
// server sends them; otherwise the result was stored whole first.
std::unique_ptr<Cursor> makeMysqlCursor(std::shared_ptr<MysqlStatement> statement, MYSQL_RES* meta, bool streamed);

}  // namespace ovintra::db
