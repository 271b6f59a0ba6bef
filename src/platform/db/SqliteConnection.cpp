/*
 * Runs SQL on one SQLite connection and hands results out as cursors. prepare takes a statement
 * from the cache by its text, or compiles it, and binds the parameters; Exec then steps it to its
 * end, while OpenCursor lends it to a SqliteCursor that steps it on demand. A lent statement is
 * marked busy, so the same SQL run meanwhile gets a copy of its own. Close marks lent statements
 * detached, and a cursor that outlives the connection then refuses to read on. SQLite's failures
 * reach the caller as DatabaseError.
 */
#include "platform/db/SqliteConnection.h"

#include "platform/db/SqlDialect.h"
#include "platform/db/SqliteCollation.h"

#include <sqlite3.h>

#include <QDir>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <string_view>
#include <thread>

namespace ovintra::db {

// Shared by the cache and the cursor reading it; the last owner to let go finalizes it. One whose
// compilation failed holds a null stmt, which sqlite3_finalize ignores.
struct SqliteStatement {
    sqlite3_stmt* stmt = nullptr;
    ParsedSql parsed;
    bool busy = false;      // a cursor is reading it
    bool detached = false;  // its connection closed under the cursor
    ~SqliteStatement() { sqlite3_finalize(stmt); }
};

namespace {

// After a commit that leaves this many pages in the log, the committing
// connection moves the log into the database file (SQLite's automatic checkpoint).
constexpr int kCheckpointPages = 1000;

// Reads the error from the connection's state, so it has to be called before another SQLite call
// changes that. It returns the error instead of throwing it, which lets a caller clean up first.
DatabaseError sqliteError(sqlite3* db, int rc, const QString& what) {
    const char* msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    const int code = db ? sqlite3_extended_errcode(db) : rc;
    // The low byte of an extended code is the primary one: SQLITE_BUSY_SNAPSHOT is 517, and 517 &
    // 0xff is 5, SQLITE_BUSY.
    if ((code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED)
        return DatabaseError(
            QStringLiteral("Baza podataka je zauzeta: drugi program upravo upisuje u nju. Naredba nije "
                           "izvršena; pokušajte ponovo. (SQLite %1)")
                .arg(code),
            code, DatabaseError::Cause::LockWait);
    return DatabaseError(QStringLiteral("%1: %2 (SQLite %3)").arg(what, QString::fromUtf8(msg)).arg(code), code);
}

// The order of the tests matters: DATETIME also starts with DATE, so it is tried first. INT may
// stand anywhere, which covers BIGINT and SMALLINT. The width stays 0 unless a text type declares
// one.
ColumnType typeFromDecl(const char* decl, int& width) {
    width = 0;
    if (!decl) return ColumnType::Unknown;
    const QByteArray d = QByteArray(decl).trimmed().toUpper();
    auto starts = [&](const char* p) { return d.startsWith(p); };
    if (starts("YESNO")) return ColumnType::YesNo;
    if (starts("DATETIME") || starts("TIMESTAMP")) return ColumnType::DateTime;
    if (starts("DATE")) return ColumnType::Date;
    if (d.contains("INT")) return ColumnType::Integer;
    if (d.contains("CHAR") || d.contains("TEXT") || d.contains("CLOB")) {
        const qsizetype open = d.indexOf('('), close = d.indexOf(')');
        // For VARCHAR(30) the parentheses are at 7 and 10, so the two characters from 8 on give
        // 30.
        if (open > 0 && close > open) width = d.mid(open + 1, close - open - 1).trimmed().toInt();
        return ColumnType::Text;
    }
    if (starts("BLOB")) return ColumnType::Blob;
    if (d.contains("DOUB") || d.contains("REAL") || d.contains("FLOA") || starts("NUMERIC") || starts("DECIMAL"))
        return ColumnType::Double;
    return ColumnType::Unknown;
}

// A NULL tells nothing of its column, which stays Unknown.
ColumnType typeFromValue(int storage) {
    switch (storage) {
    case SQLITE_INTEGER: return ColumnType::Integer;
    case SQLITE_FLOAT: return ColumnType::Double;
    case SQLITE_TEXT: return ColumnType::Text;
    case SQLITE_BLOB: return ColumnType::Blob;
    default: return ColumnType::Unknown;
    }
}

class SqliteCursor final : public Cursor {
public:
    SqliteCursor(std::shared_ptr<SqliteStatement> statement, sqlite3* db)
        : statement_(std::move(statement)), stmt_(statement_->stmt), db_(db) {
        // From here until the destructor, prepare will not hand this statement to anyone else.
        statement_->busy = true;
        const int n = sqlite3_column_count(stmt_);
        columns_.resize(n);
        for (int i = 0; i < n; ++i) {
            ColumnInfo& c = columns_[i];
            c.name = QString::fromUtf8(sqlite3_column_name(stmt_, i));
            // An expression has no table, and SQLite answers null for it.
            if (const char* t = sqlite3_column_table_name(stmt_, i)) c.table = QString::fromUtf8(t);
            c.type = typeFromDecl(sqlite3_column_decltype(stmt_, i), c.width);
        }
    }
    // The reset ends the read, so an unfinished cursor no longer holds its snapshot, and the
    // statement can be run again from the cache. A detached one is not reused: it is finalized
    // when its last owner goes.
    ~SqliteCursor() override {
        if (!statement_->detached) {
            sqlite3_reset(stmt_);
            sqlite3_clear_bindings(stmt_);
        }
        statement_->busy = false;
    }

    int ColumnCount() const override { return static_cast<int>(columns_.size()); }
    const ColumnInfo& Column(int index) const override { return columns_[index]; }

    bool Next() override {
        // Stepping a finished statement would run it again from the start, so the end is
        // remembered.
        if (done_) return false;
        // As on MySQL, a cursor ends with its connection.
        if (statement_->detached)
            throw DatabaseError(
                QStringLiteral("Veza sa bazom podataka je zatvorena; rezultat upita se više ne može čitati"));
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) {
            if (first_) {
                // Computed columns have no declared type: the first row's values tell it.
                for (int i = 0; i < ColumnCount(); ++i)
                    if (columns_[i].type == ColumnType::Unknown)
                        columns_[i].type = typeFromValue(sqlite3_column_type(stmt_, i));
                first_ = false;
            }
            return true;
        }
        // Set before the error is thrown too: after a failure the next call returns false and does
        // not rerun the query.
        done_ = true;
        if (rc == SQLITE_DONE) return false;
        throw sqliteError(db_, rc, QStringLiteral("Greška pri čitanju rezultata"));
    }

    bool IsNull(int i) const override { return sqlite3_column_type(stmt_, i) == SQLITE_NULL; }
    std::int64_t Int64(int i) const override { return sqlite3_column_int64(stmt_, i); }
    double Real(int i) const override { return sqlite3_column_double(stmt_, i); }
    // The view points into SQLite's own memory and holds only until the next step or the cursor's
    // end. The length is asked after the text, because fetching the text may convert the value.
    // NULL and empty text both give an empty view; IsNull tells them apart.
    std::string_view Text(int i) const override {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
        if (!p) return {};
        return {p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, i))};
    }
    // Dates are stored as ISO text (see prepare), so a value of any other storage gives an invalid
    // date.
    QDate Date(int i) const override {
        if (sqlite3_column_type(stmt_, i) != SQLITE_TEXT) return {};
        return parseDateText(Text(i));
    }
    QByteArray Blob(int i) const override {
        const void* p = sqlite3_column_blob(stmt_, i);
        const int n = sqlite3_column_bytes(stmt_, i);
        // SQLite returns a null pointer for an empty blob as well as for NULL. The type separates
        // them: a null array for NULL, an empty but not null one for the blob.
        if (!p) return sqlite3_column_type(stmt_, i) == SQLITE_NULL ? QByteArray() : QByteArray("");
        return QByteArray(static_cast<const char*>(p), n);
    }

private:
    // Must stay declared before stmt_, which the constructor initializes from it.
    std::shared_ptr<SqliteStatement> statement_;
    sqlite3_stmt* stmt_;
    sqlite3* db_;
    std::vector<ColumnInfo> columns_;
    bool first_ = true;
    bool done_ = false;
};

}  // namespace

SqliteConnection::SqliteConnection(const ConnectionSettings& settings) : settings_(settings) {}

SqliteConnection::~SqliteConnection() { Close(); }

void SqliteConnection::Open() {
    if (db_) return;
    const QByteArray path = settings_.path == QLatin1String(":memory:")
                                ? QByteArray(":memory:")
                                : QDir::toNativeSeparators(settings_.path).toUtf8();
    sqlite3* db = nullptr;
    const int access = settings_.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    // NOMUTEX leaves out SQLite's locking of the connection: two threads must not use it at once.
    const int rc = sqlite3_open_v2(path.constData(), &db, access | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        DatabaseError e =
            sqliteError(db, rc, QStringLiteral("Nije moguće otvoriti bazu podataka %1").arg(settings_.DisplayUrl()));
        // A failed open usually still yields a handle. It holds the error message, so it is closed
        // only after the error has been built.
        sqlite3_close_v2(db);
        throw e;
    }
    db_ = db;
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, settings_.busyTimeoutMs);
    try {
        // SQLite keeps this setting for the connection and not in the file, so it is made at each
        // open.
        run("PRAGMA foreign_keys = ON");
        // A database in memory has no log file, and a read-only connection cannot change the
        // journal mode.
        if (path != ":memory:" && !settings_.readOnly) {
            run("PRAGMA journal_mode = WAL");
            run("PRAGMA synchronous = NORMAL");
            sqlite3_wal_autocheckpoint(db_, kCheckpointPages);
        }
    } catch (...) {
        Close();
        throw;
    }
    registerCp1250Collation(db_);
}

// Detaches the lent statements first, while lent_ can still find them, then drops the cache so
// that idle statements are finalized before the connection closes. A second call finds nothing
// left to do.
void SqliteConnection::Close() {
    for (const auto& w : lent_)
        if (auto st = w.lock()) st->detached = true;
    lent_.clear();
    cache_.clear();
    if (!db_) return;
    // A cursor still alive keeps its statement; close_v2 waits for it.
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

// For fixed statements without parameters. The message exec allocates is freed unread, because
// fail takes the text from the connection.
void SqliteConnection::run(const char* sql) {
    char* msg = nullptr;
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &msg);
    sqlite3_free(msg);
    if (rc != SQLITE_OK) fail(rc, QStringLiteral("Greška baze podataka"));
}

void SqliteConnection::fail(int rc, const QString& what) const { throw sqliteError(db_, rc, what); }

// Returns a statement that is reset, bound and ready for its first step.
std::shared_ptr<SqliteStatement> SqliteConnection::prepare(const QString& sql, const Params& params) {
    std::shared_ptr<SqliteStatement> st = cache_.find(sql);
    // With no cached entry, the new statement is compiled to be kept. When the cached one is busy,
    // a second copy is compiled for this use only: it never enters the cache and goes with its
    // last owner.
    if (!st || st->busy) {
        const bool cached = !st;
        st = std::make_shared<SqliteStatement>();
        st->parsed = parseNamedParams(sql, SqlDialect::Of(Engine::SQLite).Lexicon());
        const QByteArray& text = st->parsed.text;
        const char* tail = nullptr;
        int rc = sqlite3_prepare_v3(db_, text.constData(), static_cast<int>(text.size()),
                                    cached ? SQLITE_PREPARE_PERSISTENT : 0, &st->stmt, &tail);
        if (rc != SQLITE_OK) fail(rc, QStringLiteral("Greška u naredbi"));
        // Text of only blanks or comments compiles without an error but gives no statement.
        if (!st->stmt) throw DatabaseError(QStringLiteral("Naredba je prazna"));
        // Text after the first statement would be dropped silently: refuse it.
        const char* end = text.constData() + text.size();
        if (tail && tail < end) {
            sqlite3_stmt* rest = nullptr;
            // Compiling the rest shows what it is: a trailing blank or comment succeeds with no
            // statement, while a second statement, or text that does not compile, is refused.
            rc = sqlite3_prepare_v2(db_, tail, static_cast<int>(end - tail), &rest, nullptr);
            sqlite3_finalize(rest);
            if (rc != SQLITE_OK || rest)
                throw DatabaseError(QStringLiteral("Naredba sme da sadrži samo jednu SQL naredbu"));
        }
        // Only now, so that refused text never enters the cache.
        if (cached) cache_.insert(sql, st);
    }

    const std::vector<std::size_t> order = bindOrder(st->parsed, params);
    sqlite3_stmt* s = st->stmt;
    // SQLite refuses to bind to a statement that has been stepped and not reset.
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    using Kind = BoundValue::Kind;
    for (std::size_t k = 0; k < order.size(); ++k) {
        const auto& [name, value] = params[order[k]];
        const BoundValue b = toBoundValue(value, name);
        // SQLite counts parameters from 1, while order counts from 0 and holds indexes into
        // params.
        const int pos = static_cast<int>(k) + 1;
        int rc = SQLITE_OK;
        switch (b.kind) {
        case Kind::Null: rc = sqlite3_bind_null(s, pos); break;
        case Kind::Integer: rc = sqlite3_bind_int64(s, pos, b.integer); break;
        case Kind::Double: rc = sqlite3_bind_double(s, pos, b.real); break;
        case Kind::Text:
            // TRANSIENT makes SQLite copy the bytes, which die with b at the end of this turn of
            // the loop.
            rc = sqlite3_bind_text64(s, pos, b.bytes.constData(), b.bytes.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        case Kind::Blob:
            // A null pointer would bind NULL, so an empty blob is bound as a blob of zero length.
            rc = b.bytes.isEmpty() ? sqlite3_bind_zeroblob(s, pos, 0)
                                   : sqlite3_bind_blob64(s, pos, b.bytes.constData(), b.bytes.size(), SQLITE_TRANSIENT);
            break;
        case Kind::Date:
        case Kind::DateTime:
        case Kind::Time: {
            // Gives 2024-03-05, 2024-03-05 14:30:00 or 14:30:00: text that sorts in time order,
            // without fractions of a second.
            QString t = b.kind == Kind::Date       ? b.date.toString(Qt::ISODate)
                        : b.kind == Kind::DateTime ? b.date.toString(Qt::ISODate) + u' ' + b.time.toString(Qt::ISODate)
                                                   : b.time.toString(Qt::ISODate);
            const QByteArray u = t.toUtf8();
            rc = sqlite3_bind_text64(s, pos, u.constData(), u.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
        }
        if (rc != SQLITE_OK) fail(rc, QStringLiteral("Greška pri vezivanju parametra :%1").arg(name));
    }
    return st;
}

// Any rows the statement yields are stepped over and dropped. Returns the number of rows it
// changed itself, without those changed by triggers.
std::int64_t SqliteConnection::Exec(const QString& sql, const Params& params) {
    std::shared_ptr<SqliteStatement> st = prepare(sql, params);
    // After an UPDATE of 3 rows, a SELECT leaves sqlite3_changes at 3 but this total unmoved, and
    // the answer is 0.
    const std::int64_t totalBefore = sqlite3_total_changes64(db_);
    int rc;
    while ((rc = sqlite3_step(st->stmt)) == SQLITE_ROW) {
    }
    const std::int64_t changed = sqlite3_changes64(db_);
    if (rc != SQLITE_DONE) {
        // Built before the reset, while the connection still holds the step's error.
        DatabaseError e = sqliteError(db_, rc, QStringLiteral("Greška baze podataka"));
        sqlite3_reset(st->stmt);
        throw e;
    }
    sqlite3_reset(st->stmt);
    sqlite3_clear_bindings(st->stmt);
    // After a statement that touched no row (DDL, a SELECT) sqlite3_changes still
    // holds the previous statement's count.
    return sqlite3_total_changes64(db_) == totalBefore ? 0 : changed;
}

std::unique_ptr<Cursor> SqliteConnection::OpenCursor(const QString& sql, const Params& params, bool) {
    std::shared_ptr<SqliteStatement> st = prepare(sql, params);
    // Forgets the cursors that are gone, or the list would grow with each query.
    std::erase_if(lent_, [](const auto& w) { return w.expired(); });
    // Close finds the statement through this entry. It is added before the move below empties st.
    lent_.push_back(st);
    return std::make_unique<SqliteCursor>(std::move(st), db_);
}

std::int64_t SqliteConnection::LastInsertId() const { return sqlite3_last_insert_rowid(db_); }

void SqliteConnection::Begin() {
    // SQLite does not nest BEGIN. The read-only case below starts a plain transaction, as such a
    // connection cannot take the write lock.
    if (InTransaction()) throw DatabaseError(QStringLiteral("Transakcija je već započeta"));
    // A transaction takes the write lock at once, waiting the busy timeout for
    // another writer. Deferred, it would read first and then fail at its first
    // write without waiting, because its snapshot is older than the other's commit.
    run(settings_.readOnly ? "BEGIN" : "BEGIN IMMEDIATE");
}

// A COMMIT that fails because the database is busy leaves the transaction open, to be committed
// again or rolled back.
void SqliteConnection::Commit() {
    if (!InTransaction()) throw DatabaseError(QStringLiteral("Nijedna transakcija nije započeta"));
    run("COMMIT");
}

// A large transaction's log is moved into the database file after the commit,
// which SQLite's automatic checkpoint does inside the COMMIT, out of the caller's
// reach (a second for a hundred thousand employees). Here the commit only notes
// the log's size; a big log is checkpointed as the automatic one would do it
// (passive: nobody waits for it, and what a reader still needs is left for a
// later one), on a connection and a thread of its own while the caller hears
// from us. Should it not run, the next commit's automatic checkpoint does the work.
void SqliteConnection::CommitLarge(const std::function<void()>& whileWriting) {
    if (!InTransaction()) throw DatabaseError(QStringLiteral("Nijedna transakcija nije započeta"));
    int logPages = 0;
    // The automatic checkpoint is itself a log hook, and a connection has only one: setting this
    // one switches it off for the COMMIT. Without a log the hook is not called and logPages stays
    // 0.
    sqlite3_wal_hook(
        db_,
        [](void* pages, sqlite3*, const char*, int frames) {
            *static_cast<int*>(pages) = frames;
            return SQLITE_OK;
        },
        &logPages);
    try {
        run("COMMIT");
    } catch (...) {
        // Puts the automatic checkpoint back, here and after a success, and so removes the hook
        // that points at the local logPages.
        sqlite3_wal_autocheckpoint(db_, kCheckpointPages);
        throw;
    }
    sqlite3_wal_autocheckpoint(db_, kCheckpointPages);
    if (logPages < kCheckpointPages) return;

    const QByteArray path = QDir::toNativeSeparators(settings_.path).toUtf8();
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    // The thread uses this function's locals by reference, so it must be joined before any way
    // out. It opens its own connection because db_ must not be shared between threads.
    std::thread checkpoint([&] {
        sqlite3* other = nullptr;
        // The first read finds the log: a connection that has not read yet knows of none.
        if (sqlite3_open_v2(path.constData(), &other, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) ==
                SQLITE_OK &&
            sqlite3_exec(other, "PRAGMA schema_version", nullptr, nullptr, nullptr) == SQLITE_OK)
            sqlite3_wal_checkpoint_v2(other, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        sqlite3_close_v2(other);
        // done is written under the mutex, so the waiting loop cannot miss the change between its
        // test and its sleep.
        const std::lock_guard lock(mutex);
        done = true;
        finished.notify_one();
    });
    std::exception_ptr failed;
    std::unique_lock lock(mutex);
    do {
        // In a do-while, continue goes to the condition, so this still waits up to 100 ms for the
        // thread. After a failure whileWriting is not called again.
        if (failed || !whileWriting) continue;
        // Released during the callback, so that the thread can report its end meanwhile. The
        // callback runs on the caller's own thread, at least once if given.
        lock.unlock();
        try {
            whileWriting();
        } catch (...) {
            failed = std::current_exception();  // the thread is waited for all the same
        }
        lock.lock();
    } while (!finished.wait_for(lock, std::chrono::milliseconds(100), [&] { return done; }));
    lock.unlock();
    checkpoint.join();
    // Thrown only after the join, since destroying a joinable thread ends the program. The
    // transaction is already committed by now: this exception does not mean it was undone.
    if (failed) std::rethrow_exception(failed);
}

// Does nothing without a transaction, so it can follow an error on which SQLite has already rolled
// back by itself.
void SqliteConnection::Rollback() {
    if (InTransaction()) run("ROLLBACK");
}

// Asks SQLite instead of keeping a flag, so a rollback SQLite made on its own is seen too.
bool SqliteConnection::InTransaction() const { return db_ && !sqlite3_get_autocommit(db_); }

// Names come back in lower case, but in the order of their stored spelling, as they are sorted
// before the change. SQLite's internal tables are left out.
std::vector<QString> SqliteConnection::TableNames() {
    std::vector<QString> names;
    auto c = OpenCursor(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                       "AND substr(name, 1, 7) <> 'sqlite_' ORDER BY name"),
                        {});
    while (c->Next()) names.push_back(QString::fromUtf8(c->Text(0).data(), c->Text(0).size()).toLower());
    return names;
}

}  // namespace ovintra::db
