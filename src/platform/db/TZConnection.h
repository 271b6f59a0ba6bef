#pragma once

// The database connection, one class for both engines (SQLite through its C API,
// MySQL/MariaDB through Connector/C). Values always travel as bound parameters:
// statement texts carry ":name" placeholders and never spliced values.

#include "platform/Export.h"
#include "platform/db/DatabaseError.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ovintra::db {

enum class Engine { SQLite, MySQL };

class ChangeRecorder;
class SqlDialect;

// One server of a MySQL URL.
struct OV_EXPORT ServerAddress {
    QString host;
    int port = 3306;
    bool operator==(const ServerAddress&) const = default;
};

// Parsed form of a database URL:
//   sqlite:PATH, sqlite::memory:
//   mysql://user[:password]@host[:port][,host[:port]...]/database[?timeout=S]
//   mysql://user[:password]@localhost/database?socket=/path/to/socket
// Several servers (a cluster) are tried in order; each has its own port or the
// default. The user part ends at the last '@', so a password may hold any
// character but an '@' after the servers (a socket path with one) needs %40.
struct OV_EXPORT ConnectionSettings {
    Engine engine = Engine::SQLite;
    QString path;                        // SQLite file, or ":memory:"
    std::vector<ServerAddress> servers;  // in the URL's order; at least one on MySQL
    QString host;                        // the first server's
    int port = 3306;
    QString user;
    QString password;
    QString database;
    QString socket;
    // Connect, read and write timeouts on MySQL. A lock wait on the server ends
    // well before the read timeout (see LockWaitSeconds), so a blocked statement
    // comes back as a lock-wait error instead of a connection the client gave up on.
    int timeoutSeconds = 10;
    int busyTimeoutMs = 5000;  // how long an SQLite writer waits for another one
    // For commands that only read: a SQLite file is opened read-only, never
    // created, and its journal mode is left as it is. Not part of the URL.
    bool readOnly = false;

    // Throws DatabaseError on a malformed URL; the message never shows the URL.
    static ConnectionSettings Parse(const QString& url);
    // The URL without its password, for messages.
    QString DisplayUrl() const;
    // The session's lock waits (row locks, metadata and backup locks) on MySQL.
    int LockWaitSeconds() const;
};

// A bound parameter: name without the colon (matched without regard to case),
// value as QVariant. A null or invalid QVariant, and a null QString, QByteArray
// or QDate, binds NULL; integers, double, QString, QDate, QDateTime and
// QByteArray (a blob) bind as themselves; bool binds 1/0. Pass 64-bit integers
// as qint64: QVariant has no constructor for std::int64_t (long).
// Text uses ":name" only; a bare "?" is refused.
using Params = std::vector<std::pair<QString, QVariant>>;

enum class ColumnType { Integer, Double, Text, Date, DateTime, Blob, YesNo, Unknown };

struct ColumnInfo {
    QString name;   // the result column's name (alias if one is given)
    QString table;  // the base table, empty for computed columns
    // On SQLite a computed column has no declared type; it takes the type of its
    // value in the first row (Unknown until then, and for NULL).
    ColumnType type = ColumnType::Unknown;
    int width = 0;  // declared width of text columns, 0 when unknown
};

// A forward-only cursor over a result, reading the engine's own buffers.
// Accessors are valid for the current row until Next(). A cursor ends with its
// connection's session: after Disconnect or a reconnect, Next() throws.
class OV_EXPORT Cursor {
public:
    virtual ~Cursor();
    virtual int ColumnCount() const = 0;
    virtual const ColumnInfo& Column(int index) const = 0;
    // Moves to the next row; false after the last one. The first call moves to row 1.
    virtual bool Next() = 0;
    virtual bool IsNull(int index) const = 0;
    virtual std::int64_t Int64(int index) const = 0;
    virtual double Real(int index) const = 0;
    // UTF-8 bytes of a text (or a date as "YYYY-MM-DD", a number as decimal text).
    // A NULL gives a view without data (data() == nullptr), an empty text one with data.
    virtual std::string_view Text(int index) const = 0;
    virtual QDate Date(int index) const = 0;
    virtual QByteArray Blob(int index) const = 0;
};

class OV_EXPORT TZConnection {
public:
    explicit TZConnection(ConnectionSettings settings);
    static std::unique_ptr<TZConnection> FromUrl(const QString& url);
    ~TZConnection();
    TZConnection(const TZConnection&) = delete;
    TZConnection& operator=(const TZConnection&) = delete;

    db::Engine Engine() const;
    // How the engine's SQL differs, for statements built at run time.
    const SqlDialect& Dialect() const;
    const ConnectionSettings& Settings() const;

    // Statements open a closed connection themselves. On MySQL a statement never
    // sent (the connection was found dead first, or refused it unsent) reconnects,
    // to the next server of a list when one is lost, and runs once more; so does a
    // query outside a transaction. A statement that may have run is never sent
    // again: it throws OutcomeUnknownError. A connection lost inside a transaction
    // throws DatabaseError with connectionLost(): the server dropped the
    // transaction. A cluster node that is not Primary counts as lost. A single
    // statement outside a transaction refused by a deadlock or a cluster
    // certification conflict is retried a few times with backoff.
    void Connect();     // opens; harmless when open
    void Disconnect();  // closes; harmless when closed
    bool Connected() const;
    // The server the connection is open to ("host:port"; the socket for a local
    // server), empty when closed.
    QString Server() const;
    // On a cluster, waits until this node has applied every write the cluster
    // committed before the call, so a read that follows sees them. Nothing elsewhere.
    void SyncWithCluster();

    // Runs a statement that returns no rows; returns the rows it found (matched,
    // not only changed, on MySQL too).
    std::int64_t ExecSQL(const QString& sql, const Params& params = {});
    // Runs a query; the cursor reads its rows.
    std::unique_ptr<Cursor> OpenCursor(const QString& sql, const Params& params = {});
    // Runs a query whose rows are read to the end at once: on MySQL they are read
    // as the server sends them, not stored whole first beside the reader's copy.
    // The connection runs no other statement until the cursor ends or is gone.
    std::unique_ptr<Cursor> OpenStreamedCursor(const QString& sql, const Params& params = {});
    // Runs a constant query (no parameters) and returns its first column as text,
    // NULL as nullopt. On MySQL it goes as plain text, planned afresh each time:
    // the server answers a DISTINCT over an index by a loose index scan only on
    // a prepared statement's first execution.
    std::vector<std::optional<std::string>> TextColumn(const QString& sql);
    // The key generated by the last insert on this connection.
    std::int64_t GetLastInsertID();

    void StartTransaction();
    void Commit();
    // Commits a transaction that wrote much. Where the engine still has work to do
    // after the commit (SQLite moving its log into the database file, as long as a
    // second a hundred thousand rows), it does it on a thread of its own and calls
    // `whileWriting` at its start and about every 100 ms until done, so a window can
    // stay responsive.
    // The transaction is committed before the first call: nothing can be undone then.
    void Commit(const std::function<void()>& whileWriting);
    // Runs a statement that is a transaction of its own (SqlDialect::CommittingBlock
    // with `begin`), outside a transaction; it counts as one for TransactionNumber.
    // Returns the rows it found; a lost reply throws OutcomeUnknownError.
    std::int64_t ExecTransaction(const QString& sql, const Params& params);
    // Runs a statement that ends the open transaction with a commit
    // (SqlDialect::CommittingBlock without `begin`): a lost reply throws
    // OutcomeUnknownError as Commit does; one that failed rolled the transaction back.
    void CommitWith(const QString& sql, const Params& params);
    void Rollback();
    bool InTransaction() const;
    // Tells one transaction StartTransaction opened from the next.
    std::uint64_t TransactionNumber() const;

    // Who records the writes through this connection in the change history
    // (ChangeRecorder.h); none records nothing.
    void SetChangeRecorder(std::shared_ptr<ChangeRecorder> recorder);
    ChangeRecorder* Recorder() const;
    // Inserts are recorded as restores while above zero (RestoringRows).
    int& RestoringDepth();

    // Names of the tables in the database, lower case.
    std::vector<QString> TableNames();

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};

}  // namespace ovintra::db
