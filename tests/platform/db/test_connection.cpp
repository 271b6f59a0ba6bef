// The connection on both engines: URLs, value round trips, bound parameters,
// found rows, LIKE and collation, strict mode, transactions and lost servers.

#include "PrivateMariaDb.h"
#include "TestDatabase.h"

#include "platform/db/NamedParams.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/TZConnection.h"
#include "platform/db/TextCollation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include <thread>

#include <cmath>
#include <limits>
#include <set>

using namespace ovintra::db;
using ovintra::test::EngineTest;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

QString str(std::string_view v) { return QString::fromUtf8(v.data(), static_cast<qsizetype>(v.size())); }

std::vector<QString> column0(TZConnection& c, const QString& sql, const Params& params = {}) {
    std::vector<QString> out;
    auto cur = c.OpenCursor(sql, params);
    while (cur->Next()) out.push_back(cur->IsNull(0) ? QStringLiteral("<null>") : str(cur->Text(0)));
    return out;
}

std::int64_t count(TZConnection& c, const QString& table) {
    auto cur = c.OpenCursor("SELECT COUNT(*) FROM " + table);
    EXPECT_TRUE(cur->Next());
    return cur->Int64(0);
}

// ---------------------------------------------------------------- URLs

TEST(ConnectionSettings, ParsesEveryForm) {
    struct Case {
        const char* url;
        Engine engine;
        const char *path, *servers;  // servers as "host:port,host:port"
        const char *user, *password, *database, *socket;
        int timeout;
    };
    const Case cases[] = {
        {"sqlite:/var/lib/ovintra/data.db", Engine::SQLite, "/var/lib/ovintra/data.db", "", "", "", "", "", 10},
        {"sqlite:relative/x.db", Engine::SQLite, "relative/x.db", "", "", "", "", "", 10},
        {"sqlite::memory:", Engine::SQLite, ":memory:", "", "", "", "", "", 10},
        {"mysql://kadrovi@db.local/ovintra", Engine::MySQL, "", "db.local:3306", "kadrovi", "", "ovintra", "", 10},
        {"mysql://kadrovi:tajna@db.local:3307/ovintra", Engine::MySQL, "", "db.local:3307", "kadrovi", "tajna",
         "ovintra", "", 10},
        {"mysql://a%40b:p%40ss%3Aw%2Fd@10.0.0.5/x?timeout=30", Engine::MySQL, "", "10.0.0.5:3306", "a@b", "p@ss:w/d",
         "x", "", 30},
        {"mysql://root@localhost/?socket=/tmp/m/mysqld.sock", Engine::MySQL, "", "localhost:3306", "root", "", "",
         "/tmp/m/mysqld.sock", 10},
        {"MySQL://u@[::1]:3310/db", Engine::MySQL, "", "::1:3310", "u", "", "db", "", 10},
        // A cluster: each server its own port or the default, the last one too.
        {"mysql://user@h1:3306,h2:3307,h3/kadrovi", Engine::MySQL, "", "h1:3306,h2:3307,h3:3306", "user", "", "kadrovi",
         "", 10},
        {"mysql://u:x@10.0.0.1,[fe80::1]:3308,db-3.local:3309/k?timeout=4", Engine::MySQL, "",
         "10.0.0.1:3306,fe80::1:3308,db-3.local:3309", "u", "x", "k", "", 4},
        // A password holds whatever it holds, '/', '@', ':', '?' and '#' included: the user part ends at the last '@'.
        {"mysql://plain:Sec/ret123@host/db", Engine::MySQL, "", "host:3306", "plain", "Sec/ret123", "db", "", 10},
        {"mysql://tester:p@ss:w/rd?#x@host", Engine::MySQL, "", "host:3306", "tester", "p@ss:w/rd?#x", "", "", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const ConnectionSettings s = ConnectionSettings::Parse(QString::fromUtf8(c.url));
        QStringList servers;
        for (const ServerAddress& a : s.servers) servers << a.host + ':' + QString::number(a.port);
        EXPECT_EQ(s.engine, c.engine);
        EXPECT_EQ(s.path, QString::fromUtf8(c.path));
        EXPECT_EQ(servers.join(','), QString::fromUtf8(c.servers));
        if (!s.servers.empty()) {
            EXPECT_EQ(s.host, s.servers.front().host);
            EXPECT_EQ(s.port, s.servers.front().port);
        }
        EXPECT_EQ(s.user, QString::fromUtf8(c.user));
        EXPECT_EQ(s.password, QString::fromUtf8(c.password));
        EXPECT_EQ(s.database, QString::fromUtf8(c.database));
        EXPECT_EQ(s.socket, QString::fromUtf8(c.socket));
        EXPECT_EQ(s.timeoutSeconds, c.timeout);

        // The display form hides the password and parses back to the same place.
        const QString shown = s.DisplayUrl();
        if (!s.password.isEmpty()) {
            EXPECT_THAT(shown.toStdString(), Not(HasSubstr(s.password.toStdString())));
        }
        const ConnectionSettings again = ConnectionSettings::Parse(shown);
        EXPECT_EQ(again.engine, s.engine);
        EXPECT_EQ(again.path, s.path);
        EXPECT_EQ(again.servers, s.servers);
        EXPECT_EQ(again.user, s.user);
        EXPECT_TRUE(again.password.isEmpty());
        EXPECT_EQ(again.database, s.database);
        EXPECT_EQ(again.socket, s.socket);
        EXPECT_EQ(again.timeoutSeconds, s.timeoutSeconds);
    }
    // The session's lock waits end well before the client gives up on a reply.
    for (const int timeout : {2, 3, 10, 60}) {
        ConnectionSettings s;
        s.timeoutSeconds = timeout;
        EXPECT_GE(s.LockWaitSeconds(), 1);
        EXPECT_LE(s.LockWaitSeconds() * 2, timeout) << timeout;
    }
}

TEST(ConnectionSettings, RefusesMalformedUrlsWithoutShowingThem) {
    // Whatever part is wrong, no part of the URL is shown: a password may be anywhere in it.
    struct Case {
        const char* url;
        const char* secret;
    };
    const Case bad[] = {
        {"", ""},
        {"postgres://u:Tajna99@h/db", "Tajna99"},
        {"sqlite:", ""},
        {"mysql://u:Tajna99@h:notaport/db", "Tajna99"},
        {"mysql://u:Tajna99@h:70000/db", "Tajna99"},
        {"mysql://u:Tajna99@/db", "Tajna99"},
        {"mysql://u:Tajna99@h/db/extra", "Tajna99"},
        {"mysql://u:Tajna99@h/db?colour=red", "Tajna99"},
        {"mysql://u:Tajna99@h/db?timeout=0", "Tajna99"},
        {"mysql://u:Tajna99@h/db?timeout=1", "Tajna99"},
        {"mysql://u:Tajna99@[::1/db", "Tajna99"},
        {"mysql://u:Tajna99@h1,,h3/db", "Tajna99"},
        {"mysql://u:Tajna99@h1:/db", "Tajna99"},
        {"mysql://u:Tajna99@h1,h2:x/db", "Tajna99"},
        {"mysql://u:Tajna99@::1/db", "Tajna99"},
        {"mysql://u:Tajna99@h1,h2/db?socket=/tmp/s", "Tajna99"},
        {"mysql://plain:Sec/ret123@host/db/x", "ret123"},
        {"tester:p@ss:w/rd?#x@host", "ss:w"},
        {"mysql:/tester:p@ss:w/rd?#x@host", "rd?#"},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.url);
        const DatabaseError e = ovintra::test::Thrown([&] { ConnectionSettings::Parse(QString::fromUtf8(c.url)); });
        const std::string message = e.message().toStdString();
        EXPECT_THAT(message, HasSubstr("Neispravna adresa baze podataka"));
        if (*c.secret) {
            EXPECT_THAT(message, Not(HasSubstr(c.secret)));
        }
        for (const char* part : {"postgres", "u:", "@h", "tester", "plain"}) EXPECT_THAT(message, Not(HasSubstr(part)));
    }
}

// ---------------------------------------------------------------- statement texts

TEST(NamedParams, ReplacesOnlyRealPlaceholders) {
    struct Case {
        Engine engine;
        const char* in;
        const char* out;
        std::vector<QString> names;
    };
    const Case cases[] = {
        {Engine::MySQL,
         "SELECT * FROM t WHERE a = :a AND b = :b OR a2 = :a",
         "SELECT * FROM t WHERE a = ? AND b = ? OR a2 = ?",
         {"a", "b", "a"}},
        {Engine::MySQL,
         "SELECT ':x', \":y\", `:z` FROM t WHERE k=:k",
         "SELECT ':x', \":y\", `:z` FROM t WHERE k=?",
         {"k"}},
        {Engine::MySQL,
         "SELECT 'it''s :no', 'back\\' :no' WHERE x = :yes",
         "SELECT 'it''s :no', 'back\\' :no' WHERE x = ?",
         {"yes"}},
        {Engine::SQLite, "SELECT 'back\\' WHERE x = :yes", "SELECT 'back\\' WHERE x = ?", {"yes"}},
        {Engine::MySQL,
         "SELECT 1 -- :no\n, 2 # :no\n, /* :no */ :p",
         "SELECT 1 -- :no\n, 2 # :no\n, /* :no */ ?",
         {"p"}},
        {Engine::SQLite, "SELECT [:no], x::text, a := :v", "SELECT [:no], x::text, a := ?", {"v"}},
        {Engine::MySQL, "UPDATE t SET name=:name_1 WHERE id=:ID", "UPDATE t SET name=? WHERE id=?", {"name_1", "ID"}},
        {Engine::MySQL, "SELECT ':unterminated", "SELECT ':unterminated", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        const ParsedSql p = parseNamedParams(QString::fromUtf8(c.in), SqlDialect::Of(c.engine).Lexicon());
        EXPECT_EQ(p.text.toStdString(), c.out);
        EXPECT_EQ(p.names, c.names);
    }
    EXPECT_THROW(parseNamedParams("SELECT * FROM t WHERE a = ?", SqlDialect::Of(Engine::SQLite).Lexicon()),
                 DatabaseError);
}

bool sameWeights(const char* a, const char* b) {
    const auto x = QString::fromUtf8(a).toUcs4(), y = QString::fromUtf8(b).toUcs4();
    if (x.size() != y.size()) return false;
    for (qsizetype k = 0; k < x.size(); ++k)
        if (cp1250Weight(x[k]) != cp1250Weight(y[k])) return false;
    return true;
}

TEST(TextCollation, MatchesMysqlCp1250GeneralCi) {
    // Pairs measured on MariaDB: whether cp1250_general_ci holds them equal.
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    };
    const Case cases[] = {
        {"č", "Č", true},  {"ć", "Ć", true},  {"š", "Š", true},  {"ž", "Ž", true},  {"đ", "Đ", true},
        {"c", "č", false}, {"ć", "č", false}, {"d", "đ", false}, {"s", "š", false}, {"z", "ž", false},
        {"a", "á", true},  {"A", "a", true},  {"ß", "s", true},  {"Ł", "l", true},  {"x", "y", false},
        {"ж", "Ж", false}, {"ж", "ж", true},  {"1", "1", true},  {"_", "-", false}, {"'", "\"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(sameWeights(c.a, c.b), c.equal);
    }
    // Ordering follows the collation: c < č < ć < d < đ < e, s < š < t, z < ž.
    const char* order[] = {"c", "č", "ć", "d", "đ", "e", "s", "š", "t", "z", "ž"};
    for (std::size_t k = 0; k + 1 < std::size(order); ++k) {
        const QString a = QString::fromUtf8(order[k]), b = QString::fromUtf8(order[k + 1]);
        EXPECT_LT(cp1250Weight(a[0].unicode()), cp1250Weight(b[0].unicode())) << order[k] << " < " << order[k + 1];
    }
}

TEST(TextCollation, LikeWildcardsAndEscapes) {
    struct Case {
        const char* pattern;
        const char* text;
        char32_t escape;
        bool match;
    };
    const Case cases[] = {
        {"čam%", "ČAMAC", U'\\', true},    {"%ić", "Petrović", U'\\', true}, {"p_tar", "Petar", U'\\', true},
        {"p_tar", "Ptar", U'\\', false},   {"%", "", U'\\', true},           {"a%b%c", "aXbYbZc", U'\\', true},
        {"a%b%c", "aXbYbZ", U'\\', false}, {"100\\%", "100%", U'\\', true},  {"100\\%", "1000", U'\\', false},
        {"a\\_b", "a_b", U'\\', true},     {"a\\_b", "axb", U'\\', false},   {"a!%", "a%", U'!', true},
        {"a!%", "ab", U'!', false},        {"ab", "ab ", U'\\', false},      {"%šić", "ŠIĆ", U'\\', true},
        {"đ%", "Đorđe", U'\\', true},      {"d%", "Đorđe", U'\\', false},    {"%ž", "ŽIŽ", U'\\', true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " ~ " + c.text);
        EXPECT_EQ(cp1250Like(c.pattern, c.text, c.escape), c.match);
    }
}

// ---------------------------------------------------------------- both engines

class ConnectionTest : public EngineTest {
protected:
    bool mysql() const { return engine() == Engine::MySQL; }
    // Engine-specific DDL where the types differ.
    QString blobType() const { return mysql() ? "LONGBLOB" : "BLOB"; }
    QString autoKey() const {
        return mysql() ? "BIGINT AUTO_INCREMENT PRIMARY KEY" : "INTEGER PRIMARY KEY AUTOINCREMENT";
    }
    QString tableOptions() const { return mysql() ? " ENGINE=InnoDB DEFAULT CHARSET=cp1250" : ""; }
    QString yesNo() const { return mysql() ? "ENUM('Y','N')" : "YESNO"; }
};

TEST_P(ConnectionTest, ValuesRoundTripWithTheirTypes) {
    auto c = NewConnection();
    c->ExecSQL("CREATE TABLE vals (id " + autoKey() + ", i BIGINT, d DOUBLE, t VARCHAR(40), dt DATE, b " + blobType() +
               ", yn " + yesNo() + " NOT NULL DEFAULT 'N')" + tableOptions());
    const QByteArray blob("\0\x01\xff\0zero\0", 9);
    struct Row {
        QVariant i, d, t, dt, b;
    };
    const Row rows[] = {
        {QVariant(qint64(std::numeric_limits<qint64>::max())), 0.1, QString::fromUtf8("Đorđe Čačić-Šuškić Žž Ćć"),
         QDate(2024, 2, 29), blob},
        {QVariant(qint64(std::numeric_limits<qint64>::min())), -1.5e300, QString(""), QDate(1900, 1, 1),
         QByteArray("")},
        {QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
    };
    for (const Row& r : rows)
        EXPECT_EQ(c->ExecSQL("INSERT INTO vals (i, d, t, dt, b) VALUES (:i, :d, :t, :dt, :b)",
                             {{"i", r.i}, {"d", r.d}, {"t", r.t}, {"dt", r.dt}, {"b", r.b}}),
                  1);

    auto cur = c->OpenCursor("SELECT i, d, t, dt, b, yn, i + 0 AS calc FROM vals ORDER BY id");
    ASSERT_EQ(cur->ColumnCount(), 7);
    const ColumnType expected[] = {ColumnType::Integer, ColumnType::Double, ColumnType::Text,
                                   ColumnType::Date,    ColumnType::Blob,   ColumnType::YesNo};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(cur->Column(k).type, expected[k]) << k;
        EXPECT_EQ(cur->Column(k).table, "vals") << k;
    }
    EXPECT_EQ(cur->Column(2).width, 40);
    EXPECT_EQ(cur->Column(6).name, "calc");
    EXPECT_TRUE(cur->Column(6).table.isEmpty());

    for (const Row& r : rows) {
        ASSERT_TRUE(cur->Next());
        if (r.i.isNull()) {
            for (int k = 0; k < 5; ++k) EXPECT_TRUE(cur->IsNull(k)) << k;
            EXPECT_TRUE(cur->Blob(4).isNull());
            EXPECT_FALSE(cur->Date(3).isValid());
            continue;
        }
        for (int k = 0; k < 5; ++k) EXPECT_FALSE(cur->IsNull(k)) << k;
        EXPECT_EQ(cur->Int64(0), r.i.toLongLong());
        EXPECT_EQ(cur->Int64(6), r.i.toLongLong());
        EXPECT_EQ(cur->Real(1), r.d.toDouble());
        EXPECT_EQ(str(cur->Text(2)), r.t.toString());
        EXPECT_EQ(cur->Date(3), r.dt.toDate());
        EXPECT_EQ(str(cur->Text(3)), r.dt.toDate().toString(Qt::ISODate));
        EXPECT_EQ(cur->Blob(4), r.b.toByteArray());
        EXPECT_FALSE(cur->Blob(4).isNull());
        EXPECT_EQ(str(cur->Text(5)), "N");
        EXPECT_EQ(str(cur->Text(0)), QString::number(r.i.toLongLong()));
    }
    EXPECT_EQ(cur->Column(6).type, ColumnType::Integer);
    EXPECT_FALSE(cur->Next());
    EXPECT_FALSE(cur->Next());
}

TEST_P(ConnectionTest, ParameterValuesNeverBecomeSql) {
    auto c = NewConnection();
    c->ExecSQL("CREATE TABLE people (id " + autoKey() + ", name VARCHAR(100))" + tableOptions());
    const QString hostile[] = {
        "O'Brien", "x'); DROP TABLE people; --", "back\\slash \\' and \\\\", "\" OR 1=1 OR \"", ":name ? %s",
    };
    for (const QString& v : hostile) c->ExecSQL("INSERT INTO people (name) VALUES (:name)", {{"name", v}});
    EXPECT_EQ(column0(*c, "SELECT name FROM people ORDER BY id"),
              std::vector<QString>(std::begin(hostile), std::end(hostile)));
    for (const QString& v : hostile)
        EXPECT_EQ(column0(*c, "SELECT name FROM people WHERE name = :v", {{"v", v}}), std::vector<QString>{v});
}

TEST_P(ConnectionTest, NamedParametersRepeatAndMustAllHaveValues) {
    auto c = NewConnection();
    c->ExecSQL("CREATE TABLE pairs (a INT, b INT)" + tableOptions());
    c->ExecSQL("INSERT INTO pairs VALUES (:x, :y), (:y, :x), (:y, :y)", {{"X", 1}, {"y", 2}});
    EXPECT_EQ(column0(*c, "SELECT a FROM pairs WHERE a = :v OR b = :v ORDER BY a, b", {{"v", 1}}),
              (std::vector<QString>{"1", "2"}));

    const DatabaseError e = ovintra::test::Thrown([&] {
        c->ExecSQL("DELETE FROM pairs WHERE a = :a AND b = :b", {{"a", 1}});
    });
    EXPECT_THAT(e.message().toStdString(), HasSubstr(":b"));
    EXPECT_EQ(count(*c, "pairs"), 3);
}

TEST_P(ConnectionTest, ExecSqlCountsMatchedRowsEvenWhenUnchanged) {
    auto c = NewConnection();
    c->ExecSQL("CREATE TABLE flags (id INT PRIMARY KEY, f VARCHAR(1))" + tableOptions());
    c->ExecSQL("INSERT INTO flags VALUES (1, 'Y'), (2, 'Y'), (3, 'N')");
    EXPECT_EQ(c->ExecSQL("UPDATE flags SET f = :f WHERE f = 'Y'", {{"f", "Y"}}), 2);
    EXPECT_EQ(c->ExecSQL("UPDATE flags SET f = 'N' WHERE id = :id", {{"id", 3}}), 1);
    EXPECT_EQ(c->ExecSQL("UPDATE flags SET f = 'N' WHERE id = :id", {{"id", 99}}), 0);
    EXPECT_EQ(c->ExecSQL("CREATE TABLE other (x INT)" + tableOptions()), 0);
    EXPECT_EQ(c->ExecSQL("DELETE FROM flags WHERE f = 'N'"), 1);
}

TEST_P(ConnectionTest, LikeAndEqualityFoldCaseTheSameOnBothEngines) {
    auto c = NewConnection();
    c->ExecSQL("CREATE TABLE names (id INT PRIMARY KEY, n VARCHAR(30))" + tableOptions());
    const char* names[] = {"Čolić",    "čvorović", "Cvetić", "Ćirić",    "ćosić", "Šarić", "šimić",   "Simić",
                           "Đorđević", "đukić",    "Dukić",  "Žarković", "žikić", "Zec",   "Anđelić", "ANA"};
    int id = 0;
    for (const char* n : names)
        c->ExecSQL("INSERT INTO names VALUES (:id, :n)", {{"id", ++id}, {"n", QString::fromUtf8(n)}});

    struct Case {
        const char* prefix;
        std::set<QString> expected;
    };
    const Case cases[] = {
        {"č", {"Čolić", "čvorović"}},
        {"Č", {"Čolić", "čvorović"}},
        {"ć", {"Ćirić", "ćosić"}},
        {"Ć", {"Ćirić", "ćosić"}},
        {"š", {"Šarić", "šimić"}},
        {"s", {"Simić"}},
        {"Đ", {"Đorđević", "đukić"}},
        {"d", {"Dukić"}},
        {"ž", {"Žarković", "žikić"}},
        {"an", {"Anđelić", "ANA"}},
        {"c", {"Cvetić"}},
        {"%đ", {"Đorđević", "đukić", "Anđelić"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.prefix);
        const auto rows =
            column0(*c, "SELECT n FROM names WHERE n LIKE :p", {{"p", QString::fromUtf8(k.prefix) + "%"}});
        EXPECT_EQ(std::set<QString>(rows.begin(), rows.end()), k.expected);
    }
    const QString eq = mysql() ? "n = :v" : "n = :v COLLATE CP1250_CI";
    EXPECT_EQ(column0(*c, "SELECT n FROM names WHERE " + eq, {{"v", QString::fromUtf8("ČOLIĆ")}}),
              std::vector<QString>{QString::fromUtf8("Čolić")});
    const QString order = mysql() ? "n" : "n COLLATE CP1250_CI";
    const auto sorted =
        column0(*c, "SELECT n FROM names WHERE n LIKE 'c%' OR n LIKE 'č%' OR n LIKE 'ć%' ORDER BY " + order);
    EXPECT_EQ(sorted, (std::vector<QString>{"Cvetić", QString::fromUtf8("Čolić"), QString::fromUtf8("čvorović"),
                                            QString::fromUtf8("Ćirić"), QString::fromUtf8("ćosić")}));
}

TEST_P(ConnectionTest, StrictModeRefusesDamagedText) {
    if (!mysql()) GTEST_SKIP() << "SQLite stores any text; the dataset layer checks widths and the code page";
    auto c = NewConnection();
    c->ExecSQL("CREATE TABLE strict_t (id INT PRIMARY KEY, s VARCHAR(5), d DATE)" + tableOptions());
    c->ExecSQL("INSERT INTO strict_t VALUES (1, 'ok', '2020-01-01')");
    struct Case {
        const char* what;
        QVariant s;
        QVariant d;
        int code;
    };
    const Case cases[] = {
        {"too long", QString("šestica"), QVariant(), 1406},
        {"outside cp1250", QString::fromUtf8("Жа"), QVariant(), 1366},
        {"zero date", QString("x"), QString("0000-00-00"), 1292},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const DatabaseError e = ovintra::test::Thrown([&] {
            c->ExecSQL("INSERT INTO strict_t VALUES (2, :s, :d)", {{"s", k.s}, {"d", k.d}});
        });
        EXPECT_EQ(e.code(), k.code) << e.message().toStdString();
        EXPECT_FALSE(e.connectionLost());
        const DatabaseError u = ovintra::test::Thrown([&] {
            c->ExecSQL("UPDATE strict_t SET s = :s, d = COALESCE(:d, d) WHERE id = 1", {{"s", k.s}, {"d", k.d}});
        });
        EXPECT_EQ(u.code(), k.code);
    }
    EXPECT_EQ(column0(*c, "SELECT s FROM strict_t"), std::vector<QString>{"ok"});
}

TEST_P(ConnectionTest, TransactionsCommitAndRollBack) {
    auto c = NewConnection();
    c->ExecSQL("CREATE TABLE tx (id " + autoKey() + ", v INT)" + tableOptions());
    EXPECT_FALSE(c->InTransaction());
    c->StartTransaction();
    EXPECT_TRUE(c->InTransaction());
    EXPECT_THROW(c->StartTransaction(), DatabaseError);
    c->ExecSQL("INSERT INTO tx (v) VALUES (1)");
    c->Rollback();
    EXPECT_FALSE(c->InTransaction());
    EXPECT_EQ(count(*c, "tx"), 0);

    c->StartTransaction();
    c->ExecSQL("INSERT INTO tx (v) VALUES (2)");
    const std::int64_t id = c->GetLastInsertID();
    EXPECT_GT(id, 0);
    c->Commit();
    EXPECT_FALSE(c->InTransaction());
    EXPECT_THROW(c->Commit(), DatabaseError);
    EXPECT_EQ(column0(*c, "SELECT v FROM tx WHERE id = :id", {{"id", qint64(id)}}), std::vector<QString>{"2"});

    // Another connection sees only committed rows.
    auto other = NewConnection();
    EXPECT_EQ(count(*other, "tx"), 1);
}

// A transaction that wrote megabytes, committed for a caller that stays responsive:
// the rows are stored for every connection, and on SQLite its log is in the
// database file when the commit returns, with the automatic moving of the log
// back in force for the commits after it.
TEST_P(ConnectionTest, ALargeCommitLeavesItsRowsInTheDatabaseFile) {
    auto c = NewConnection();
    c->ExecSQL("CREATE TABLE big (id " + autoKey() + ", v TEXT)" + tableOptions());
    const QString text(2000, u'x');
    const auto write = [&](int rows) {
        c->StartTransaction();
        for (int n = 0; n < rows; ++n) c->ExecSQL("INSERT INTO big (v) VALUES (:v)", {{"v", text}});
    };
    const QString file = ConnectionSettings::Parse(url()).path;
    const auto fileSize = [&] { return QFileInfo(file).size(); };
    constexpr qint64 kWritten = 3000 * 2000;  // the texts of one transaction
    const qint64 before = fileSize();

    write(3000);
    c->Commit([] {});
    EXPECT_FALSE(c->InTransaction());
    EXPECT_EQ(count(*NewConnection(), "big"), 3000);
    if (mysql()) return;
    EXPECT_GE(fileSize() - before, kWritten);

    write(3000);
    c->Commit();
    EXPECT_GE(fileSize() - before, 2 * kWritten);
    EXPECT_EQ(count(*NewConnection(), "big"), 6000);
}

TEST_P(ConnectionTest, LastInsertIdAndTableNames) {
    auto c = NewConnection();
    c->ExecSQL("CREATE TABLE Alpha (id " + autoKey() + ", v INT)" + tableOptions());
    c->ExecSQL("CREATE TABLE beta (x INT)" + tableOptions());
    c->ExecSQL("INSERT INTO Alpha (v) VALUES (1)");
    const std::int64_t first = c->GetLastInsertID();
    c->ExecSQL("INSERT INTO Alpha (v) VALUES (2)");
    EXPECT_EQ(c->GetLastInsertID(), first + 1);
    EXPECT_EQ(c->TableNames(), (std::vector<QString>{"alpha", "beta"}));
}

TEST_P(ConnectionTest, ErrorsCarryTheEngineMessageAndLeaveTheConnectionUsable) {
    auto c = NewConnection();
    c->ExecSQL("CREATE TABLE uniq (id INT PRIMARY KEY)" + tableOptions());
    c->ExecSQL("INSERT INTO uniq VALUES (1)");
    const DatabaseError dup = ovintra::test::Thrown([&] { c->ExecSQL("INSERT INTO uniq VALUES (:id)", {{"id", 1}}); });
    EXPECT_NE(dup.code(), 0);
    EXPECT_FALSE(dup.connectionLost());
    EXPECT_THROW(c->OpenCursor("SELECT * FROM missing_table"), DatabaseError);
    EXPECT_THROW(c->ExecSQL("SELEC 1"), DatabaseError);
    EXPECT_THROW(c->ExecSQL("INSERT INTO uniq VALUES (5); DROP TABLE uniq"), DatabaseError);
    EXPECT_TRUE(c->Connected());
    EXPECT_EQ(c->ExecSQL("INSERT INTO uniq VALUES (:id)", {{"id", 2}}), 1);
    EXPECT_EQ(count(*c, "uniq"), 2);
}

TEST_P(ConnectionTest, CursorsOnTheSameTextStayIndependent) {
    auto c = NewConnection();
    c->ExecSQL("CREATE TABLE seq (n INT)" + tableOptions());
    for (int k = 1; k <= 3; ++k) c->ExecSQL("INSERT INTO seq VALUES (:n)", {{"n", k}});
    const QString sql = "SELECT n FROM seq WHERE n >= :from ORDER BY n";
    auto outer = c->OpenCursor(sql, {{"from", 1}});
    std::vector<std::int64_t> pairs;
    while (outer->Next()) {
        auto inner = c->OpenCursor(sql, {{"from", qint64(outer->Int64(0))}});
        while (inner->Next()) pairs.push_back(outer->Int64(0) * 10 + inner->Int64(0));
    }
    EXPECT_EQ(pairs, (std::vector<std::int64_t>{11, 12, 13, 22, 23, 33}));
    // The cached statement serves again once its cursors are gone.
    EXPECT_EQ(column0(*c, sql, {{"from", 3}}), std::vector<QString>{"3"});
}

TEST_P(ConnectionTest, LargeValuesAndCursorsThatOutliveTheConnection) {
    auto c = NewConnection();
    c->ExecSQL("CREATE TABLE photos (id INT PRIMARY KEY, data " + blobType() + ", note TEXT)" + tableOptions());
    QByteArray photo(3 * 1024 * 1024, '\0');
    for (qsizetype k = 0; k < photo.size(); ++k) photo[k] = char((k * 7919) & 0xff);
    const QString note = QString::fromUtf8("čćđšž").repeated(1000);
    c->ExecSQL("INSERT INTO photos VALUES (1, :d, :n)", {{"d", photo}, {"n", note}});
    c->ExecSQL("INSERT INTO photos VALUES (2, :d, :n)", {{"d", QByteArray("small")}, {"n", "x"}});

    auto cur = c->OpenCursor("SELECT id, data, note FROM photos ORDER BY id");
    EXPECT_EQ(cur->Column(1).type, ColumnType::Blob);
    EXPECT_EQ(cur->Column(2).type, ColumnType::Text);
    ASSERT_TRUE(cur->Next());
    EXPECT_EQ(cur->Blob(1), photo);
    EXPECT_EQ(str(cur->Text(2)), note);
    ASSERT_TRUE(cur->Next());
    EXPECT_EQ(cur->Blob(1), QByteArray("small"));
    EXPECT_FALSE(cur->Next());

    // A cursor ends with its connection: a clear error, not a read of freed memory.
    cur = c->OpenCursor("SELECT id, data, note FROM photos ORDER BY id");
    ASSERT_TRUE(cur->Next());
    c->Disconnect();
    EXPECT_FALSE(c->Connected());
    EXPECT_THROW(cur->Next(), DatabaseError);
    {
        auto shortLived = NewConnection();
        cur = shortLived->OpenCursor("SELECT id FROM photos");
    }
    EXPECT_THROW(cur->Next(), DatabaseError);
    cur.reset();

    // The next statement opens the connection again.
    EXPECT_EQ(column0(*c, "SELECT NULL AS nada"), std::vector<QString>{"<null>"});
    EXPECT_TRUE(c->Connected());
}

TEST_P(ConnectionTest, KilledSessionIsReopenedBeforeTheNextStatementIsSent) {
    if (!mysql()) GTEST_SKIP() << "an embedded database has no session to lose";
    auto c = NewConnection();
    c->ExecSQL("CREATE TABLE k (v INT)" + tableOptions());
    const auto sessionId = [&] {
        auto cur = c->OpenCursor("SELECT CONNECTION_ID()");
        EXPECT_TRUE(cur->Next());
        return cur->Int64(0);
    };
    const std::int64_t id = sessionId();
    auto other = NewConnection();
    other->ExecSQL("KILL :id", {{"id", qint64(id)}});
    for (int wait = 0; wait < 100; ++wait) {
        auto cur = other->OpenCursor("SELECT COUNT(*) FROM information_schema.processlist WHERE id = :id",
                                     {{"id", qint64(id)}});
        if (cur->Next() && cur->Int64(0) == 0) break;
        QThread::msleep(20);
    }

    // The server closed the session while it was idle: the statement was never sent,
    // so it runs once on a new session, without a message.
    EXPECT_EQ(c->ExecSQL("INSERT INTO k VALUES (1)"), 1);
    EXPECT_TRUE(c->Connected());
    EXPECT_NE(sessionId(), id);
    EXPECT_EQ(column0(*c, "SELECT v FROM k"), std::vector<QString>{"1"});
}

TEST_P(ConnectionTest, ALockWaitEndsBeforeTheClientGivesUp) {
    // A short read timeout (3 s) gives a lock wait of 1 s: the blocked statement comes
    // back refused and rolled back, never as a lost connection the server may still commit.
    QString shortUrl = url();
    if (mysql()) shortUrl += (shortUrl.contains('?') ? "&" : "?") + QString("timeout=3");
    ConnectionSettings settings = ConnectionSettings::Parse(shortUrl);
    settings.busyTimeoutMs = 300;
    auto setup = NewConnection();
    setup->ExecSQL("CREATE TABLE w (id INT PRIMARY KEY, v INT)" + tableOptions());
    setup->ExecSQL("INSERT INTO w VALUES (1, 0)");

    TZConnection holder(settings), blocked(settings);
    holder.StartTransaction();
    holder.ExecSQL("UPDATE w SET v = 1 WHERE id = 1");
    QElapsedTimer clock;
    clock.start();
    const DatabaseError e = ovintra::test::Thrown([&] {
        blocked.StartTransaction();
        blocked.ExecSQL("UPDATE w SET v = 2 WHERE id = 1");
    });
    EXPECT_TRUE(e.lockWait()) << e.message().toStdString();
    EXPECT_FALSE(e.connectionLost());
    EXPECT_THAT(e.message().toStdString(), HasSubstr("pokušajte ponovo"));
    EXPECT_LT(clock.elapsed(), 2900);
    EXPECT_GE(clock.elapsed(), 250);
    blocked.Rollback();
    holder.Commit();

    // Once the lock is free the same statement goes through, once.
    blocked.StartTransaction();
    EXPECT_EQ(blocked.ExecSQL("UPDATE w SET v = 2 WHERE id = 1"), 1);
    blocked.Commit();
    EXPECT_EQ(column0(*setup, "SELECT v FROM w"), std::vector<QString>{"2"});
}

TEST_P(ConnectionTest, ASecondWriterWaitsItsTurn) {
    // Two connections (on SQLite two writers of one file): a transaction takes the write
    // lock at its start and a second one waits for it instead of failing at its first write.
    ConnectionSettings settings = ConnectionSettings::Parse(url());
    settings.busyTimeoutMs = 5000;
    auto setup = NewConnection();
    setup->ExecSQL("CREATE TABLE turn (id INT PRIMARY KEY, v INT)" + tableOptions());
    setup->ExecSQL("INSERT INTO turn VALUES (1, 0)");

    TZConnection first(settings);
    first.StartTransaction();
    first.ExecSQL("UPDATE turn SET v = v + 1 WHERE id = 1");
    std::thread releaser([&] {
        QThread::msleep(400);
        first.Commit();
    });
    TZConnection second(settings);
    QElapsedTimer clock;
    clock.start();
    second.StartTransaction();
    // Read, then write: deferred, this write would fail at once on SQLite.
    auto cur = second.OpenCursor("SELECT v FROM turn WHERE id = 1");
    ASSERT_TRUE(cur->Next());
    cur.reset();
    second.ExecSQL("UPDATE turn SET v = v + 1 WHERE id = 1");
    second.Commit();
    EXPECT_GE(clock.elapsed(), 300);
    releaser.join();
    EXPECT_EQ(column0(*setup, "SELECT v FROM turn"), std::vector<QString>{"2"});
}

OVINTRA_INSTANTIATE_ENGINES(ConnectionTest);

// ---------------------------------------------------------------- a server that goes away

TEST(MysqlServerRestart, TheFirstSaveAfterARestartWorksAndNothingIsSentTwice) {
    OVINTRA_REQUIRE_ENGINE(Engine::MySQL);
    ovintra::test::TPrivateMariaDb server;
    ASSERT_TRUE(server.Start());
    const ConnectionSettings settings = ConnectionSettings::Parse(ovintra::test::NewServerDatabaseUrl(server.Url()));
    TZConnection c(settings);
    c.Connect();
    c.ExecSQL("CREATE TABLE log (v INT)");
    const QString insert = "INSERT INTO log VALUES (:v)";
    c.ExecSQL(insert, {{"v", 1}});

    ASSERT_TRUE(server.Stop());
    ASSERT_TRUE(server.Start());

    // The first save after the restart works: the dead session is noticed before sending.
    EXPECT_EQ(c.ExecSQL(insert, {{"v", 2}}), 1);
    EXPECT_TRUE(c.Connected());
    // The new session is set up like the first one.
    const auto session = column0(c,
                                 "SELECT CONCAT(@@SESSION.sql_mode, ' ', @@character_set_client, ' ', "
                                 "@@SESSION.innodb_lock_wait_timeout, ' ', @@SESSION.lock_wait_timeout)");
    ASSERT_EQ(session.size(), 1u);
    for (const char* part :
         {"STRICT_ALL_TABLES", "NO_ZERO_DATE", "NO_ZERO_IN_DATE", "ERROR_FOR_DIVISION_BY_ZERO", "utf8mb4", " 5 5"})
        EXPECT_THAT(session[0].toStdString(), HasSubstr(part));
    EXPECT_EQ(column0(c, "SELECT v FROM log ORDER BY v"), (std::vector<QString>{"1", "2"}));

    // A transaction whose session died is reported (the server dropped it), not silently continued on a new one.
    c.StartTransaction();
    c.ExecSQL(insert, {{"v", 3}});
    ASSERT_TRUE(server.Stop());
    ASSERT_TRUE(server.Start());
    try {
        c.ExecSQL(insert, {{"v", 4}});
        ADD_FAILURE() << "a statement of a dropped transaction ran";
    } catch (const OutcomeUnknownError& e) {
        ADD_FAILURE() << "nothing of the transaction can have been stored: " << e.message().toStdString();
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.connectionLost()) << e.message().toStdString();
        EXPECT_THAT(e.message().toStdString(), HasSubstr(settings.DisplayUrl().toStdString()));
    }
    EXPECT_FALSE(c.InTransaction());
    c.Rollback();
    EXPECT_EQ(column0(c, "SELECT v FROM log ORDER BY v"), (std::vector<QString>{"1", "2"}));

    // While the server is down every use reports the loss, and none succeeds silently.
    ASSERT_TRUE(server.Stop());
    const DatabaseError down = ovintra::test::Thrown([&] { c.OpenCursor("SELECT v FROM log"); });
    EXPECT_TRUE(down.connectionLost());
    const DatabaseError still = ovintra::test::Thrown([&] { c.ExecSQL(insert, {{"v", 4}}); });
    EXPECT_TRUE(still.connectionLost()) << still.message().toStdString();
    ASSERT_TRUE(server.Start());
    EXPECT_EQ(column0(c, "SELECT v FROM log ORDER BY v"), (std::vector<QString>{"1", "2"}));
}

TEST(MysqlServerRestart, RefusedLoginNeverShowsThePassword) {
    OVINTRA_REQUIRE_ENGINE(Engine::MySQL);
    ConnectionSettings s = ConnectionSettings::Parse(qEnvironmentVariable("OVINTRA_TEST_MYSQL"));
    s.user = "nobody_here";
    s.password = "Tajna-Lozinka-42";
    TZConnection c(s);
    const DatabaseError e = ovintra::test::Thrown([&] { c.Connect(); });
    EXPECT_THAT(e.message().toStdString(), Not(HasSubstr("Tajna-Lozinka-42")));
    EXPECT_THAT(e.message().toStdString(), HasSubstr("nobody_here"));
    EXPECT_FALSE(c.Connected());
}

}  // namespace
