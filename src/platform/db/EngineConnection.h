#pragma once

// What TZConnection asks of an engine. Each engine implements it once
// (SqliteConnection, MysqlConnection); another engine is one more pair of files
// and one line where TZConnection picks its engine.

#include "platform/db/TZConnection.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ovintra::db {

class EngineConnection {
public:
    virtual ~EngineConnection();

    virtual void Open() = 0;   // harmless when open
    virtual void Close() = 0;  // harmless when closed
    virtual bool IsOpen() const = 0;
    // What the connection is open to, for messages and tests; empty when closed.
    virtual QString Server() const = 0;
    // See TZConnection::SyncWithCluster: nothing on an engine without a cluster.
    virtual void SyncWithCluster() {}

    virtual std::int64_t Exec(const QString& sql, const Params& params) = 0;
    // streamed: the rows are read to the end at once (see TZConnection::OpenStreamedCursor);
    // an engine that reads rows in place anyway ignores it.
    virtual std::unique_ptr<Cursor> OpenCursor(const QString& sql, const Params& params, bool streamed) = 0;
    // The first column of a constant query (see TZConnection::TextColumn); by default through a cursor.
    virtual std::vector<std::optional<std::string>> TextColumn(const QString& sql);
    virtual std::int64_t LastInsertId() const = 0;

    virtual void Begin() = 0;
    virtual void Commit() = 0;
    // See TZConnection::Commit(whileWriting): by default the plain commit.
    virtual void CommitLarge(const std::function<void()>& whileWriting) {
        (void)whileWriting;
        Commit();
    }
    // Runs a statement that commits the open transaction itself (SqlDialect::CommittingBlock).
    virtual void CommitWith(const QString& sql, const Params& params) {
        Exec(sql, params);
        Commit();
    }
    virtual void Rollback() = 0;
    virtual bool InTransaction() const = 0;

    // Names of the tables in the database, lower case.
    virtual std::vector<QString> TableNames() = 0;
};

}  // namespace ovintra::db
