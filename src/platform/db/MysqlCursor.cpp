/*
 * Turns the result of an executed prepared statement into typed values, and the server's error
 * codes into DatabaseErrors. The cursor's constructor describes the columns, gives each a slot in
 * one shared buffer and binds the slots to the statement; after that a fetch in Next() fills them
 * in place and the accessors convert from there. Text above the inline limit is the exception: the
 * fetch brings only its length, and the value is read from the current row when first asked for.
 * The statement's busy and detached flags are shared with its other holders. Next() must have
 * returned true before values are read, and the next call overwrites them.
 */
#include "platform/db/MysqlCursor.h"

#include <mysqld_error.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

namespace ovintra::db {

// A lock timeout and a deadlock get a cause of their own, so callers can tell them from other
// refusals without knowing the codes; the server's message is then dropped for a fixed text. Other
// codes keep the server's message and have no cause set here.
DatabaseError mysqlStatementError(unsigned code, const QString& message) {
    if (code == ER_LOCK_WAIT_TIMEOUT)
        return DatabaseError(
            QStringLiteral("Podaci su zauzeti: drugi korisnik ih upravo menja ili je baza zaključana "
                           "(npr. radi rezervne kopije). Naredba nije izvršena; pokušajte ponovo. (MySQL %1)")
                .arg(code),
            static_cast<int>(code), DatabaseError::Cause::LockWait);
    if (code == ER_LOCK_DEADLOCK)
        return DatabaseError(
            QStringLiteral("Drugi korisnik je istovremeno upisivao iste podatke. Naredba nije izvršena; "
                           "pokušajte ponovo. (MySQL %1)")
                .arg(code),
            static_cast<int>(code), DatabaseError::Cause::Conflict);
    return DatabaseError(QStringLiteral("Greška baze podataka: %1 (MySQL %2)").arg(message).arg(code),
                         static_cast<int>(code));
}

DatabaseError mysqlStatementError(unsigned code, const char* message) {
    return mysqlStatementError(code, QString::fromUtf8(message));
}

namespace {

// Texts longer than this are read on demand instead of into a buffer of the column's longest value.
constexpr unsigned long kInlineTextLimit = 1 << 20;
// The protocol sends BLOB and TEXT columns under the same type codes; only the character set
// number tells bytes from text.
constexpr unsigned kBinaryCharset = 63;

DatabaseError closedUnderCursor() {
    return DatabaseError(QStringLiteral("Veza sa bazom podataka je zatvorena; rezultat upita se više ne može čitati"));
}

// DECIMAL is not among these: it is bound as a string, so Text() returns the digits as the server
// sent them.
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
    return t == MYSQL_TYPE_DATE || t == MYSQL_TYPE_NEWDATE || t == MYSQL_TYPE_DATETIME || t == MYSQL_TYPE_TIMESTAMP ||
           t == MYSQL_TYPE_TIME;
}

bool isBlobType(enum_field_types t) {
    return t == MYSQL_TYPE_TINY_BLOB || t == MYSQL_TYPE_BLOB || t == MYSQL_TYPE_MEDIUM_BLOB ||
           t == MYSQL_TYPE_LONG_BLOB;
}

// The order of the tests matters: an ENUM arrives as a string type with a flag, so the flag is
// tested before the string types. Every ENUM therefore counts as a yes/no column. The name is the
// one the query gave the column, while the table is the real one behind an alias. A TIME column
// falls through to Text.
ColumnInfo describe(const MYSQL_FIELD& f) {
    ColumnInfo c;
    c.name = QString::fromUtf8(f.name, f.name_length);
    c.table = QString::fromUtf8(f.org_table, f.org_table_length);
    const enum_field_types t = f.type;
    if (isInteger(t)) {
        c.type = ColumnType::Integer;
    } else if (t == MYSQL_TYPE_FLOAT || t == MYSQL_TYPE_DOUBLE || t == MYSQL_TYPE_DECIMAL ||
               t == MYSQL_TYPE_NEWDECIMAL) {
        // Only the reported type is Double for DECIMAL; its slot holds text, which Real() parses.
        c.type = ColumnType::Double;
    } else if (t == MYSQL_TYPE_DATE || t == MYSQL_TYPE_NEWDATE) {
        c.type = ColumnType::Date;
    } else if (t == MYSQL_TYPE_DATETIME || t == MYSQL_TYPE_TIMESTAMP) {
        c.type = ColumnType::DateTime;
    } else if (f.flags & ENUM_FLAG) {
        c.type = ColumnType::YesNo;
        c.width = 1;
    } else if ((isBlobType(t) || t == MYSQL_TYPE_STRING || t == MYSQL_TYPE_VAR_STRING) &&
               f.charsetnr == kBinaryCharset) {
        c.type = ColumnType::Blob;
    } else if (t == MYSQL_TYPE_NULL || t == MYSQL_TYPE_GEOMETRY) {
        c.type = ColumnType::Unknown;
    } else {
        c.type = ColumnType::Text;
        const MARIADB_CHARSET_INFO* cs = mariadb_get_charset_by_nr(f.charsetnr);
        // The declared length is in bytes and the width in characters: 160 bytes at up to 4 bytes
        // each give 40. An unknown character set counts one byte per character.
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
                // Eight bytes hold the widest number, a 64-bit integer or a double; narrower ones
                // use the first bytes of the slot.
                s.capacity = 8;
            } else if (isTime(f.type)) {
                s.kind = Slot::Time;
                s.capacity = sizeof(MYSQL_TIME);
            } else if ((streamed ? f.length : f.max_length) > kInlineTextLimit) {
                // With no buffer bound, the fetch still reports the value's length, which
                // longText() uses to size its read. A length of exactly the limit stays inline.
                s.kind = Slot::LongText;
                s.capacity = 0;
            } else {
                s.kind = Slot::Text;
                // The extra byte keeps the slot from having zero capacity, and so a null buffer,
                // when the longest value is empty.
                s.capacity = (streamed ? f.length : f.max_length) + 1;
            }
            s.offset = size;
            // Each slot is rounded up to a multiple of 8 so the next one starts aligned: a
            // capacity of 13 takes 16 bytes.
            size += (s.capacity + 7) & ~std::size_t(7);
        }
        // Words of 64 bits give the slots their alignment; the extra one keeps the array non-empty
        // even with no slot bytes.
        buffer_.reset(new std::uint64_t[size / 8 + 1]);

        // The driver keeps these addresses and writes through them at each fetch, so neither
        // slots_ nor buffer_ may be resized or moved from here on.
        for (unsigned i = 0; i < n; ++i) {
            Slot& s = slots_[i];
            MYSQL_BIND& b = binds_[i];
            b.buffer = s.capacity ? data(i) : nullptr;
            b.buffer_length = s.capacity;
            b.length = &s.length;
            b.is_null = &s.null;
            b.error = &s.error;
            b.is_unsigned = s.isUnsigned;
            // Numbers and times are bound in the column's own type, which is why integer() and
            // load() must read exactly that width. BIT is the exception, asked for as a 64-bit
            // integer. Everything else comes as a string.
            if (s.kind == Slot::Number)
                b.buffer_type = s.type == MYSQL_TYPE_BIT ? MYSQL_TYPE_LONGLONG : s.type;
            else if (s.kind == Slot::Time)
                b.buffer_type = s.type;
            else
                b.buffer_type = MYSQL_TYPE_STRING;
        }
        if (n && mysql_stmt_bind_result(stmt_, binds_.data()))
            throw mysqlStatementError(mysql_stmt_errno(stmt_), mysql_stmt_error(stmt_));
    }

    // Freeing the result also discards rows a streamed cursor left unread, which would otherwise
    // block the connection's next command. On a detached statement there is no connection to do
    // that on. busy is cleared last, once the statement holds no result.
    ~MysqlCursor() override {
        if (!statement_->detached) mysql_stmt_free_result(stmt_);
        mysql_free_result(meta_);
        statement_->busy = false;
    }

    int ColumnCount() const override { return static_cast<int>(columns_.size()); }
    const ColumnInfo& Column(int index) const override { return columns_[index]; }

    // Views returned by Text() for the previous row are no longer valid after this call.
    bool Next() override {
        if (done_) return false;
        // Connector/C cannot read a statement of a closed connection.
        if (statement_->detached) throw closedUnderCursor();
        const int rc = mysql_stmt_fetch(stmt_);
        // Truncation is expected here: a long text has no buffer to fit in, yet the row is good.
        if (rc == 0 || rc == MYSQL_DATA_TRUNCATED) {
            for (Slot& s : slots_) s.fetched = false;
            return true;
        }
        // Set before the error is thrown too, so a call after a failure returns false without
        // touching the driver again.
        done_ = true;
        if (rc == MYSQL_NO_DATA) return false;
        throw mysqlStatementError(mysql_stmt_errno(stmt_), mysql_stmt_error(stmt_));
    }

    bool IsNull(int i) const override { return slots_[i].null; }

    // NULL and time values give 0, so a caller that must tell NULL from zero asks IsNull() first.
    std::int64_t Int64(int i) const override {
        const Slot& s = slots_[i];
        if (s.null) return 0;
        switch (s.kind) {
        case Slot::Number:
            if (s.type == MYSQL_TYPE_FLOAT || s.type == MYSQL_TYPE_DOUBLE) return static_cast<std::int64_t>(Real(i));
            return integer(i);
        case Slot::Time: return 0;
        default: {
            const std::string_view t = Text(i);
            std::int64_t v = 0;
            const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
            // Only text that is an integer to its last character is taken here: "42" gives 42,
            // while "42.50" stops at the point and goes through Real(), which gives 42 after the
            // cut.
            if (ec == std::errc() && end == t.data() + t.size()) return v;
            return static_cast<std::int64_t>(Real(i));
        }
        }
    }

    double Real(int i) const override {
        const Slot& s = slots_[i];
        if (s.null) return 0;
        if (s.kind == Slot::Number) {
            if (s.type == MYSQL_TYPE_DOUBLE) return load<double>(i);
            if (s.type == MYSQL_TYPE_FLOAT) return load<float>(i);
            // integer() returns the bits as signed, so the largest unsigned BIGINT,
            // 18446744073709551615, comes back as -1 and has to be turned unsigned before it
            // becomes a double.
            return s.isUnsigned && s.type == MYSQL_TYPE_LONGLONG ? double(std::uint64_t(integer(i)))
                                                                 : double(integer(i));
        }
        if (s.kind == Slot::Time) return 0;
        const std::string_view t = Text(i);
        double v = 0;
        // Text that does not start with a number leaves v at 0; trailing characters are ignored,
        // so "12abc" gives 12.
        std::from_chars(t.data(), t.data() + t.size(), v);
        return v;
    }

    // The view points into the row buffer, the column's scratch or its long value, so it must be
    // copied to outlive the row or the cursor. NULL and the empty text both have size 0.
    std::string_view Text(int i) const override {
        const Slot& s = slots_[i];
        if (s.null) return {};
        switch (s.kind) {
        case Slot::Text: return {data(i), s.length};
        case Slot::LongText: return longText(i);
        case Slot::Number: {
            // A float is formatted as a float, not widened first: to_chars writes the shortest
            // text that reads back the same, so 0.1 stays "0.1" instead of showing the digits a
            // double would add.
            char* out = s.scratch;
            std::to_chars_result r;
            if (s.type == MYSQL_TYPE_DOUBLE)
                r = std::to_chars(out, out + sizeof s.scratch, load<double>(i));
            else if (s.type == MYSQL_TYPE_FLOAT)
                r = std::to_chars(out, out + sizeof s.scratch, load<float>(i));
            else if (s.isUnsigned && s.type == MYSQL_TYPE_LONGLONG)
                r = std::to_chars(out, out + sizeof s.scratch, std::uint64_t(integer(i)));
            else
                r = std::to_chars(out, out + sizeof s.scratch, integer(i));
            return {out, static_cast<std::size_t>(r.ptr - out)};
        }
        case Slot::Time: {
            // Dates come out as 2024-03-05 and date-times as 2024-03-05 07:08:09, without
            // fractions of a second; only TIME can carry a minus sign.
            const auto t = load<MYSQL_TIME>(i);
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

    QDate Date(int i) const override {
        const Slot& s = slots_[i];
        if (s.null) return {};
        if (s.kind == Slot::Time) {
            if (s.type == MYSQL_TYPE_TIME) return {};
            const auto t = load<MYSQL_TIME>(i);
            // The server's zero date, 0000-00-00, makes an invalid QDate, which reads as null like
            // a NULL column.
            return QDate(int(t.year), int(t.month), int(t.day));
        }
        if (s.kind == Slot::Number) return {};
        return parseDateText(Text(i));
    }

    QByteArray Blob(int i) const override {
        const Slot& s = slots_[i];
        if (s.null) return {};
        // A long value (a photo) is already a QByteArray of its own: shared, not copied again.
        if (s.kind == Slot::LongText && s.length > 0) {
            // Called for its effect: it fills longValue for this row, or leaves it if already
            // read.
            longText(i);
            return s.longValue;
        }
        const std::string_view t = Text(i);
        // An empty value is returned as empty but not null, so it stays distinct from the null
        // array given for NULL.
        return t.empty() ? QByteArray("") : QByteArray(t.data(), static_cast<qsizetype>(t.size()));
    }

private:
    // One column's place in the row. The driver writes length, null and error through the bound
    // addresses; the mutable members are filled by the const accessors when a value is asked for.
    struct Slot {
        enum Kind { Number, Time, Text, LongText } kind = Text;
        enum_field_types type = MYSQL_TYPE_NULL;
        bool isUnsigned = false;
        std::size_t offset = 0;
        unsigned long capacity = 0;
        // The value's full length in the current row, which for a long text exceeds the capacity
        // of 0.
        unsigned long length = 0;
        my_bool null = 0;
        my_bool error = 0;
        mutable bool fetched = false;
        // Each column has its own, so the texts of two number columns can be held at once. The
        // longest number, a double, takes 24 characters.
        mutable char scratch[40] = {};
        mutable QByteArray longValue;
    };

    char* data(int i) const { return reinterpret_cast<char*>(buffer_.get()) + slots_[i].offset; }

    // A value the driver wrote into the column's slot, read as the bytes they are:
    // the buffer is of another type, so a cast pointer would not be a valid read.
    template <class T>
    T load(int i) const {
        T value;
        std::memcpy(&value, data(i), sizeof value);
        return value;
    }

    std::int64_t integer(int i) const {
        const Slot& s = slots_[i];
        switch (s.type) {
        // The byte 200 in an unsigned column reads as 200; taken as signed it would be -56.
        case MYSQL_TYPE_TINY: return s.isUnsigned ? load<std::uint8_t>(i) : load<std::int8_t>(i);
        case MYSQL_TYPE_SHORT:
        case MYSQL_TYPE_YEAR: return s.isUnsigned ? load<std::uint16_t>(i) : load<std::int16_t>(i);
        // A three-byte MEDIUMINT is delivered in four bytes, like INT.
        case MYSQL_TYPE_INT24:
        case MYSQL_TYPE_LONG: return s.isUnsigned ? load<std::uint32_t>(i) : load<std::int32_t>(i);
        default: return load<std::int64_t>(i);
        }
    }

    // Reads the value from the driver once per row; later calls return the same bytes. Callers
    // have already ruled out NULL.
    std::string_view longText(int i) const {
        const Slot& s = slots_[i];
        if (!s.fetched) {
            // Tested only before a read: a value already fetched stays readable after the
            // connection closes.
            if (statement_->detached) throw closedUnderCursor();
            // The last row's value may live on in a blob handed out: then a fresh one, not a copy of it.
            if (s.longValue.isDetached())
                s.longValue.resize(static_cast<qsizetype>(s.length));
            else
                s.longValue = QByteArray(static_cast<qsizetype>(s.length), Qt::Uninitialized);
            MYSQL_BIND b{};
            b.buffer_type = MYSQL_TYPE_STRING;
            b.buffer = s.longValue.data();
            b.buffer_length = s.length;
            unsigned long length = 0;
            b.length = &length;
            // A zero length needs no read; the array is already the right, empty size.
            if (s.length && mysql_stmt_fetch_column(stmt_, &b, static_cast<unsigned>(i), 0))
                throw mysqlStatementError(mysql_stmt_errno(stmt_), mysql_stmt_error(stmt_));
            s.fetched = true;
        }
        return {s.longValue.constData(), static_cast<std::size_t>(s.longValue.size())};
    }

    // Keeps the statement, and with it the handle in stmt_, alive as long as the cursor.
    std::shared_ptr<MysqlStatement> statement_;
    MYSQL_STMT* stmt_;
    MYSQL_RES* meta_;
    std::vector<ColumnInfo> columns_;
    std::vector<Slot> slots_;
    std::vector<MYSQL_BIND> binds_;
    std::unique_ptr<std::uint64_t[]> buffer_;
    bool done_ = false;
};

}  // namespace

// The statement must already be executed. With streamed false its result must also be stored with
// the maximum lengths computed, because the text slots are sized from them. The cursor frees meta
// when it is destroyed.
std::unique_ptr<Cursor> makeMysqlCursor(std::shared_ptr<MysqlStatement> statement, MYSQL_RES* meta, bool streamed) {
    return std::make_unique<MysqlCursor>(std::move(statement), meta, streamed);
}

}  // namespace ovintra::db
