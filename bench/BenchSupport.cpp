/*
 * Sets up the databases and the process that benchmarks run in, and gives them a lower bound to
 * compare with: the same SELECT read through the bare SQLite or MySQL C API. Environment variables
 * decide the row count and the engines; each resulting descriptor is then brought to its row
 * count, with the fixed seed making the contents repeatable. The raw reader opens its connection
 * in the constructor and picks its MySQL protocol there, so later runs only execute and fetch.
 * Memory growth is taken from Linux's /proc, as the peak since a reset minus the resident size at
 * that reset.
 */
#include "BenchSupport.h"

#include "hostdb/DemoData.h"
#include "hostdb/SchemaInstall.h"

#include <benchmark/benchmark.h>

#include <mysql.h>
#include <sqlite3.h>

#include <QApplication>
#include <QUrl>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace ovintra::bench {

namespace {

// The same demo data in every benchmark, so their figures compare.
constexpr std::uint64_t kDemoSeed = 20261218;

// The second number in statm is the resident size in pages. With 4096-byte pages, 2500 pages give
// 2500 * 4 = 10000 KB. An unreadable file gives 0.
long RssKb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Reads the kernel's high-water mark of resident memory. The six characters of the label are cut
// off, and std::stol skips the blanks before the number and stops at the unit after it. Without
// such a line the result is 0.
long PeakKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

}  // namespace

int BenchRows() {
    bool ok = false;
    const int rows = qEnvironmentVariableIntValue("OVINTRA_BENCH_ROWS", &ok);
    // An unset variable, text that is no number, zero and negative values all fall back to the
    // default.
    return ok && rows > 0 ? rows : 100000;
}

std::string EngineName(db::Engine engine) { return engine == db::Engine::SQLite ? "SQLite" : "MySQL"; }

std::vector<TBenchDatabase> BenchDatabases(const QTemporaryDir& scratch, const QString& fileName) {
    const int rows = BenchRows();
    std::vector<TBenchDatabase> databases;
    // OVINTRA_BENCH_SQLITE=0 leaves SQLite out (a MariaDB run at a million rows
    // then does not first write a million rows to a scratch file).
    if (qEnvironmentVariable("OVINTRA_BENCH_SQLITE") != u"0")
        databases.push_back({db::Engine::SQLite, QStringLiteral("sqlite:") + scratch.filePath(fileName), rows});
    // Unset and empty count the same here. With SQLite switched off as well, the list comes back
    // empty.
    const QString mysqlUrl = qEnvironmentVariable("OVINTRA_BENCH_MYSQL");
    if (!mysqlUrl.isEmpty()) databases.push_back({db::Engine::MySQL, mysqlUrl, rows});
    return databases;
}

std::int64_t CountEmployees(db::TZConnection& conn) {
    auto cursor = conn.OpenCursor(QStringLiteral("SELECT COUNT(*) FROM employee"));
    return cursor->Next() ? cursor->Int64(0) : 0;
}

void PrepareDemoDatabase(const TBenchDatabase& database) {
    auto conn = db::TZConnection::FromUrl(database.url);
    conn->Connect();
    // An existing schema without employees and a schema just created both go on to the filling
    // below; only a matching count returns early.
    if (hostdb::IsHostSchema(*conn)) {
        const std::int64_t have = CountEmployees(*conn);
        if (have == database.rows) return;
        // A wrong count is neither topped up nor deleted: 10000 employees found where 100000 are
        // wanted ends in this exception, and the data stays as it was.
        if (have != 0)
            throw std::runtime_error("the benchmark database holds " + std::to_string(have) + " employees, not " +
                                     std::to_string(database.rows));
    } else {
        hostdb::CreateSchema(*conn);
    }
    // The clock starts after the schema exists, so the reported seconds cover the demo rows alone.
    const auto t0 = std::chrono::steady_clock::now();
    hostdb::FillDemoData(*conn, database.rows, kDemoSeed);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::fprintf(stderr, "%s: %d demo employees written in %.1f s\n", EngineName(database.engine).c_str(),
                 database.rows, seconds);
}

bool PrepareDemoDatabases(const std::vector<TBenchDatabase>& databases, const char* program) {
    try {
        // The first failure ends the loop. Databases prepared before it keep their rows, and those
        // after it are not touched.
        for (const TBenchDatabase& database : databases) PrepareDemoDatabase(database);
        return true;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", program, e.what());
        return false;
    }
}

// --- the floor ----------------------------------------------------------------

struct TFloorQuery::Impl {
    sqlite3* sqlite = nullptr;
    sqlite3_stmt* stmt = nullptr;
    MYSQL* mysql = nullptr;
    // The SELECT in UTF-8, kept as a member because the text protocol sends it again on each run.
    QByteArray text;

    // Statements go before their connections: sqlite3_close refuses to close while a statement is
    // unfinalized. This also cleans up when the TFloorQuery constructor throws, since its member d
    // is already built by then; the null checks cover handles that were not reached.
    ~Impl() {
        if (stmt) sqlite3_finalize(stmt);
        if (sqlite) sqlite3_close(sqlite);
        if (prepared) mysql_stmt_close(prepared);
        if (mysql) mysql_close(mysql);
    }

    // The exception copies the message, so it stays readable after the connection that owned it is
    // closed.
    [[noreturn]] void FailSqlite() { throw std::runtime_error(sqlite3_errmsg(sqlite)); }
    [[noreturn]] void FailMysql() { throw std::runtime_error(mysql_error(mysql)); }

    void OpenSqlite(const db::ConnectionSettings& s) {
        // As the system opens it: no mutex on the column calls.
        if (sqlite3_open_v2(s.path.toUtf8().constData(), &sqlite, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK)
            FailSqlite();
        // Length -1 reads up to the terminating zero that QByteArray keeps. The persistent flag
        // tells SQLite that the statement will be held and reused.
        if (sqlite3_prepare_v3(sqlite, text.constData(), -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
            FailSqlite();
    }

    void OpenMysql(const db::ConnectionSettings& s) {
        mysql = mysql_init(nullptr);
        // Must come before the connect, where the character set is negotiated.
        mysql_options(mysql, MYSQL_SET_CHARSET_NAME, "utf8mb4");
        // Named copies, because the pointers handed to mysql_real_connect must stay valid through
        // the call.
        const QByteArray host = s.host.toUtf8(), user = s.user.toUtf8(), password = s.password.toUtf8(),
                         database = s.database.toUtf8(), socket = s.socket.toUtf8();
        if (!mysql_real_connect(mysql, s.socket.isEmpty() ? host.constData() : nullptr, user.constData(),
                                s.password.isEmpty() ? nullptr : password.constData(), database.constData(),
                                static_cast<unsigned>(s.port), s.socket.isEmpty() ? nullptr : socket.constData(), 0))
            FailMysql();
    }

    std::uint64_t RunSqlite() {
        std::uint64_t touched = 0;
        const int columns = sqlite3_column_count(stmt);
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c) {
                // The type is asked before any value is fetched, as SQLite leaves it undefined
                // after a conversion.
                switch (sqlite3_column_type(stmt, c)) {
                case SQLITE_INTEGER: touched += static_cast<std::uint64_t>(sqlite3_column_int64(stmt, c)); break;
                case SQLITE_FLOAT: touched += static_cast<std::uint64_t>(sqlite3_column_double(stmt, c)); break;
                case SQLITE_NULL: ++touched; break;
                default: {
                    // The text is fetched before its size, so the byte count belongs to the UTF-8
                    // form. "Ana" adds 3 for its length and 65 for its first byte, 68 in all.
                    const unsigned char* value = sqlite3_column_text(stmt, c);
                    touched += static_cast<std::uint64_t>(sqlite3_column_bytes(stmt, c)) + (value ? value[0] : 0);
                }
                }
            }
        }
        // The loop ends on anything that is not a row, so an error has to be told apart from the
        // normal end.
        if (rc != SQLITE_DONE) FailSqlite();
        // Rewinds the statement so the next run starts at the first row, and ends its read
        // transaction.
        sqlite3_reset(stmt);
        return touched;
    }

    // The text protocol streaming the rows: no conversion into bound buffers and
    // no copy of the whole result on the client.
    std::uint64_t RunMysqlText() {
        if (mysql_real_query(mysql, text.constData(), static_cast<unsigned long>(text.size())) != 0) FailMysql();
        MYSQL_RES* result = mysql_use_result(mysql);
        if (!result) FailMysql();
        const unsigned columns = mysql_num_fields(result);
        std::uint64_t touched = 0;
        while (MYSQL_ROW row = mysql_fetch_row(result)) {
            const unsigned long* lengths = mysql_fetch_lengths(result);
            // A value adds its length plus one, NULL adds nothing: a row of "Ana" and NULL gives 3
            // + 1 + 0 = 4.
            for (unsigned c = 0; c < columns; ++c) touched += lengths[c] + (row[c] ? 1 : 0);
        }
        // mysql_fetch_row returns null both at the end and on a broken read; only the error number
        // separates them. It is kept in a flag so that the result is freed before the throw.
        const bool failed = mysql_errno(mysql) != 0;
        mysql_free_result(result);
        if (failed) FailMysql();
        return touched;
    }

    // The binary protocol of a prepared statement, the rows streamed into
    // buffers bound once in each column's own type.
    std::uint64_t RunMysqlBinary() {
        // Prepared on the first call, which the constructor makes; later runs reuse the statement.
        if (!prepared) {
            prepared = mysql_stmt_init(mysql);
            if (!prepared || mysql_stmt_prepare(prepared, text.constData(), static_cast<unsigned long>(text.size())))
                FailMysql();
        }
        if (mysql_stmt_execute(prepared)) throw std::runtime_error(mysql_stmt_error(prepared));
        MYSQL_RES* meta = mysql_stmt_result_metadata(prepared);
        if (!meta) throw std::runtime_error(mysql_stmt_error(prepared));
        const unsigned columns = mysql_num_fields(meta);
        const MYSQL_FIELD* fields = mysql_fetch_fields(meta);
        // All vectors get their full size here because the binds store addresses of their
        // elements; growing one later would leave those pointers dangling.
        std::vector<MYSQL_BIND> binds(columns, MYSQL_BIND{});
        std::vector<unsigned long> lengths(columns);
        std::vector<my_bool> nulls(columns), errors(columns);
        std::vector<std::vector<char>> buffers(columns);
        for (unsigned c = 0; c < columns; ++c) {
            const enum_field_types t = fields[c].type;
            const bool number = t == MYSQL_TYPE_TINY || t == MYSQL_TYPE_SHORT || t == MYSQL_TYPE_LONG ||
                                t == MYSQL_TYPE_INT24 || t == MYSQL_TYPE_LONGLONG || t == MYSQL_TYPE_FLOAT ||
                                t == MYSQL_TYPE_DOUBLE;
            const bool time = t == MYSQL_TYPE_DATE || t == MYSQL_TYPE_DATETIME || t == MYSQL_TYPE_TIMESTAMP;
            // Eight bytes hold the widest number types, LONGLONG and DOUBLE. Other columns,
            // decimals among them, arrive as strings: a length of 200 gets 201 bytes, and anything
            // above 65536 gets 65537.
            buffers[c].resize(number ? 8
                              : time ? sizeof(MYSQL_TIME)
                                     : std::min<unsigned long>(fields[c].length, 65536) + 1);
            binds[c].buffer_type = number || time ? t : MYSQL_TYPE_STRING;
            binds[c].buffer = buffers[c].data();
            binds[c].buffer_length = buffers[c].size();
            binds[c].length = &lengths[c];
            binds[c].is_null = &nulls[c];
            binds[c].error = &errors[c];
        }
        if (columns && mysql_stmt_bind_result(prepared, binds.data()))
            throw std::runtime_error(mysql_stmt_error(prepared));
        std::uint64_t touched = 0;
        int rc;
        // A truncated value still belongs to a fetched row, so reading goes on; its length entry
        // holds the full length, not the part that fitted the buffer.
        while ((rc = mysql_stmt_fetch(prepared)) == 0 || rc == MYSQL_DATA_TRUNCATED)
            for (unsigned c = 0; c < columns; ++c) touched += lengths[c] + (nulls[c] ? 0 : 1);
        const bool failed = rc != MYSQL_NO_DATA;
        mysql_free_result(meta);
        mysql_stmt_free_result(prepared);
        if (failed) throw std::runtime_error(mysql_stmt_error(prepared));
        return touched;
    }

    MYSQL_STMT* prepared = nullptr;
    // Chosen by the constructor for MySQL; it stays false and unread for SQLite.
    bool binary = false;
};

TFloorQuery::TFloorQuery(const QString& url, const QString& sql) : d(std::make_unique<Impl>()) {
    const auto settings = db::ConnectionSettings::Parse(url);
    d->text = sql.toUtf8();
    if (settings.engine == db::Engine::SQLite) {
        d->OpenSqlite(settings);
        return;
    }
    d->OpenMysql(settings);
    // Which protocol is faster depends on the rows (the server formats every
    // value as text for one, the client converts into buffers for the other):
    // one read of each, the faster one is the floor.
    const auto time = [](auto&& read) {
        const auto t0 = std::chrono::steady_clock::now();
        read();
        return std::chrono::steady_clock::now() - t0;
    };
    const auto text = time([&] { d->RunMysqlText(); });
    const auto binary = time([&] { d->RunMysqlBinary(); });
    // A tie goes to the text protocol. The timed binary read has also left its statement prepared
    // for Run.
    d->binary = binary < text;
}

// Defined here, where Impl is complete, as unique_ptr needs that to delete it.
TFloorQuery::~TFloorQuery() = default;

std::uint64_t TFloorQuery::Run() {
    // Only the SQLite path sets stmt, so it doubles as the engine flag.
    if (d->stmt) return d->RunSqlite();
    return d->binary ? d->RunMysqlBinary() : d->RunMysqlText();
}

const char* TFloorQuery::Method() const {
    if (d->stmt) return "sqlite3_step";
    return d->binary ? "binary protocol" : "text protocol";
}

// --- databases of another size ---------------------------------------------------

TBenchDatabase CompanionDatabase(const TBenchDatabase& database, const QTemporaryDir& scratch, const QString& name,
                                 int rows) {
    TBenchDatabase companion{database.engine, QString(), rows};
    if (database.engine == db::Engine::SQLite) {
        companion.url = QStringLiteral("sqlite:") + scratch.filePath(name + QStringLiteral(".db"));
        return companion;
    }
    const QString databaseName =
        QStringLiteral("%1_%2").arg(db::ConnectionSettings::Parse(database.url).database, name);
    {
        // Connects through the original URL, since the companion database may not exist yet. The
        // block closes this connection before the new URL is built.
        auto conn = db::TZConnection::FromUrl(database.url);
        conn->Connect();
        conn->ExecSQL(QStringLiteral("CREATE DATABASE IF NOT EXISTS `%1`").arg(databaseName));
    }
    QUrl url(database.url);
    // Replaces the path alone, so user, host, port and any query options carry over. A database
    // "demo" with the name "10000" becomes "/demo_10000".
    url.setPath(QLatin1Char('/') + databaseName);
    companion.url = url.toString();
    return companion;
}

TBenchDatabase BaselineDatabase(const TBenchDatabase& database, const QTemporaryDir& scratch, int rows) {
    // Returning the same URL is what tells WithBaselines that no separate baseline is needed.
    if (database.rows == rows) return database;
    return CompanionDatabase(database, scratch, QString::number(rows), rows);
}

// --- the program ------------------------------------------------------------------

TBenchProgram::TBenchProgram(int& argc, char** argv, const char* name) : name_(name) {
    // Has to precede the QApplication, which loads its platform plugin on construction.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt takes its own options out of argc and argv first, and Google Benchmark parses what is
    // left. QApplication keeps the reference to argc, so the caller's variable must outlive this
    // object.
    app_ = std::make_unique<QApplication>(argc, argv);
    benchmark::Initialize(&argc, argv);
}

// Defined here because the header only forward-declares QApplication. The scratch directory,
// declared last, is removed before the application goes.
TBenchProgram::~TBenchProgram() = default;

std::vector<TBenchDatabase> TBenchProgram::Databases(const QString& fileName) const {
    return BenchDatabases(scratch_, fileName);
}

int TBenchProgram::Failed(const std::exception& e) const {
    std::fprintf(stderr, "%s: %s\n", name_, e.what());
    return 1;
}

void TBenchProgram::RunBenchmarks() {
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}

void TPeakProbe::Start() {
    // Hands freed heap pages back to the system. Left resident, they could be reused by the next
    // run without raising the peak, and its growth would look too small.
    malloc_trim(0);
    // The temporary stream is flushed and closed at the end of this statement, so the reset is
    // done before the base is read.
    std::ofstream("/proc/self/clear_refs") << "5";  // resets VmHWM
    base_ = RssKb();
}

// A base of 50000 and a peak of 62000 give 12000. The clamp turns a peak below the base, such as
// the 0 of an unreadable status, into no growth.
long TPeakProbe::GrowthKb() const { return std::max(0L, PeakKb() - base_); }

}  // namespace ovintra::bench
