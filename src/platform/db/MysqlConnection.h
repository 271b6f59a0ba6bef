#pragma once

// The MySQL/MariaDB side of TZConnection, over MariaDB Connector/C. Every
// statement goes through the binary protocol (mysql_stmt_*), values bound.
// A lost server marks the connection broken; the next use closes and reopens
// it, on the next server of the URL's list. What may be sent again after a loss
// is decided here, once: see TZConnection.

#include "platform/db/EngineConnection.h"
#include "platform/db/NamedParams.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct st_mysql;

namespace ovintra::db {

struct MysqlStatement;

class MysqlConnection final : public EngineConnection {
public:
    explicit MysqlConnection(const ConnectionSettings& settings);
    ~MysqlConnection() override;

    void Open() override;
    void Close() override;
    bool IsOpen() const override { return mysql_ != nullptr && !broken_; }
    QString Server() const override;
    void SyncWithCluster() override;

    std::int64_t Exec(const QString& sql, const Params& params) override;
    // A streamed cursor reads the rows as the server sends them (see TZConnection::OpenStreamedCursor).
    std::unique_ptr<Cursor> OpenCursor(const QString& sql, const Params& params, bool streamed = false) override;
    // A constant query through the text protocol, its first column (see TZConnection::TextColumn).
    std::vector<std::optional<std::string>> TextColumn(const QString& sql) override;
    std::int64_t LastInsertId() const override { return lastInsertId_; }

    void Begin() override;
    void Commit() override;
    void CommitWith(const QString& sql, const Params& params) override;
    void Rollback() override;
    bool InTransaction() const override;

    std::vector<QString> TableNames() override;

    // Whether a Connector/C error code means the server is gone.
    static bool isConnectionLost(unsigned code);

private:
    enum class Sent { No, Maybe };  // whether a failed statement may have reached the server
    struct Failure {
        unsigned code = 0;
        QString message;
        Sent sent = Sent::No;
    };
    // Opens, and reopens a connection that is broken or whose server has closed it
    // meanwhile: a statement is sent only on a connection that looks alive.
    void revive();
    bool peerClosed() const;
    void connectTo(std::size_t server);
    std::shared_ptr<MysqlStatement> prepare(const QString& sql, Failure& failure);
    bool query(const char* sql, Failure& failure);
    // Prepares (or takes from the cache), binds and sends one statement: the
    // statement, or null with the failure filled in (Sent::No until it is sent).
    std::shared_ptr<MysqlStatement> execute(const QString& sql, const Params& params, Failure& failure);
    // Runs one attempt of a statement; false with the failure filled in.
    template <class Attempt>
    auto run(bool retryUnsent, Attempt&& attempt);
    // Marks the statements of live cursors unreadable before the connection closes.
    void detachCursors();
    [[noreturn]] void fail(const Failure& failure, bool inTransaction);

    const ConnectionSettings& settings_;
    st_mysql* mysql_ = nullptr;
    bool broken_ = false;
    bool transaction_ = false;  // begun here and not yet ended, as far as this side knows
    bool cluster_ = false;      // the server is a Galera node
    std::size_t server_ = 0;    // index of the server in use, or the next one to try
    std::int64_t lastInsertId_ = 0;
    StatementCache<MysqlStatement> cache_;
    std::vector<std::weak_ptr<MysqlStatement>> lent_;  // statements that cursors read
};

}  // namespace ovintra::db
