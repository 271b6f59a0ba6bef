// The host schema created on each engine: the engine's own catalogue shows every
// column with its kind, Y/N columns behave alike, and foreign databases are refused.

#include "TestDatabase.h"
#include "hostdb/HostSchema.h"
#include "hostdb/SchemaDdl.h"
#include "hostdb/SchemaInstall.h"
#include "platform/db/TextCollation.h"
#include "platform/db/TextKey.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>

#include <set>

using namespace ovintra;
using namespace ovintra::hostdb;
using db::Engine;

namespace {

// Adds nothing to EngineTest but a name of its own, which ties the TEST_P cases below to the
// instantiation on the last line. The plain TEST cases do not use it.
class SchemaOnEngine : public test::EngineTest {};

// Builds the string from the view's pointer and length, so no terminator is needed, and the result
// is a copy that no longer depends on the cursor.
QString str(const db::Cursor& c, int i) {
    const std::string_view v = c.Text(i);
    return QString::fromUtf8(v.data(), static_cast<qsizetype>(v.size()));
}

// Reads the first column of the first row. A query without rows gives -1, which cannot be mistaken
// for a count of zero.
std::int64_t count(db::TZConnection& conn, const QString& sql, const db::Params& params = {}) {
    auto c = conn.OpenCursor(sql, params);
    return c->Next() ? c->Int64(0) : -1;
}

// The common form both catalogues are reduced to, so the comparison with the design needs no
// branch per engine except for the type's spelling.
struct CatalogColumn {
    QString name, type;
    bool notNull = false, key = false, autoIncrement = false;
};

// Columns come in table order because the caller compares them with the design by position. An
// unknown table gives an empty list, which then fails the caller's size check.
std::vector<CatalogColumn> catalog(db::TZConnection& conn, const QString& table) {
    std::vector<CatalogColumn> out;
    if (conn.Engine() == Engine::SQLite) {
        // The name notnull is quoted because it is a keyword in SQLite. pk is 0 outside the key
        // and the position within it otherwise, and it serves for both flags: a key declared
        // INTEGER PRIMARY KEY is the rowid, which SQLite fills in by itself.
        auto c = conn.OpenCursor("SELECT name, type, \"notnull\", pk FROM pragma_table_info(:t) ORDER BY cid",
                                 {{"t", table}});
        while (c->Next()) out.push_back({str(*c, 0), str(*c, 1), c->Int64(2) != 0, c->Int64(3) != 0, c->Int64(3) != 0});
    } else {
        // DATABASE() keeps out tables of the same name in other databases of the server. Invisible
        // columns are left out because the design does not list them and SELECT * would not return
        // them; counting them would shift every position after them.
        auto c = conn.OpenCursor(
            "SELECT column_name, column_type, is_nullable, column_key, extra "
            "FROM information_schema.columns WHERE table_schema = DATABASE() "
            "AND table_name = :t AND extra NOT LIKE '%INVISIBLE%' ORDER BY ordinal_position",
            {{"t", table}});
        while (c->Next())
            // MySQL shows a unique NOT NULL column of a table without key as PRI: only a generated key counts.
            out.push_back({str(*c, 0), str(*c, 1), str(*c, 2) == "NO",
                           str(*c, 3) == "PRI" && str(*c, 4).contains("auto_increment"),
                           str(*c, 4).contains("auto_increment")});
    }
    return out;
}

// The declared type the catalogue must show for a column of the design.
QRegularExpression typePattern(const Column& c, Engine engine) {
    QString p;
    const bool lite = engine == Engine::SQLite;
    switch (c.kind) {
    // Some servers report an integer with its display width, as bigint(20), others as plain
    // bigint; the optional group accepts both. The same holds for the two smaller kinds.
    case Kind::Int64: p = lite ? "BIGINT" : "bigint(\\(\\d+\\))?"; break;
    case Kind::Int32: p = lite ? "INT" : "int(\\(\\d+\\))?"; break;
    case Kind::Int16: p = lite ? "SMALLINT" : "smallint(\\(\\d+\\))?"; break;
    // The width is part of the match: a design width of 50 accepts varchar(50) and refuses
    // varchar(60).
    case Kind::Text: p = QString("varchar\\(%1\\)").arg(c.width); break;
    case Kind::Double: p = "double"; break;
    case Kind::Date: p = "date"; break;
    case Kind::DateTime: p = "datetime"; break;
    case Kind::Memo: p = lite ? "TEXT" : "mediumtext"; break;
    // SQLite keeps the declared type name as written, so a name it does not know, such as YESNO,
    // comes back from the catalogue unchanged.
    case Kind::Boolean: p = lite ? "YESNO" : "enum\\('Y','N'\\)"; break;
    case Kind::Blob: p = lite ? "BLOB" : "longblob"; break;
    }
    // Overrides whatever the kind chose: in SQLite only a column declared exactly INTEGER PRIMARY
    // KEY becomes the rowid, so a key declared BIGINT would get no generated number.
    if (lite && c.key) p = "INTEGER";
    // The anchors matter: without them the pattern INT would also be found inside BIGINT and
    // SMALLINT, and a column of the wrong size would pass.
    return QRegularExpression("^" + p + "$", QRegularExpression::CaseInsensitiveOption);
}

}  // namespace

TEST_P(SchemaOnEngine, CatalogueShowsEveryColumnWithItsKind) {
    auto conn = NewConnection();
    ASSERT_EQ(CreateSchema(*conn), CreateResult::Created);
    EXPECT_TRUE(IsHostSchema(*conn));

    // Gathered during the loop and compared as a set afterwards, so the order of the tables is
    // free but a table the design does not know fails the test as well as a missing one.
    std::set<QString> expectedTables;
    for (const Table& design : HostTables()) {
        expectedTables.insert(design.name);
        SCOPED_TRACE(design.name.toStdString());
        const auto have = catalog(*conn, design.name);
        // Must stop the test rather than only report, since the loop below uses one index for both
        // lists.
        ASSERT_EQ(have.size(), design.columns.size());
        for (std::size_t i = 0; i < have.size(); ++i) {
            const auto& want = design.columns[i];
            SCOPED_TRACE(want.name.toStdString() + " " + have[i].type.toStdString());
            EXPECT_EQ(have[i].name, want.name);
            EXPECT_TRUE(typePattern(want, engine()).match(have[i].type).hasMatch());
            EXPECT_EQ(have[i].key, want.key);
            EXPECT_EQ(have[i].autoIncrement, want.key);
            // The NOT NULL flag is left out for keys because the engines differ: MySQL shows a
            // primary key as not nullable, while SQLite reports only whether NOT NULL was written
            // in the declaration.
            if (!want.key) {
                EXPECT_EQ(have[i].notNull, want.required);
            }
        }
    }
    const auto tables = UserTables(*conn);
    EXPECT_EQ(std::set<QString>(tables.begin(), tables.end()), expectedTables);

    // Counts the tables that break either rule, so 0 is the good result. Views have NULL for
    // engine and collation; the condition is then NULL too, and they are not counted.
    if (engine() == Engine::MySQL) {
        EXPECT_EQ(count(*conn,
                        "SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = DATABASE() "
                        "AND (engine <> 'InnoDB' OR table_collation NOT LIKE 'cp1250%')"),
                  0);
    }
}

// What the dataset layer builds its fields from: the kind and width the connection reports.
TEST_P(SchemaOnEngine, ConnectionReportsEachColumnsKindAndWidth) {
    auto conn = NewConnection();
    CreateSchema(*conn);
    for (const Table& design : HostTables()) {
        SCOPED_TRACE(design.name.toStdString());
        // No row is fetched: the column information is read straight from the open cursor, so an
        // empty table is checked as well as a filled one.
        auto c = conn->OpenCursor("SELECT * FROM " + design.name);
        ASSERT_EQ(c->ColumnCount(), static_cast<int>(design.columns.size()));
        for (int i = 0; i < c->ColumnCount(); ++i) {
            const auto& want = design.columns[static_cast<std::size_t>(i)];
            const db::ColumnInfo& have = c->Column(i);
            SCOPED_TRACE(want.name.toStdString());
            EXPECT_EQ(have.name, want.name);
            // Integer is the answer for the three integer kinds, keys included; the branches below
            // change it for the others. A new Kind without a branch here would be expected to
            // report as Integer.
            db::ColumnType type = db::ColumnType::Integer;
            if (want.kind == Kind::Text || want.kind == Kind::Memo)
                type = db::ColumnType::Text;
            else if (want.kind == Kind::Double)
                type = db::ColumnType::Double;
            else if (want.kind == Kind::Date)
                type = db::ColumnType::Date;
            else if (want.kind == Kind::DateTime)
                type = db::ColumnType::DateTime;
            else if (want.kind == Kind::Boolean)
                type = db::ColumnType::YesNo;
            else if (want.kind == Kind::Blob)
                type = db::ColumnType::Blob;
            EXPECT_EQ(static_cast<int>(have.type), static_cast<int>(type));
            // Asks for the kind, not the reported type, because a Memo also reports as Text and
            // its width is not compared.
            if (want.kind == Kind::Text) {
                EXPECT_EQ(have.width, want.width);
            }
        }
    }
}

TEST_P(SchemaOnEngine, YesNoColumnsMatchLowerCaseFiltersAndHoldOnlyYOrN) {
    auto conn = NewConnection();
    CreateSchema(*conn);
    for (const char* login : {"a", "b", "c"})
        conn->ExecSQL("INSERT INTO hostuser (login, active) VALUES (:l, 'Y')", {{"l", QString(login)}});
    conn->ExecSQL("INSERT INTO hostuser (login, active) VALUES ('d', 'N')");
    conn->ExecSQL("INSERT INTO hostuser (login) VALUES ('e')");  // the table's default: Y

    // Rows a, b and c were given Y and e got it by default, which makes four; d is the only N. The
    // filters use small letters although the table holds capitals.
    EXPECT_EQ(count(*conn, "SELECT COUNT(*) FROM hostuser WHERE active = 'y'"), 4);
    EXPECT_EQ(count(*conn, "SELECT COUNT(*) FROM hostuser WHERE active = 'n'"), 1);
    EXPECT_EQ(count(*conn, "SELECT COUNT(*) FROM hostuser WHERE active IN ('y')"), 4);
    // The same filter with a bound value, which has to follow the same rule as a letter written
    // into the statement.
    EXPECT_EQ(count(*conn, "SELECT COUNT(*) FROM hostuser WHERE active = :v", {{"v", QString("y")}}), 4);

    // Anything but the two letters is refused and leaves the table as it was.
    // (MySQL takes a number as the position in the ENUM, so "1" is not among them.)
    for (const char* bad : {"X", "", "yes", "0"}) {
        SCOPED_TRACE(bad);
        // MySQL refuses a value outside the ENUM only in strict mode; otherwise it would store an
        // empty value with a warning, and this check would fail.
        EXPECT_THROW(conn->ExecSQL("INSERT INTO hostuser (login, active) VALUES ('z', :v)", {{"v", QString(bad)}}),
                     db::DatabaseError);
    }
    // Still the five rows a to e: none of the refused inserts left a row behind.
    EXPECT_EQ(count(*conn, "SELECT COUNT(*) FROM hostuser"), 5);
    // A lower-case letter is either refused or stored as the capital, never stored as typed.
    try {
        conn->ExecSQL("INSERT INTO hostuser (login, active) VALUES ('lower', 'y')");
        auto stored = conn->OpenCursor("SELECT active FROM hostuser WHERE login = 'lower'");
        ASSERT_TRUE(stored->Next());
        EXPECT_EQ(str(*stored, 0), "Y");
    } catch (const db::DatabaseError&) {
        EXPECT_EQ(count(*conn, "SELECT COUNT(*) FROM hostuser WHERE login = 'lower'"), 0);
    }
}

// The first insert leaves out columns that must then fill themselves; the second leaves out the
// first name. The uniqueness test further down gives the same columns as that second insert plus
// the first name and one code, and is accepted.
TEST_P(SchemaOnEngine, NewEmployeeRowNeedsOnlyWhatTheModuleSets) {
    auto conn = NewConnection();
    CreateSchema(*conn);
    // The columns the module's new-record handler and the user's required entries fill.
    conn->ExecSQL(
        "INSERT INTO employee (active, code, coefficient, netcoefficient, maritalstatus, minsalary, employer, "
        "workingfromdate, workingtodate, workingstateid, contracttype, startworkingdate, firstname, lastname) "
        "VALUES ('Y', '001', 1, 1, 's', 'N', 'N', :d, :d, 1, :ct, :d, :fn, 'Petrović')",
        {{"d", QDate(2024, 3, 1)}, {"ct", QString::fromUtf8("Neodređeno")}, {"fn", QString::fromUtf8("Đorđe")}});
    auto c = conn->OpenCursor(
        "SELECT previousworkingyears, previousworkingmonths, previousworkingdays, "
        "arrangedsalaryvalue, arrangedpaymentvalue, averagesalaryvalue, sex, educationcode, "
        "firstname FROM employee");
    ASSERT_TRUE(c->Next());
    // Columns 0 to 5 are the numeric ones the insert left out. They must hold a real 0, since
    // arithmetic with NULL gives NULL and would blank out any sum they enter.
    for (int i = 0; i < 6; ++i) {
        EXPECT_FALSE(c->IsNull(i)) << i;
        EXPECT_EQ(c->Real(i), 0.0) << i;
    }
    EXPECT_EQ(str(*c, 6), "");
    EXPECT_EQ(str(*c, 7), "");
    // The name has to survive the way to the engine and back with its letters outside ASCII
    // intact.
    EXPECT_EQ(str(*c, 8), QString::fromUtf8("Đorđe"));

    // Without a name the row is refused.
    EXPECT_THROW(conn->ExecSQL("INSERT INTO employee (workingfromdate, workingtodate, contracttype, startworkingdate, "
                               "lastname) VALUES (:d, :d, 'x', :d, 'y')",
                               {{"d", QDate(2024, 3, 1)}}),
                 db::DatabaseError);
}

TEST_P(SchemaOnEngine, OneLoginPerEmployeeAndOneEmployeePerCard) {
    auto conn = NewConnection();
    CreateSchema(*conn);
    // The column name password stands in backticks, which MySQL uses for quoting and SQLite
    // accepts too, so one statement serves both engines.
    const QString insert = "INSERT INTO employeelogin (employeeid, `password`, idstring) VALUES (:e, :p, :i)";
    // No card is stored as NULL, not as empty text: a unique index takes any number of NULLs, but
    // would refuse a second empty string.
    conn->ExecSQL(insert, {{"e", 1}, {"p", QString("h1")}, {"i", QVariant()}});
    conn->ExecSQL(insert, {{"e", 2}, {"p", QString("h2")}, {"i", QVariant()}});  // two without card
    conn->ExecSQL(insert, {{"e", 3}, {"p", QString("")}, {"i", QString("CARD-1")}});
    // Each refused insert breaks one rule only. This one has no card, so just the employee number
    // 1 can collide; the next uses the new number 4, so just the card can.
    EXPECT_THROW(conn->ExecSQL(insert, {{"e", 1}, {"p", QString("again")}, {"i", QVariant()}}), db::DatabaseError);
    EXPECT_THROW(conn->ExecSQL(insert, {{"e", 4}, {"p", QString("h4")}, {"i", QString("CARD-1")}}), db::DatabaseError);
    // The rule has to hold for changes too: employee 2 may not take over the card of employee 3.
    EXPECT_THROW(conn->ExecSQL("UPDATE employeelogin SET idstring = 'CARD-1' WHERE employeeid = 2"), db::DatabaseError);
    EXPECT_EQ(count(*conn, "SELECT COUNT(*) FROM employeelogin"), 3);
    // Employees 1 and 2 are still without a card, so the refused update changed nothing.
    EXPECT_EQ(count(*conn, "SELECT COUNT(*) FROM employeelogin WHERE idstring IS NULL"), 2);
}

TEST_P(SchemaOnEngine, SecondCreateChangesNothing) {
    auto conn = NewConnection();
    ASSERT_EQ(CreateSchema(*conn), CreateResult::Created);
    // Planted between the two calls: a second run that rebuilt the table would lose this row, and
    // the count below would be 0.
    conn->ExecSQL("INSERT INTO hostsettings (section, ident, value) VALUES ('SC', 'DLL', 'x')");
    EXPECT_EQ(CreateSchema(*conn), CreateResult::AlreadyPresent);
    EXPECT_EQ(count(*conn, "SELECT COUNT(*) FROM schemainfo"), 1);
    EXPECT_EQ(count(*conn, "SELECT COUNT(*) FROM hostsettings"), 1);
    // Same section and ident with another value: the pair is still unique after the second call.
    EXPECT_THROW(conn->ExecSQL("INSERT INTO hostsettings (section, ident, value) VALUES ('SC', 'DLL', 'y')"),
                 db::DatabaseError);
}

TEST_P(SchemaOnEngine, RefusesForeignOrOtherVersionDatabasesAndLeavesThemAlone) {
    struct Case {
        const char* name;
        std::vector<QString> setup;
    };
    // Each setup makes one table with one row. The checks after the refusal count on that, as they
    // look only at the first table and expect 1.
    const Case cases[] = {
        {"foreign table", {"CREATE TABLE invoices (id INT, amount DOUBLE)", "INSERT INTO invoices VALUES (1, 9.5)"}},
        {"one of ours without the marker",
         {"CREATE TABLE employee (employeeid INT)", "INSERT INTO employee VALUES (7)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new database for each case, so that the tables of one case cannot be the reason the
        // next is refused.
        const QString url = test::NewDatabaseUrl(engine());
        auto conn = db::TZConnection::FromUrl(url);
        conn->Connect();
        for (const QString& s : c.setup) conn->ExecSQL(s);
        const auto before = UserTables(*conn);
        try {
            CreateSchema(*conn);
            ADD_FAILURE() << "not refused";
        } catch (const SchemaError& e) {
            // The Serbian text says that nothing was changed; the checks after the catch hold the
            // program to that promise.
            EXPECT_TRUE(e.message().contains("Ništa nije promenjeno")) << e.message().toStdString();
        }
        EXPECT_EQ(UserTables(*conn), before);
        EXPECT_FALSE(IsHostSchema(*conn));
        EXPECT_EQ(count(*conn, "SELECT COUNT(*) FROM " + before.front()), 1);
    }

    // The other kind of refusal: all tables are right but the marker names version 99.
    // HostSchemaVersion still reads the number, while IsHostSchema accepts only the version it
    // knows.
    auto conn = NewConnection();
    CreateSchema(*conn);
    conn->ExecSQL("UPDATE schemainfo SET version = 99");
    EXPECT_FALSE(IsHostSchema(*conn));
    EXPECT_EQ(HostSchemaVersion(*conn), 99);
    EXPECT_THROW(CreateSchema(*conn), SchemaError);
    EXPECT_EQ(UserTables(*conn).size(), HostTables().size());
}

// The code and the identity number are unique as the tables compare text:
// case, the letters the collation folds and trailing blanks ignored; empty and
// blank count as none. The same table of cases on both engines.
TEST_P(SchemaOnEngine, CodeAndIdentityNumberAreUniqueAsTheTablesCompare) {
    struct Case {
        const char* stored;
        const char* added;
        bool collides;
    };
    // Only blanks at the end are ignored: a leading blank or a trailing tab makes a different
    // code. Folding is uneven as well: á counts as A, but č, ć and c are three letters.
    const Case cases[] = {
        {"a01", "A01", true},
        {"A01", "A01   ", true},
        {"š1", "Š1", true},
        {"đ-ž", "Đ-Ž ", true},
        {"č1", "c1", false},
        {"č1", "ć1", false},
        {"á1", "A1", true},
        {"1", " 1", false},
        {"1", "1\t", false},
        {"", "", false},
        {"", "   ", false},
        {nullptr, nullptr, false},
        {"0101990710011", "0101990710011", true},
        {"x y", "X Y", true},
        {"x y", "xy", false},
    };
    auto conn = NewConnection();
    CreateSchema(*conn);
    // Turns nullptr into a NULL parameter, which keeps the NULL case apart from the empty text.
    const auto value = [](const char* text) { return text ? QVariant(QString::fromUtf8(text)) : QVariant(); };
    for (const char* column : {"code", "personalidentificator"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(column) + ": '" + (c.stored ? c.stored : "NULL") + "' then '" +
                         (c.added ? c.added : "NULL") + "'");
            // Each case starts from an empty table; otherwise a row of the case before could
            // collide with the first insert, and the counts of 1 and 2 would be wrong.
            conn->ExecSQL("DELETE FROM employee");
            // The other of the two unique columns is left out of both rows, so the pairs that may
            // stand together also show that its default does not collide with itself.
            const QString insert =
                QString(
                    "INSERT INTO employee (%1, firstname, lastname, contracttype, workingfromdate, workingtodate, "
                    "startworkingdate) VALUES (:v, 'Ana', 'Ilić', 'x', :d, :d, :d)")
                    .arg(column);
            conn->ExecSQL(insert, {{"v", value(c.stored)}, {"d", QDate(2020, 1, 1)}});
            if (c.collides) {
                EXPECT_THROW(conn->ExecSQL(insert, {{"v", value(c.added)}, {"d", QDate(2020, 1, 1)}}),
                             db::DatabaseError);
                EXPECT_EQ(count(*conn, "SELECT COUNT(*) FROM employee"), 1);
            } else {
                EXPECT_NO_THROW(conn->ExecSQL(insert, {{"v", value(c.added)}, {"d", QDate(2020, 1, 1)}}));
                EXPECT_EQ(count(*conn, "SELECT COUNT(*) FROM employee"), 2);
            }
        }
    }
}

// SQLite's key gives equal keys to exactly the texts its CP1250_CI collation (the
// copy of the MySQL collation) holds equal, over every letter of the code page.
TEST(SqliteTextKey, EqualKeysExactlyWhereTheCollationIsEqual) {
    auto conn = db::TZConnection::FromUrl(test::NewDatabaseUrl(Engine::SQLite));
    conn->Connect();
    conn->ExecSQL("CREATE TABLE s (v VARCHAR(6))");
    // Includes the signs next to the letters in ASCII: folding case by simply subtracting 0x20
    // would turn ` (0x60) into @ (0x40) and hold the two equal.
    QStringList samples{"", " ", "  ", "a", "A", "a ", "A  ", "ab", "AB", "a b", "1", "01", "1 ", "-", "_", "`", "@"};
    // The range ends beyond the last character of the code page, U+2122; characters without a
    // weight below 0x100 are passed over.
    for (char32_t c = 0xA0; c < 0x2200; ++c)
        if (db::cp1250Weight(c) < 0x100) {
            // Each letter is tried alone, behind another letter and before a trailing blank, so
            // its place in the text is tested along with its weight.
            const QString letter = QString::fromUcs4(&c, 1);
            samples << letter << "x" + letter << letter + " "
                    << "A" + letter;
        }
    for (const QString& s : samples) conn->ExecSQL("INSERT INTO s (v) VALUES (:v)", {{"v", s}});
    const QString key = db::TextKeySql("a.v", 6, Engine::SQLite);
    // Joins the table with itself, so every pair is compared in both orders. The keys are compared
    // with IS because a key may be NULL: two NULLs give 1 with IS, but NULL with the equals sign.
    auto c = conn->OpenCursor(QString("SELECT a.v, b.v, (a.v = b.v COLLATE CP1250_CI) AS same, %1 IS %2 AS samekey "
                                      "FROM s AS a, s AS b WHERE a.v <> '' AND b.v <> ''")
                                  .arg(key, db::TextKeySql("b.v", 6, Engine::SQLite)));
    int pairs = 0, mismatches = 0;
    while (c->Next()) {
        ++pairs;
        // The counter rises for each mismatch, but only the first five are printed; one wrong
        // weight could otherwise fill the log with thousands of lines.
        if (c->Int64(2) != c->Int64(3) && ++mismatches <= 5)
            ADD_FAILURE() << "'" << str(*c, 0).toStdString() << "' vs '" << str(*c, 1).toStdString() << "': collation "
                          << c->Int64(2) << ", key " << c->Int64(3);
    }
    // Guards against passing on an empty result: more than 10000 pairs need at least 101 samples
    // that are not empty.
    EXPECT_GT(pairs, 10000);
    EXPECT_EQ(mismatches, 0);
    // The program's own key of a typed value is the one SQLite computes.
    for (const QString& s : samples) {
        auto k =
            conn->OpenCursor("SELECT " + db::TextKeySql("v", 6, Engine::SQLite) + " FROM s WHERE v = :v", {{"v", s}});
        ASSERT_TRUE(k->Next());
        const QString mine = db::cp1250Key(s);
        // NULL is compared on its own because a null QString equals an empty one, so comparing the
        // texts alone would not notice a key missing on one side.
        EXPECT_EQ(k->IsNull(0), mine.isNull()) << s.toStdString();
        if (!k->IsNull(0)) {
            EXPECT_EQ(str(*k, 0), mine) << s.toStdString();
        }
    }
}

// A column too wide for a key index is compared through the collation: the rows
// it finds for a typed value are the ones the key expression finds.
TEST(SqliteTextKey, AWideColumnFindsWhatTheKeyFinds) {
    auto conn = db::TZConnection::FromUrl(test::NewDatabaseUrl(Engine::SQLite));
    conn->Connect();
    conn->ExecSQL("CREATE TABLE s (v VARCHAR(4000))");
    // The signs _ and % are wildcards for LIKE; as values they may find only themselves.
    QStringList samples{" ", "a", "A", "a ", "A  ", "ab", "AB", "a b", "1", "01", "1 ", "-", "_", "%"};
    for (const char* letters : {"čćđšž", "ČĆĐŠŽ", "Ǆ", "ǅ", "ß", "ss", "ä", "Ä", "ő", "€", "中"})
        samples << QString::fromUtf8(letters) << QString::fromUtf8(letters) + "x ";
    for (const QString& s : samples) conn->ExecSQL("INSERT INTO s (v) VALUES (:v)", {{"v", s}});
    // Searches with the condition made for the given width. A value without a key gives the list
    // "none", which differs from the empty list of a search that found no row.
    const auto rows = [&](int width, const QString& value) {
        const db::KeyCondition holds = db::TextKeyEquals(Engine::SQLite, "v", width, "value", value);
        if (holds.value.isNull()) return QStringList{"none"};
        EXPECT_LT(holds.sql.size(), 100) << "the wide form is short";
        QStringList found;
        auto c = conn->OpenCursor("SELECT v FROM s WHERE " + holds.sql + " ORDER BY v", {{"value", holds.value}});
        while (c->Next()) found << str(*c, 0);
        return found;
    };
    // The added values are not stored as typed: "A B" differs in case from a stored text, and
    // "zzz" is like none of them.
    for (const QString& s : samples + QStringList{"", "A B", "ČĆĐŠŽX", "zzz"}) {
        SCOPED_TRACE(s.toStdString());
        // The width passed in picks the form of the condition, not the column, so both forms
        // search the same rows. Ten is enough for the longest sample, which has seven characters.
        const db::KeyCondition narrow = db::TextKeyEquals(Engine::SQLite, "v", 10, "value", s);
        QStringList expected{"none"};
        if (!narrow.value.isNull()) {
            expected.clear();
            auto c = conn->OpenCursor("SELECT v FROM s WHERE " + narrow.sql + " ORDER BY v", {{"value", narrow.value}});
            while (c->Next()) expected << str(*c, 0);
        }
        EXPECT_EQ(rows(4000, s), expected);
    }
}

// A key index is for codes and identity numbers: one over a wider column is refused on both engines.
TEST(SchemaDdl, RefusesAKeyIndexWiderThanAKeyMayBe) {
    for (const Engine engine : {Engine::SQLite, Engine::MySQL}) {
        const auto table = [](int width) {
            return Table{"t", {KeyColumn("tid"), TextCol("v", width)}, {{{"v"}, true, IndexForm::Key}}};
        };
        // Tests the limit from both sides: the widest key allowed passes, one character more
        // throws. The refusal comes while the statements are built, so no database is needed.
        EXPECT_NO_THROW(TableDdl(table(db::kMaxTextKeyWidth), engine));
        EXPECT_THROW(TableDdl(table(db::kMaxTextKeyWidth + 1), engine), std::logic_error);
    }
}

// The stock sqlite3 client knows nothing of the program's collation and LIKE:
// it still writes the file, and the unique keys hold for it too.
TEST(SqliteTextKey, TheStockClientWritesTheFileAndMeetsTheSameRule) {
    const QString url = test::NewDatabaseUrl(Engine::SQLite);
    const QString path = db::ConnectionSettings::Parse(url).path;
    {
        // The connection lives only inside this block, so it is gone before the client opens the
        // same file.
        auto conn = db::TZConnection::FromUrl(url);
        conn->Connect();
        CreateSchema(*conn);
        conn->ExecSQL(
            "INSERT INTO employee (code, firstname, lastname, contracttype, workingfromdate, workingtodate, "
            "startworkingdate) VALUES (:c, 'Ana', 'Ilić', 'x', '2020-01-01', '2020-01-01', '2020-01-01')",
            {{"c", QString::fromUtf8("šA1")}});
    }
    // Returns the client's exit code, -1 if it crashed and -2 if it did not start or took over 30
    // seconds. The arguments go to the process without a shell, so the quotes in the SQL need no
    // escaping.
    const auto client = [&](const QString& sql) {
        QProcess p;
        p.start("sqlite3", {path, sql});
        if (!p.waitForFinished(30000)) return -2;
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    };
    // A harmless query first shows whether the tool can be run at all; without it the rest is
    // skipped, not failed.
    if (client("SELECT 1") != 0) GTEST_SKIP() << "no sqlite3 client here";
    const QString insert =
        "INSERT INTO employee (code, firstname, lastname, contracttype, workingfromdate, "
        "workingtodate, startworkingdate) VALUES ('%1', 'Ana', 'Ilić', 'x', '2020-01-01', "
        "'2020-01-01', '2020-01-01')";
    EXPECT_EQ(client(insert.arg("B2")), 0);
    // Against the stored šA1 this differs only in case and a trailing blank, so the index itself
    // has to refuse it without help from the program's collation.
    EXPECT_NE(client(insert.arg(QString::fromUtf8("ŠA1 "))), 0);
    // Shows only that the client can run the check on this file; the verdict comes as a row and is
    // read through the program's connection below.
    EXPECT_EQ(client("PRAGMA integrity_check"), 0);
    auto conn = db::TZConnection::FromUrl(url);
    conn->Connect();
    // The program's šA1 and the client's B2; the refused code is not among them.
    EXPECT_EQ(count(*conn, "SELECT COUNT(*) FROM employee"), 2);
    auto check = conn->OpenCursor("PRAGMA integrity_check");
    ASSERT_TRUE(check->Next());
    EXPECT_EQ(str(*check, 0), "ok");
}

// Runs each TEST_P case above once per engine.
OVINTRA_INSTANTIATE_ENGINES(SchemaOnEngine);
