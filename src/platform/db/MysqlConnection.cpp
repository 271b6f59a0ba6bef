#include "platform/db/MysqlConnection.h"

#include <errmsg.h>
#include <mysql.h>
#include <mysqld_error.h>

#include <poll.h>

#include <chrono>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <random>
#include <optional>
#include <string>
#include <thread>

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

namespace {

constexpr const char* kSqlMode = "'STRICT_ALL_TABLES,NO_ZERO_DATE,NO_ZERO_IN_DATE,ERROR_FOR_DIVISION_BY_ZERO'";
// A Galera node outside the Primary component refuses statements with this code
// (ER_UNKNOWN_COM_ERROR, "WSREP has not yet prepared node for application use").
constexpr unsigned kNotPrimary = 1047;
// A single statement outside a transaction refused by a deadlock or a cluster
// certification conflict did not apply: it runs again after 20, 60, 180 ms (with jitter).
constexpr int kConflictRetries = 3;
constexpr int kConflictBackoffMs = 20;
// Texts longer than this are read on demand instead of into a buffer of the column's longest value.
constexpr unsigned long kInlineTextLimit = 1 << 20;
constexpr unsigned kBinaryCharset = 63;

DatabaseError statementError(unsigned code, const QString& message) {
    if (code == ER_LOCK_WAIT_TIMEOUT)
        return DatabaseError(QStringLiteral("Podaci su zauzeti: drugi korisnik ih upravo menja ili je baza zaključana "
                                            "(npr. radi rezervne kopije). Naredba nije izvršena; pokušajte ponovo. (MySQL %1)")
                                 .arg(code),
                             static_cast<int>(code), DatabaseError::Cause::LockWait);
    if (code == ER_LOCK_DEADLOCK)
        return DatabaseError(QStringLiteral("Drugi korisnik je istovremeno upisivao iste podatke. Naredba nije izvršena; "
                                            "pokušajte ponovo. (MySQL %1)")
                                 .arg(code),
                             static_cast<int>(code), DatabaseError::Cause::Conflict);
    return DatabaseError(QStringLiteral("Greška baze podataka: %1 (MySQL %2)").arg(message).arg(code), static_cast<int>(code));
}

DatabaseError statementError(unsigned code, const char* message) { return statementError(code, QString::fromUtf8(message)); }

// Whether the server is gone, or is a cluster node that may not serve: either way another connection is needed.
bool isLost(unsigned code) { return MysqlConnection::isConnectionLost(code) || code == kNotPrimary; }

DatabaseError closedUnderCursor() {
    return DatabaseError(QStringLiteral("Veza sa bazom podataka je zatvorena; rezultat upita se više ne može čitati"));
}

bool isInteger(enum_field_types t) {
    switch (t) {
    case MYSQL_TYPE_TINY:
    case MYSQL_TYPE_SHORT:
    case MYSQL_TYPE_YEAR:
    case MYSQL_TYPE_INT24:
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_LONGLONG:
    case MYSQL_TYPE_BIT: return true;
    default: return false;
    }
}

bool isTime(enum_field_types t) {
    return t == MYSQL_TYPE_DATE || t == MYSQL_TYPE_NEWDATE || t == MYSQL_TYPE_DATETIME ||
           t == MYSQL_TYPE_TIMESTAMP || t == MYSQL_TYPE_TIME;
}

bool isBlobType(enum_field_types t) {
    return t == MYSQL_TYPE_TINY_BLOB || t == MYSQL_TYPE_BLOB || t == MYSQL_TYPE_MEDIUM_BLOB || t == MYSQL_TYPE_LONG_BLOB;
}

ColumnInfo describe(const MYSQL_FIELD& f) {
    ColumnInfo c;
    c.name = QString::fromUtf8(f.name, f.name_length);
    c.table = QString::fromUtf8(f.org_table, f.org_table_length);
    const enum_field_types t = f.type;
    if (isInteger(t)) {
        c.type = ColumnType::Integer;
    } else if (t == MYSQL_TYPE_FLOAT || t == MYSQL_TYPE_DOUBLE || t == MYSQL_TYPE_DECIMAL || t == MYSQL_TYPE_NEWDECIMAL) {
        c.type = ColumnType::Double;
    } else if (t == MYSQL_TYPE_DATE || t == MYSQL_TYPE_NEWDATE) {
        c.type = ColumnType::Date;
    } else if (t == MYSQL_TYPE_DATETIME || t == MYSQL_TYPE_TIMESTAMP) {
        c.type = ColumnType::DateTime;
    } else if (f.flags & ENUM_FLAG) {
        c.type = ColumnType::YesNo;
        c.width = 1;
    } else if ((isBlobType(t) || t == MYSQL_TYPE_STRING || t == MYSQL_TYPE_VAR_STRING) && f.charsetnr == kBinaryCharset) {
        c.type = ColumnType::Blob;
    } else if (t == MYSQL_TYPE_NULL || t == MYSQL_TYPE_GEOMETRY) {
        c.type = ColumnType::Unknown;
    } else {
        c.type = ColumnType::Text;
        const MARIADB_CHARSET_INFO* cs = mariadb_get_charset_by_nr(f.charsetnr);
        const unsigned perChar = cs && cs->char_maxlen ? cs->char_maxlen : 1;
        if (!isBlobType(t)) c.width = static_cast<int>(f.length / perChar);
    }
    return c;
}

// Reads a result through pre-bound buffers: one slot per column, sized once
// from the result's longest value (a stored result) or the column's declared
// width (a streamed one), so a row costs no allocation.
class MysqlCursor final : public Cursor {
public:
    MysqlCursor(std::shared_ptr<MysqlStatement> statement, MYSQL_RES* meta, bool streamed)
        : statement_(std::move(statement)), stmt_(statement_->stmt), meta_(meta) {
        statement_->busy = true;
        const unsigned n = mysql_num_fields(meta_);
        const MYSQL_FIELD* fields = mysql_fetch_fields(meta_);
        columns_.reserve(n);
        slots_.resize(n);
        binds_.assign(n, MYSQL_BIND{});

        std::size_t size = 0;
        for (unsigned i = 0; i < n; ++i) {
            const MYSQL_FIELD& f = fields[i];
            columns_.push_back(describe(f));
            Slot& s = slots_[i];
            s.type = f.type;
            s.isUnsigned = (f.flags & UNSIGNED_FLAG) != 0;
            if (isInteger(f.type) || f.type == MYSQL_TYPE_FLOAT || f.type == MYSQL_TYPE_DOUBLE) {
                s.kind = Slot::Number;
                s.capacity = 8;
            } else if (isTime(f.type)) {
                s.kind = Slot::Time;
                s.capacity = sizeof(MYSQL_TIME);
            } else if ((streamed ? f.length : f.max_length) > kInlineTextLimit) {
                s.kind = Slot::LongText;
                s.capacity = 0;
            } else {
                s.kind = Slot::Text;
                s.capacity = (streamed ? f.length : f.max_length) + 1;
            }
            s.offset = size;
            size += (s.capacity + 7) & ~std::size_t(7);
        }
        buffer_.reset(new std::uint64_t[size / 8 + 1]);

        for (unsigned i = 0; i < n; ++i) {
            Slot& s = slots_[i];
            MYSQL_BIND& b = binds_[i];
            b.buffer = s.capacity ? data(i) : nullptr;
            b.buffer_length = s.capacity;
            b.length = &s.length;
            b.is_null = &s.null;
            b.error = &s.error;
            b.is_unsigned = s.isUnsigned;
            if (s.kind == Slot::Number)
                b.buffer_type = s.type == MYSQL_TYPE_BIT ? MYSQL_TYPE_LONGLONG : s.type;
            else if (s.kind == Slot::Time)
                b.buffer_type = s.type;
            else
                b.buffer_type = MYSQL_TYPE_STRING;
        }
        if (n && mysql_stmt_bind_result(stmt_, binds_.data()))
            throw statementError(mysql_stmt_errno(stmt_), mysql_stmt_error(stmt_));
    }

    ~MysqlCursor() override {
        if (!statement_->detached) mysql_stmt_free_result(stmt_);
        mysql_free_result(meta_);
        statement_->busy = false;
    }

    int columnCount() const override { return static_cast<int>(columns_.size()); }
    const ColumnInfo& column(int index) const override { return columns_[index]; }

    bool next() override {
        if (done_) return false;
        // Connector/C cannot read a statement of a closed connection.
        if (statement_->detached) throw closedUnderCursor();
        const int rc = mysql_stmt_fetch(stmt_);
        if (rc == 0 || rc == MYSQL_DATA_TRUNCATED) {
            for (Slot& s : slots_) s.fetched = false;
            return true;
        }
        done_ = true;
        if (rc == MYSQL_NO_DATA) return false;
        throw statementError(mysql_stmt_errno(stmt_), mysql_stmt_error(stmt_));
    }

    bool isNull(int i) const override { return slots_[i].null; }

    std::int64_t int64(int i) const override {
        const Slot& s = slots_[i];
        if (s.null) return 0;
        switch (s.kind) {
        case Slot::Number:
            if (s.type == MYSQL_TYPE_FLOAT || s.type == MYSQL_TYPE_DOUBLE) return static_cast<std::int64_t>(real(i));
            return integer(i);
        case Slot::Time: return 0;
        default: {
            const std::string_view t = text(i);
            std::int64_t v = 0;
            const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
            if (ec == std::errc() && end == t.data() + t.size()) return v;
            return static_cast<std::int64_t>(real(i));
        }
        }
    }

    double real(int i) const override {
        const Slot& s = slots_[i];
        if (s.null) return 0;
        if (s.kind == Slot::Number) {
            if (s.type == MYSQL_TYPE_DOUBLE) return *reinterpret_cast<const double*>(data(i));
            if (s.type == MYSQL_TYPE_FLOAT) return *reinterpret_cast<const float*>(data(i));
            return s.isUnsigned && s.type == MYSQL_TYPE_LONGLONG ? double(std::uint64_t(integer(i))) : double(integer(i));
        }
        if (s.kind == Slot::Time) return 0;
        const std::string_view t = text(i);
        double v = 0;
        std::from_chars(t.data(), t.data() + t.size(), v);
        return v;
    }

    std::string_view text(int i) const override {
        const Slot& s = slots_[i];
        if (s.null) return {};
        switch (s.kind) {
        case Slot::Text: return {data(i), s.length};
        case Slot::LongText: return longText(i);
        case Slot::Number: {
            char* out = s.scratch;
            std::to_chars_result r;
            if (s.type == MYSQL_TYPE_DOUBLE)
                r = std::to_chars(out, out + sizeof s.scratch, *reinterpret_cast<const double*>(data(i)));
            else if (s.type == MYSQL_TYPE_FLOAT)
                r = std::to_chars(out, out + sizeof s.scratch, *reinterpret_cast<const float*>(data(i)));
            else if (s.isUnsigned && s.type == MYSQL_TYPE_LONGLONG)
                r = std::to_chars(out, out + sizeof s.scratch, std::uint64_t(integer(i)));
            else
                r = std::to_chars(out, out + sizeof s.scratch, integer(i));
            return {out, static_cast<std::size_t>(r.ptr - out)};
        }
        case Slot::Time: {
            const auto& t = *reinterpret_cast<const MYSQL_TIME*>(data(i));
            int n;
            if (s.type == MYSQL_TYPE_DATE || s.type == MYSQL_TYPE_NEWDATE)
                n = std::snprintf(s.scratch, sizeof s.scratch, "%04u-%02u-%02u", t.year, t.month, t.day);
            else if (s.type == MYSQL_TYPE_TIME)
                n = std::snprintf(s.scratch, sizeof s.scratch, "%s%02u:%02u:%02u", t.neg ? "-" : "", t.hour, t.minute,
                                  t.second);
            else
                n = std::snprintf(s.scratch, sizeof s.scratch, "%04u-%02u-%02u %02u:%02u:%02u", t.year, t.month, t.day,
                                  t.hour, t.minute, t.second);
            return {s.scratch, static_cast<std::size_t>(n)};
        }
        }
        return {};
    }

    QDate date(int i) const override {
        const Slot& s = slots_[i];
        if (s.null) return {};
        if (s.kind == Slot::Time) {
            const auto& t = *reinterpret_cast<const MYSQL_TIME*>(data(i));
            if (s.type == MYSQL_TYPE_TIME) return {};
            return QDate(int(t.year), int(t.month), int(t.day));
        }
        if (s.kind == Slot::Number) return {};
        return parseDateText(text(i));
    }

    QByteArray blob(int i) const override {
        if (slots_[i].null) return {};
        const std::string_view t = text(i);
        return t.empty() ? QByteArray("") : QByteArray(t.data(), static_cast<qsizetype>(t.size()));
    }

private:
    struct Slot {
        enum Kind { Number, Time, Text, LongText } kind = Text;
        enum_field_types type = MYSQL_TYPE_NULL;
        bool isUnsigned = false;
        std::size_t offset = 0;
        unsigned long capacity = 0;
        unsigned long length = 0;
        my_bool null = 0;
        my_bool error = 0;
        mutable bool fetched = false;
        mutable char scratch[40] = {};
        mutable std::string longValue;
    };

    char* data(int i) const { return reinterpret_cast<char*>(buffer_.get()) + slots_[i].offset; }

    std::int64_t integer(int i) const {
        const Slot& s = slots_[i];
        const char* p = data(i);
        switch (s.type) {
        case MYSQL_TYPE_TINY: return s.isUnsigned ? *reinterpret_cast<const std::uint8_t*>(p) : *reinterpret_cast<const std::int8_t*>(p);
        case MYSQL_TYPE_SHORT:
        case MYSQL_TYPE_YEAR:
            return s.isUnsigned ? *reinterpret_cast<const std::uint16_t*>(p) : *reinterpret_cast<const std::int16_t*>(p);
        case MYSQL_TYPE_INT24:
        case MYSQL_TYPE_LONG:
            return s.isUnsigned ? *reinterpret_cast<const std::uint32_t*>(p) : *reinterpret_cast<const std::int32_t*>(p);
        default: return *reinterpret_cast<const std::int64_t*>(p);
        }
    }

    std::string_view longText(int i) const {
        const Slot& s = slots_[i];
        if (!s.fetched) {
            if (statement_->detached) throw closedUnderCursor();
            s.longValue.resize(s.length);
            MYSQL_BIND b{};
            b.buffer_type = MYSQL_TYPE_STRING;
            b.buffer = s.longValue.data();
            b.buffer_length = s.length;
            unsigned long length = 0;
            b.length = &length;
            if (s.length && mysql_stmt_fetch_column(stmt_, &b, static_cast<unsigned>(i), 0))
                throw statementError(mysql_stmt_errno(stmt_), mysql_stmt_error(stmt_));
            s.fetched = true;
        }
        return s.longValue;
    }

    std::shared_ptr<MysqlStatement> statement_;
    MYSQL_STMT* stmt_;
    MYSQL_RES* meta_;
    std::vector<ColumnInfo> columns_;
    std::vector<Slot> slots_;
    std::vector<MYSQL_BIND> binds_;
    std::unique_ptr<std::uint64_t[]> buffer_;
    bool done_ = false;
};

// The bound values of one execution; the binds point into it.
struct ParamBinding {
    std::vector<BoundValue> values;
    std::vector<MYSQL_TIME> times;
    std::vector<unsigned long> lengths;
    std::vector<MYSQL_BIND> binds;

    ParamBinding(const ParsedSql& parsed, const Params& params) {
        const std::vector<std::size_t> order = bindOrder(parsed, params);
        const std::size_t n = order.size();
        values.reserve(n);
        times.assign(n, MYSQL_TIME{});
        lengths.assign(n, 0);
        binds.assign(n, MYSQL_BIND{});
        using Kind = BoundValue::Kind;
        for (std::size_t k = 0; k < n; ++k) {
            const auto& [name, value] = params[order[k]];
            values.push_back(toBoundValue(value, name));
            BoundValue& v = values.back();
            MYSQL_BIND& b = binds[k];
            MYSQL_TIME& t = times[k];
            switch (v.kind) {
            case Kind::Null: b.buffer_type = MYSQL_TYPE_NULL; break;
            case Kind::Integer:
                b.buffer_type = MYSQL_TYPE_LONGLONG;
                b.buffer = &v.integer;
                break;
            case Kind::Double:
                b.buffer_type = MYSQL_TYPE_DOUBLE;
                b.buffer = &v.real;
                break;
            case Kind::Text:
            case Kind::Blob:
                b.buffer_type = v.kind == Kind::Text ? MYSQL_TYPE_STRING : MYSQL_TYPE_BLOB;
                b.buffer = v.bytes.data();
                lengths[k] = static_cast<unsigned long>(v.bytes.size());
                b.buffer_length = lengths[k];
                b.length = &lengths[k];
                break;
            case Kind::Date:
            case Kind::DateTime:
            case Kind::Time:
                if (v.kind != Kind::Time) {
                    t.year = static_cast<unsigned>(v.date.year());
                    t.month = static_cast<unsigned>(v.date.month());
                    t.day = static_cast<unsigned>(v.date.day());
                }
                if (v.kind != Kind::Date) {
                    t.hour = static_cast<unsigned>(v.time.hour());
                    t.minute = static_cast<unsigned>(v.time.minute());
                    t.second = static_cast<unsigned>(v.time.second());
                    t.second_part = static_cast<unsigned long>(v.time.msec()) * 1000;
                }
                t.time_type = v.kind == Kind::Date       ? MYSQL_TIMESTAMP_DATE
                              : v.kind == Kind::DateTime ? MYSQL_TIMESTAMP_DATETIME
                                                         : MYSQL_TIMESTAMP_TIME;
                b.buffer_type = v.kind == Kind::Date       ? MYSQL_TYPE_DATE
                                : v.kind == Kind::DateTime ? MYSQL_TYPE_DATETIME
                                                           : MYSQL_TYPE_TIME;
                b.buffer = &t;
                break;
            }
        }
    }
};

}  // namespace

MysqlConnection::MysqlConnection(const ConnectionSettings& settings) : settings_(settings) {}

MysqlConnection::~MysqlConnection() { close(); }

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
        if (MYSQL_ROW row = mysql_fetch_row(r); row && mysql_num_fields(r) > 1 && row[1]) value = QString::fromUtf8(row[1]);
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

    const QByteArray host = server.host.toUtf8(), user = settings_.user.toUtf8(), password = settings_.password.toUtf8(),
                     database = settings_.database.toUtf8(), socket = settings_.socket.toUtf8();
    // The session's lock waits end well before the client's read timeout, so a blocked
    // statement is refused by the server (1205, rolled back) instead of being given up
    // on by the client while the server may still run it.
    const QByteArray setup = QStringLiteral("SET SESSION sql_mode = %1, innodb_lock_wait_timeout = %2, lock_wait_timeout = %2")
                                 .arg(QLatin1String(kSqlMode))
                                 .arg(settings_.lockWaitSeconds())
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
        cluster = showValue(m, "SHOW VARIABLES LIKE 'wsrep_on'", ok).compare(QLatin1String("ON"), Qt::CaseInsensitive) == 0;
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

void MysqlConnection::open() {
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
            failures << (count > 1 ? QStringLiteral("%1:%2: %3 (MySQL %4)").arg(a.host).arg(a.port).arg(e.message()).arg(e.code())
                                   : QStringLiteral("%1 (MySQL %2)").arg(e.message()).arg(e.code()));
            // A refused login or an unknown database is the same on every server: no use trying the others.
            const unsigned code = static_cast<unsigned>(e.code());
            const bool unreachable = isLost(code) || code == CR_CONNECTION_ERROR || code == CR_CONN_HOST_ERROR ||
                                     code == CR_UNKNOWN_HOST || code == CR_SERVER_HANDSHAKE_ERR || code == ER_CON_COUNT_ERROR;
            if (!unreachable) break;
        }
    }
    throw DatabaseError(QStringLiteral("Nije moguće povezati se sa bazom podataka %1: %2")
                            .arg(settings_.displayUrl(), failures.join(QStringLiteral("; "))),
                        lastCode, reconnecting);
}

QString MysqlConnection::server() const {
    if (!isOpen()) return {};
    if (!settings_.socket.isEmpty()) return settings_.socket;
    const ServerAddress a = serversOf(settings_)[server_];
    return QStringLiteral("%1:%2").arg(a.host).arg(a.port);
}

void MysqlConnection::detachCursors() {
    for (const auto& w : lent_)
        if (auto st = w.lock()) st->detached = true;
    lent_.clear();
}

void MysqlConnection::close() {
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
    open();
}

void MysqlConnection::fail(const Failure& f, bool inTransaction) {
    broken_ = true;
    transaction_ = false;
    const QString where = settings_.displayUrl();
    const QString why = QStringLiteral("%1 (MySQL %2)").arg(f.message).arg(f.code);
    if (inTransaction)
        throw DatabaseError(QStringLiteral("Veza sa bazom podataka %1 je prekinuta usred transakcije: %2. Server je poništio "
                                           "transakciju i ništa od nje nije upisano; pokušajte ponovo.")
                                .arg(where, why),
                            static_cast<int>(f.code), true);
    if (f.sent == Sent::No)
        throw DatabaseError(QStringLiteral("Veza sa bazom podataka %1 je prekinuta: %2. Naredba nije izvršena; "
                                           "pokušajte ponovo.")
                                .arg(where, why),
                            static_cast<int>(f.code), true);
    throw OutcomeUnknownError(QStringLiteral("Veza sa bazom podataka %1 je prekinuta dok se naredba izvršavala: %2. Nije "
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
    st->parsed = parseNamedParams(sql, SqlDialect::MySQL);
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
        const bool inTrx = transaction_ || inTransaction();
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
            if (transaction_ && !inTransaction()) transaction_ = false;
            throw statementError(f.code, f.message);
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

std::int64_t MysqlConnection::exec(const QString& sql, const Params& params) {
    return run(false, [&](Failure& f) -> std::optional<std::int64_t> {
        std::shared_ptr<MysqlStatement> st = prepare(sql, f);
        if (!st) return std::nullopt;
        ParamBinding binding(st->parsed, params);
        MYSQL_STMT* s = st->stmt;
        if (!binding.binds.empty() && mysql_stmt_bind_param(s, binding.binds.data())) {
            f = {mysql_stmt_errno(s), QString::fromUtf8(mysql_stmt_error(s)), Sent::No};
            return std::nullopt;
        }
        if (mysql_stmt_execute(s)) {
            f = {mysql_stmt_errno(s), QString::fromUtf8(mysql_stmt_error(s)), Sent::Maybe};
            return std::nullopt;
        }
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

std::unique_ptr<Cursor> MysqlConnection::openCursor(const QString& sql, const Params& params, bool streamed) {
    return run(true, [&](Failure& f) -> std::optional<std::unique_ptr<Cursor>> {
        std::shared_ptr<MysqlStatement> st = prepare(sql, f);
        if (!st) return std::nullopt;
        ParamBinding binding(st->parsed, params);
        MYSQL_STMT* s = st->stmt;
        if (!binding.binds.empty() && mysql_stmt_bind_param(s, binding.binds.data())) {
            f = {mysql_stmt_errno(s), QString::fromUtf8(mysql_stmt_error(s)), Sent::No};
            return std::nullopt;
        }
        if (mysql_stmt_execute(s) || (!streamed && mysql_stmt_store_result(s))) {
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
        return std::make_unique<MysqlCursor>(std::move(st), meta, streamed);
    });
}

std::vector<std::optional<std::string>> MysqlConnection::textColumn(const QString& sql) {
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

void MysqlConnection::begin() {
    open();
    if (inTransaction()) throw DatabaseError(QStringLiteral("Transakcija je već započeta"));
    // Starting a transaction changes nothing: it may run again after a loss.
    run(true, [&](Failure& f) -> std::optional<bool> {
        if (!query("START TRANSACTION", f)) return std::nullopt;
        return true;
    });
    transaction_ = true;
}

void MysqlConnection::commit() {
    if (!transaction_ && !inTransaction()) throw DatabaseError(QStringLiteral("Nijedna transakcija nije započeta"));
    transaction_ = true;
    revive();
    Failure f;
    if (query("COMMIT", f)) {
        transaction_ = false;
        return;
    }
    if (!isLost(f.code)) {
        // A refused commit (a cluster conflict) rolled the transaction back.
        transaction_ = inTransaction();
        throw statementError(f.code, f.message);
    }
    // The commit may have been applied before the connection broke.
    transaction_ = false;
    fail(f, false);
}

void MysqlConnection::rollback() {
    transaction_ = false;
    if (!isOpen()) return;
    Failure f;
    // The server drops an open transaction with a lost session.
    if (!query("ROLLBACK", f) && !isLost(f.code)) throw statementError(f.code, f.message);
    if (f.code) broken_ = true;
}

bool MysqlConnection::inTransaction() const {
    if (!isOpen()) return false;
    unsigned status = 0;
    mariadb_get_infov(mysql_, MARIADB_CONNECTION_SERVER_STATUS, &status);
    return (status & SERVER_STATUS_IN_TRANS) != 0;
}

void MysqlConnection::syncWithCluster() {
    revive();
    if (!cluster_) return;
    // A causal read waits until the node has applied what the cluster committed before it.
    exec(QStringLiteral("SET SESSION wsrep_sync_wait = 1"), {});
    openCursor(QStringLiteral("SELECT 1"), {})->next();
    exec(QStringLiteral("SET SESSION wsrep_sync_wait = 0"), {});
}

std::vector<QString> MysqlConnection::tableNames() {
    std::vector<QString> names;
    auto c = openCursor(QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = DATABASE() "
                                       "AND table_type = 'BASE TABLE' ORDER BY table_name"),
                        {});
    while (c->next()) names.push_back(QString::fromUtf8(c->text(0).data(), c->text(0).size()).toLower());
    return names;
}

}  // namespace ovintra::db
