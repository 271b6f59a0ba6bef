#include "platform/db/MysqlConnection.h"

#include "platform/db/MysqlBinding.h"
#include "platform/db/MysqlCursor.h"
#include "platform/db/SqlDialect.h"

#include <errmsg.h>
#include <mysql.h>
#include <mysqld_error.h>

#include <poll.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <thread>

namespace ovintra::db {

namespace {

constexpr const char* kSqlMode = "'STRICT_ALL_TABLES,NO_ZERO_DATE,NO_ZERO_IN_DATE,ERROR_FOR_DIVISION_BY_ZERO'";
// A Galera node outside the Primary component refuses statements with this code
// (ER_UNKNOWN_COM_ERROR, "WSREP has not yet prepared node for application use").
constexpr unsigned kNotPrimary = 1047;
// A single statement outside a transaction refused by a deadlock or a cluster
// certification conflict did not apply: it runs again after 20, 60, 180 ms (with jitter).
constexpr int kConflictRetries = 3;
constexpr int kConflictBackoffMs = 20;

// Whether the server is gone, or is a cluster node that may not serve: either way another connection is needed.
bool isLost(unsigned code) { return MysqlConnection::isConnectionLost(code) || code == kNotPrimary; }

}  // namespace

MysqlConnection::MysqlConnection(const ConnectionSettings& settings) : settings_(settings) {}

MysqlConnection::~MysqlConnection() { Close(); }

bool MysqlConnection::isConnectionLost(unsigned code) {
    return code == CR_SERVER_GONE_ERROR || code == CR_SERVER_LOST || code == CR_SERVER_LOST_EXTENDED ||
           code == ER_CONNECTION_KILLED || code == ER_SERVER_SHUTDOWN;
}

namespace {

std::vector<ServerAddress> serversOf(const ConnectionSettings& s) {
    if (!s.servers.empty()) return s.servers;
    return {{s.host, s.port}};
}

// The value of a one-row SHOW statement's second column, empty when it has no row.
QString showValue(MYSQL* m, const char* sql, bool& ok) {
    ok = mysql_real_query(m, sql, std::strlen(sql)) == 0;
    if (!ok) return {};
    MYSQL_RES* r = mysql_store_result(m);
    QString value;
    if (r) {
        if (MYSQL_ROW row = mysql_fetch_row(r); row && mysql_num_fields(r) > 1 && row[1])
            value = QString::fromUtf8(row[1]);
        mysql_free_result(r);
    }
    return value;
}

}  // namespace

void MysqlConnection::connectTo(std::size_t index) {
    const ServerAddress server = serversOf(settings_)[index];
    MYSQL* m = mysql_init(nullptr);
    if (!m) throw DatabaseError(QStringLiteral("Nema memorije za vezu sa bazom podataka"));
    const unsigned timeout = static_cast<unsigned>(settings_.timeoutSeconds);
    const my_bool off = 0;
    const unsigned noLocalFiles = 0;
    mysql_options(m, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
    mysql_options(m, MYSQL_OPT_READ_TIMEOUT, &timeout);
    mysql_options(m, MYSQL_OPT_WRITE_TIMEOUT, &timeout);
    // A lost server is reported and the connection reopened by us, never silently.
    mysql_options(m, MYSQL_OPT_RECONNECT, &off);
    mysql_options(m, MYSQL_OPT_LOCAL_INFILE, &noLocalFiles);
    mysql_options(m, MYSQL_SET_CHARSET_NAME, "utf8mb4");

    const QByteArray host = server.host.toUtf8(), user = settings_.user.toUtf8(),
                     password = settings_.password.toUtf8(), database = settings_.database.toUtf8(),
                     socket = settings_.socket.toUtf8();
    // The session's lock waits end well before the client's read timeout, so a blocked
    // statement is refused by the server (1205, rolled back) instead of being given up
    // on by the client while the server may still run it.
    const QByteArray setup =
        QStringLiteral("SET SESSION sql_mode = %1, innodb_lock_wait_timeout = %2, lock_wait_timeout = %2")
            .arg(QLatin1String(kSqlMode))
            .arg(settings_.LockWaitSeconds())
            .toUtf8();
    unsigned code = 0;
    QString message;
    bool cluster = false;
    if (!mysql_real_connect(m, host.constData(), user.constData(), password.constData(),
                            database.isEmpty() ? nullptr : database.constData(), static_cast<unsigned>(server.port),
                            socket.isEmpty() ? nullptr : socket.constData(), CLIENT_FOUND_ROWS) ||
        mysql_real_query(m, setup.constData(), static_cast<unsigned long>(setup.size()))) {
        code = mysql_errno(m);
        message = QString::fromUtf8(mysql_error(m));
    } else {
        // A Galera node that answers but is cut off from the cluster counts as lost.
        bool ok = false;
        cluster =
            showValue(m, "SHOW VARIABLES LIKE 'wsrep_on'", ok).compare(QLatin1String("ON"), Qt::CaseInsensitive) == 0;
        bool ready = true;
        if (ok && cluster) ready = showValue(m, "SHOW STATUS LIKE 'wsrep_ready'", ok) == QLatin1String("ON");
        if (!ok) {
            code = mysql_errno(m);
            message = QString::fromUtf8(mysql_error(m));
        } else if (!ready) {
            code = kNotPrimary;
            message = QStringLiteral("čvor klastera nije u primarnoj komponenti");
        }
    }
    if (code) {
        mysql_close(m);
        throw DatabaseError(message, static_cast<int>(code));
    }
    mysql_ = m;
    cluster_ = cluster;
    broken_ = false;
    transaction_ = false;
    server_ = index;
}

void MysqlConnection::Open() {
    if (mysql_ && !broken_) return;
    const bool reconnecting = broken_;
    const std::size_t count = serversOf(settings_).size();
    if (mysql_) {
        detachCursors();
        mysql_close(mysql_);
        mysql_ = nullptr;
        cache_.clear();
        // After a loss the next server is tried first; the lost one comes last.
        server_ = (server_ + 1) % count;
    }
    const std::size_t first = server_;
    QStringList failures;
    int lastCode = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t index = (first + k) % count;
        try {
            connectTo(index);
            return;
        } catch (const DatabaseError& e) {
            lastCode = e.code();
            const ServerAddress a = serversOf(settings_)[index];
            failures
                << (count > 1
                        ? QStringLiteral("%1:%2: %3 (MySQL %4)").arg(a.host).arg(a.port).arg(e.message()).arg(e.code())
                        : QStringLiteral("%1 (MySQL %2)").arg(e.message()).arg(e.code()));
            // A refused login or an unknown database is the same on every server: no use trying the others.
            const unsigned code = static_cast<unsigned>(e.code());
            const bool unreachable = isLost(code) || code == CR_CONNECTION_ERROR || code == CR_CONN_HOST_ERROR ||
                                     code == CR_UNKNOWN_HOST || code == CR_SERVER_HANDSHAKE_ERR ||
                                     code == ER_CON_COUNT_ERROR;
            if (!unreachable) break;
        }
    }
    throw DatabaseError(QStringLiteral("Nije moguće povezati se sa bazom podataka %1: %2")
                            .arg(settings_.DisplayUrl(), failures.join(QStringLiteral("; "))),
                        lastCode, reconnecting);
}

QString MysqlConnection::Server() const {
    if (!IsOpen()) return {};
    if (!settings_.socket.isEmpty()) return settings_.socket;
    const ServerAddress a = serversOf(settings_)[server_];
    return QStringLiteral("%1:%2").arg(a.host).arg(a.port);
}

void MysqlConnection::detachCursors() {
    for (const auto& w : lent_)
        if (auto st = w.lock()) st->detached = true;
    lent_.clear();
}

void MysqlConnection::Close() {
    detachCursors();
    if (mysql_) mysql_close(mysql_);
    mysql_ = nullptr;
    cache_.clear();
    broken_ = false;
    transaction_ = false;
}

bool MysqlConnection::peerClosed() const {
    const auto fd = mysql_get_socket(mysql_);
    if (fd < 0) return true;
    // Between statements the server sends nothing: anything to read (an error
    // packet before it closed, or the end of the stream) means the session is gone.
    pollfd p{static_cast<int>(fd), POLLIN | POLLRDHUP, 0};
    return ::poll(&p, 1, 0) > 0;
}

void MysqlConnection::revive() {
    if (mysql_ && !broken_ && !peerClosed()) return;
    if (mysql_ && transaction_) {
        // The server dropped the transaction with the session: nothing of it was stored.
        broken_ = true;
        fail({CR_SERVER_GONE_ERROR, QStringLiteral("the server closed the session"), Sent::No}, true);
    }
    if (mysql_) broken_ = true;
    Open();
}

void MysqlConnection::fail(const Failure& f, bool inTransaction) {
    broken_ = true;
    transaction_ = false;
    const QString where = settings_.DisplayUrl();
    const QString why = QStringLiteral("%1 (MySQL %2)").arg(f.message).arg(f.code);
    if (inTransaction)
        throw DatabaseError(
            QStringLiteral("Veza sa bazom podataka %1 je prekinuta usred transakcije: %2. Server je poništio "
                           "transakciju i ništa od nje nije upisano; pokušajte ponovo.")
                .arg(where, why),
            static_cast<int>(f.code), true);
    if (f.sent == Sent::No)
        throw DatabaseError(QStringLiteral("Veza sa bazom podataka %1 je prekinuta: %2. Naredba nije izvršena; "
                                           "pokušajte ponovo.")
                                .arg(where, why),
                            static_cast<int>(f.code), true);
    throw OutcomeUnknownError(
        QStringLiteral("Veza sa bazom podataka %1 je prekinuta dok se naredba izvršavala: %2. Nije "
                       "poznato da li je izmena upisana. Ponovni upis prvo proverava šta baza sadrži "
                       "i ništa ne upisuje dvaput.")
            .arg(where, why),
        static_cast<int>(f.code));
}

bool MysqlConnection::query(const char* sql, Failure& f) {
    if (mysql_real_query(mysql_, sql, std::strlen(sql))) {
        f = {mysql_errno(mysql_), QString::fromUtf8(mysql_error(mysql_)), Sent::Maybe};
        return false;
    }
    if (MYSQL_RES* r = mysql_store_result(mysql_)) mysql_free_result(r);
    return true;
}

std::shared_ptr<MysqlStatement> MysqlConnection::prepare(const QString& sql, Failure& f) {
    std::shared_ptr<MysqlStatement> st = cache_.find(sql);
    if (st && !st->busy) return st;
    const bool cacheIt = !st;
    st = std::make_shared<MysqlStatement>();
    st->parsed = parseNamedParams(sql, SqlDialect::Of(Engine::MySQL).Lexicon());
    st->stmt = mysql_stmt_init(mysql_);
    if (!st->stmt) {
        f = {mysql_errno(mysql_), QString::fromUtf8(mysql_error(mysql_)), Sent::No};
        return nullptr;
    }
    const QByteArray& text = st->parsed.text;
    // Preparing runs nothing: whatever went wrong, the statement itself was not sent.
    if (mysql_stmt_prepare(st->stmt, text.constData(), static_cast<unsigned long>(text.size()))) {
        f = {mysql_stmt_errno(st->stmt), QString::fromUtf8(mysql_stmt_error(st->stmt)), Sent::No};
        return nullptr;
    }
    const my_bool updateMaxLength = 1;
    mysql_stmt_attr_set(st->stmt, STMT_ATTR_UPDATE_MAX_LENGTH, &updateMaxLength);
    if (cacheIt) cache_.insert(sql, st);
    return st;
}

// Runs attempt(failure) -> std::optional<result> until it gives a result or a
// failure that may not be retried. `rerunnable`: the statement has no effect (a
// query), so it may run again even when it may have run once.
template <class Attempt>
auto MysqlConnection::run(bool rerunnable, Attempt&& attempt) {
    for (int tries = 0, conflicts = 0;;) {
        const bool inTrx = transaction_ || InTransaction();
        revive();
        Failure f;
        if (auto result = attempt(f)) return std::move(*result);
        if (f.code == ER_LOCK_DEADLOCK && !inTrx && conflicts < kConflictRetries) {
            static thread_local std::minstd_rand jitter(std::random_device{}());
            const int ms = kConflictBackoffMs * (1 << (2 * conflicts)) * (75 + int(jitter() % 50)) / 100;
            ++conflicts;
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            continue;
        }
        if (!isLost(f.code)) {
            // A deadlock inside a transaction rolled all of it back.
            if (transaction_ && !InTransaction()) transaction_ = false;
            throw mysqlStatementError(f.code, f.message);
        }
        // A write that failed (2006) never reached the server; a node outside the Primary component ran nothing.
        if (f.code == CR_SERVER_GONE_ERROR || f.code == kNotPrimary) f.sent = Sent::No;
        if (!inTrx && tries == 0 && (f.sent == Sent::No || rerunnable)) {
            broken_ = true;
            ++tries;
            continue;
        }
        fail(f, inTrx);
    }
}

std::shared_ptr<MysqlStatement> MysqlConnection::execute(const QString& sql, const Params& params, Failure& f) {
    std::shared_ptr<MysqlStatement> st = prepare(sql, f);
    if (!st) return nullptr;
    // The values are read when the statement is sent: the binding lives until then.
    ParamBinding binding(st->parsed, params);
    MYSQL_STMT* s = st->stmt;
    // Binding is done on this side: a failure there sent nothing.
    if (!binding.binds.empty() && mysql_stmt_bind_param(s, binding.binds.data())) {
        f = {mysql_stmt_errno(s), QString::fromUtf8(mysql_stmt_error(s)), Sent::No};
        return nullptr;
    }
    if (mysql_stmt_execute(s)) {
        f = {mysql_stmt_errno(s), QString::fromUtf8(mysql_stmt_error(s)), Sent::Maybe};
        return nullptr;
    }
    return st;
}

std::int64_t MysqlConnection::Exec(const QString& sql, const Params& params) {
    return run(false, [&](Failure& f) -> std::optional<std::int64_t> {
        const std::shared_ptr<MysqlStatement> st = execute(sql, params, f);
        if (!st) return std::nullopt;
        MYSQL_STMT* s = st->stmt;
        std::int64_t rows = static_cast<std::int64_t>(mysql_stmt_affected_rows(s));
        if (mysql_stmt_field_count(s) > 0) {
            // A statement that returns rows: nothing was changed, the rows are dropped.
            mysql_stmt_store_result(s);
            mysql_stmt_free_result(s);
            rows = 0;
        }
        if (const auto id = mysql_stmt_insert_id(s)) lastInsertId_ = static_cast<std::int64_t>(id);
        return rows < 0 ? 0 : rows;
    });
}

std::unique_ptr<Cursor> MysqlConnection::OpenCursor(const QString& sql, const Params& params, bool streamed) {
    return run(true, [&](Failure& f) -> std::optional<std::unique_ptr<Cursor>> {
        std::shared_ptr<MysqlStatement> st = execute(sql, params, f);
        if (!st) return std::nullopt;
        MYSQL_STMT* s = st->stmt;
        if (!streamed && mysql_stmt_store_result(s)) {
            f = {mysql_stmt_errno(s), QString::fromUtf8(mysql_stmt_error(s)), Sent::Maybe};
            return std::nullopt;
        }
        MYSQL_RES* meta = mysql_stmt_result_metadata(s);
        if (!meta) {
            mysql_stmt_free_result(s);
            throw DatabaseError(QStringLiteral("Naredba ne vraća redove"));
        }
        std::erase_if(lent_, [](const auto& w) { return w.expired(); });
        lent_.push_back(st);
        return makeMysqlCursor(std::move(st), meta, streamed);
    });
}

std::vector<std::optional<std::string>> MysqlConnection::TextColumn(const QString& sql) {
    const QByteArray text = sql.toUtf8();
    return run(true, [&](Failure& f) -> std::optional<std::vector<std::optional<std::string>>> {
        const auto failed = [&] {
            f = {mysql_errno(mysql_), QString::fromUtf8(mysql_error(mysql_)), Sent::Maybe};
            return std::nullopt;
        };
        if (mysql_real_query(mysql_, text.constData(), static_cast<unsigned long>(text.size()))) return failed();
        MYSQL_RES* result = mysql_use_result(mysql_);
        if (!result) {
            if (mysql_errno(mysql_)) return failed();
            throw DatabaseError(QStringLiteral("Naredba ne vraća redove"));
        }
        std::vector<std::optional<std::string>> values;
        while (MYSQL_ROW row = mysql_fetch_row(result)) {
            if (!row[0])
                values.emplace_back();
            else
                values.emplace_back(std::string(row[0], mysql_fetch_lengths(result)[0]));
        }
        const unsigned code = mysql_errno(mysql_);
        if (code) f = {code, QString::fromUtf8(mysql_error(mysql_)), Sent::Maybe};
        mysql_free_result(result);
        if (code) return std::nullopt;
        return values;
    });
}

void MysqlConnection::Begin() {
    Open();
    if (InTransaction()) throw DatabaseError(QStringLiteral("Transakcija je već započeta"));
    // Starting a transaction changes nothing: it may run again after a loss.
    run(true, [&](Failure& f) -> std::optional<bool> {
        if (!query("START TRANSACTION", f)) return std::nullopt;
        return true;
    });
    transaction_ = true;
}

void MysqlConnection::Commit() {
    if (!transaction_ && !InTransaction()) throw DatabaseError(QStringLiteral("Nijedna transakcija nije započeta"));
    transaction_ = true;
    revive();
    Failure f;
    if (query("COMMIT", f)) {
        transaction_ = false;
        return;
    }
    if (!isLost(f.code)) {
        // A refused commit (a cluster conflict) rolled the transaction back.
        transaction_ = InTransaction();
        throw mysqlStatementError(f.code, f.message);
    }
    // The commit may have been applied before the connection broke.
    transaction_ = false;
    fail(f, false);
}

void MysqlConnection::CommitWith(const QString& sql, const Params& params) {
    if (!transaction_ && !InTransaction()) throw DatabaseError(QStringLiteral("Nijedna transakcija nije započeta"));
    transaction_ = true;
    revive();
    Failure f;
    if (execute(sql, params, f)) {
        transaction_ = InTransaction();
        return;
    }
    if (!isLost(f.code)) {
        // The statement rolled the transaction back before it failed; one never sent left it open.
        transaction_ = InTransaction();
        throw mysqlStatementError(f.code, f.message);
    }
    // Unsent, the transaction went with the session; sent, its commit may have been applied.
    if (f.code == CR_SERVER_GONE_ERROR) f.sent = Sent::No;
    if (f.sent == Sent::No) fail(f, true);
    transaction_ = false;
    fail(f, false);
}

void MysqlConnection::Rollback() {
    transaction_ = false;
    if (!IsOpen()) return;
    Failure f;
    // The server drops an open transaction with a lost session.
    if (!query("ROLLBACK", f) && !isLost(f.code)) throw mysqlStatementError(f.code, f.message);
    if (f.code) broken_ = true;
}

bool MysqlConnection::InTransaction() const {
    if (!IsOpen()) return false;
    unsigned status = 0;
    mariadb_get_infov(mysql_, MARIADB_CONNECTION_SERVER_STATUS, &status);
    return (status & SERVER_STATUS_IN_TRANS) != 0;
}

void MysqlConnection::SyncWithCluster() {
    revive();
    if (!cluster_) return;
    // A causal read waits until the node has applied what the cluster committed before it.
    Exec(QStringLiteral("SET SESSION wsrep_sync_wait = 1"), {});
    OpenCursor(QStringLiteral("SELECT 1"), {})->Next();
    Exec(QStringLiteral("SET SESSION wsrep_sync_wait = 0"), {});
}

std::vector<QString> MysqlConnection::TableNames() {
    std::vector<QString> names;
    auto c =
        OpenCursor(QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = DATABASE() "
                                  "AND table_type = 'BASE TABLE' ORDER BY table_name"),
                   {});
    while (c->Next()) names.push_back(QString::fromUtf8(c->Text(0).data(), c->Text(0).size()).toLower());
    return names;
}

}  // namespace ovintra::db
