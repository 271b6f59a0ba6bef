// A database made by the program of schema version 1 brought to this version:
// the result is the schema a new database gets, the rows are kept, and what
// cannot be upgraded is refused with nothing changed.

#include "SchemaVersion1.h"
#include "TestDatabase.h"
#include "hostdb/HostSchema.h"
#include "hostdb/SchemaInstall.h"
#include "hostdb/SchemaUpgrade.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace ovintra;
using namespace ovintra::hostdb;
using db::Engine;

namespace {

class SchemaUpgrade : public test::EngineTest {};

QString str(const db::Cursor& c, int i) {
    if (c.IsNull(i)) return "<null>";
    const std::string_view v = c.Text(i);
    return QString::fromUtf8(v.data(), static_cast<qsizetype>(v.size()));
}

std::int64_t count(db::TZConnection& conn, const QString& sql) {
    auto c = conn.OpenCursor(sql);
    return c->Next() ? c->Int64(0) : -1;
}

QStringList rows(db::TZConnection& conn, const QString& sql) {
    QStringList lines;
    auto c = conn.OpenCursor(sql);
    while (c->Next()) {
        QStringList cells;
        for (int i = 0; i < c->ColumnCount(); ++i) cells << str(*c, i);
        lines << cells.join(" | ");
    }
    return lines;
}

// Everything the engine's catalogue says about the tables, columns and indexes,
// one line each, in a stable order.
QStringList catalogue(db::TZConnection& conn) {
    QStringList lines;
    auto all = [&](const QString& sql) { lines += rows(conn, sql); };
    if (conn.Engine() == Engine::SQLite) {
        all("SELECT m.name, p.cid, p.name, p.type, p.\"notnull\", p.dflt_value, p.pk FROM sqlite_master AS m, "
            "pragma_table_info(m.name) AS p WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite%' ORDER BY m.name, "
            "p.cid");
        all("SELECT tbl_name, name, sql FROM sqlite_master WHERE type = 'index' ORDER BY tbl_name, name");
    } else {
        all("SELECT table_name, column_name, column_type, is_nullable, column_default, extra, generation_expression, "
            "collation_name FROM information_schema.columns WHERE table_schema = DATABASE() "
            "ORDER BY table_name, column_name");
        all("SELECT table_name, index_name, seq_in_index, column_name, non_unique FROM information_schema.statistics "
            "WHERE table_schema = DATABASE() ORDER BY table_name, index_name, seq_in_index");
        // The views' text names their database; the rest must be the same.
        all("SELECT table_name, REPLACE(view_definition, CONCAT('`', DATABASE(), '`.'), ''), check_option, "
            "security_type FROM information_schema.views WHERE table_schema = DATABASE() ORDER BY table_name");
    }
    return lines;
}

std::unique_ptr<db::TZConnection> connect(const QString& url) {
    auto conn = db::TZConnection::FromUrl(url);
    conn->Connect();
    return conn;
}

}  // namespace

TEST(SchemaSteps, OneStepPerVersionUpToThisOne) {
    int expected = 2;
    for (const SchemaStep& step : SchemaSteps()) {
        EXPECT_EQ(step.to, expected++);
        EXPECT_NE(*step.summary, '\0');
    }
    EXPECT_EQ(SchemaSteps().back().to, kSchemaVersion);
}

TEST_P(SchemaUpgrade, AVersionOneDatabaseBecomesWhatANewOneIsAndKeepsItsRows) {
    auto conn = NewConnection();
    test::CreateSchemaVersion1(*conn);
    test::InsertEmployee(*conn, QString("001"), QString("0101990710011"));
    test::InsertEmployee(*conn, QString("002"), QVariant());
    // Rows the old program let through: no code, blank codes; none of them is a duplicate.
    test::InsertEmployee(*conn, QString(""), QString(""));
    test::InsertEmployee(*conn, QString(""), QString("  "));
    test::InsertEmployee(*conn, QVariant(), QVariant());
    conn->ExecSQL("INSERT INTO hostsettings (section, ident, value) VALUES ('SC', 'DLL', 'x')");
    conn->ExecSQL("INSERT INTO hostuser (login, active) VALUES ('pera', 'Y')");

    std::vector<int> told;
    const UpgradeOutcome outcome = UpgradeSchema(*conn, [&](const SchemaStep& step) { told.push_back(step.to); });
    EXPECT_EQ(outcome.from, 1);
    EXPECT_EQ(outcome.to, kSchemaVersion);
    EXPECT_EQ(outcome.steps.size(), SchemaSteps().size());
    EXPECT_EQ(told.size(), SchemaSteps().size());
    EXPECT_TRUE(IsHostSchema(*conn));
    EXPECT_EQ(count(*conn, "SELECT COUNT(*) FROM employee"), 5);
    EXPECT_EQ(count(*conn, "SELECT COUNT(*) FROM hostsettings"), 1);
    EXPECT_EQ(count(*conn, "SELECT COUNT(*) FROM schemainfo"), 1);

    auto fresh = connect(test::NewDatabaseUrl(engine()));
    CreateSchema(*fresh);
    EXPECT_EQ(catalogue(*conn), catalogue(*fresh));
    // The shipped roles as a new database has them; the users there before keep
    // every right they had.
    const QString roles =
        "SELECT r.name, rr.rightname FROM hostrole r JOIN hostroleright rr ON rr.roleid = r.roleid "
        "ORDER BY r.name, rr.rightname";
    EXPECT_EQ(rows(*conn, roles), rows(*fresh, roles));
    EXPECT_EQ(rows(*conn, roles).size(), 14);
    EXPECT_EQ(rows(*conn, "SELECT r.name FROM hostuser u JOIN hostrole r ON r.roleid = u.roleid"),
              QStringList{"Administrator"});

    // The new rules hold on the upgraded rows.
    EXPECT_THROW(test::InsertEmployee(*conn, QString("001"), QVariant()), db::DatabaseError);
    EXPECT_THROW(test::InsertEmployee(*conn, QString("003"), QString("0101990710011")), db::DatabaseError);

    // A second run finds nothing to do.
    const UpgradeOutcome again = UpgradeSchema(*conn);
    EXPECT_EQ(again.from, kSchemaVersion);
    EXPECT_TRUE(again.steps.empty());
    EXPECT_EQ(catalogue(*conn), catalogue(*fresh));
}

TEST_P(SchemaUpgrade, DuplicatesAsTheTablesCompareAreNamedAndNothingChanges) {
    auto conn = NewConnection();
    test::CreateSchemaVersion1(*conn);
    test::InsertEmployee(*conn, QString("a01"), QString("1"), "Petrović");
    test::InsertEmployee(*conn, QString("A01 "), QString("2"), "Jovanović");
    test::InsertEmployee(*conn, QString("a02"), QString("x77"), "Marković");
    test::InsertEmployee(*conn, QString("a03"), QString("X77"), "Nikolić");
    test::InsertEmployee(*conn, QString::fromUtf8("č04"), QString("5"), "Ilić");
    test::InsertEmployee(*conn, QString("c04"), QString("6"), "Lukić");  // c and č differ
    const QStringList before = catalogue(*conn);

    try {
        UpgradeSchema(*conn);
        ADD_FAILURE() << "duplicates were not refused";
    } catch (const SchemaError& e) {
        const QString m = e.message();
        SCOPED_TRACE(m.toStdString());
        for (const char* part : {"šifru", "Petrović Ana (a01)", "Jovanović Ana (A01 )", "JMBG", "Marković Ana (a02)",
                                 "Nikolić Ana (a03)", "Ništa nije promenjeno"})
            EXPECT_TRUE(m.contains(QString::fromUtf8(part))) << part;
        EXPECT_FALSE(m.contains("Lukić")) << "c04 and č04 are different codes";
    }
    EXPECT_EQ(HostSchemaVersion(*conn), 1);
    EXPECT_EQ(catalogue(*conn), before);
    EXPECT_EQ(count(*conn, "SELECT COUNT(*) FROM employee"), 6);

    // Once the clerks mend them, the upgrade goes through.
    conn->ExecSQL("UPDATE employee SET code = 'a05' WHERE lastname = 'Jovanović'");
    conn->ExecSQL("UPDATE employee SET personalidentificator = 'x78' WHERE lastname = 'Nikolić'");
    EXPECT_EQ(UpgradeSchema(*conn).to, kSchemaVersion);
}

TEST_P(SchemaUpgrade, RefusesNewerForeignAndEmptyDatabasesAndLeavesThemAlone) {
    struct Case {
        const char* name;
        std::vector<QString> setup;
        const char* says;
    };
    const QString product = kSchemaProduct;
    const Case cases[] = {
        {"empty", {}, "init"},
        {"foreign tables", {"CREATE TABLE invoices (id INT)", "INSERT INTO invoices VALUES (1)"}, "nema šemu"},
        {"another product's marker",
         {"CREATE TABLE schemainfo (product VARCHAR(50), version INT)", "INSERT INTO schemainfo VALUES ('other', 1)"},
         "nema šemu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto conn = connect(test::NewDatabaseUrl(engine()));
        for (const QString& s : c.setup) conn->ExecSQL(s);
        const QStringList before = catalogue(*conn);
        try {
            UpgradeSchema(*conn);
            ADD_FAILURE() << "not refused";
        } catch (const SchemaError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.says))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8("Ništa nije promenjeno"))) << e.message().toStdString();
        }
        EXPECT_EQ(catalogue(*conn), before);
    }

    auto conn = NewConnection();
    CreateSchema(*conn);
    conn->ExecSQL(QString("UPDATE schemainfo SET version = %1").arg(kSchemaVersion + 1));
    const QStringList before = catalogue(*conn);
    try {
        UpgradeSchema(*conn);
        ADD_FAILURE() << "a newer database was not refused";
    } catch (const SchemaError& e) {
        EXPECT_TRUE(e.message().contains("noviji program")) << e.message().toStdString();
    }
    EXPECT_EQ(HostSchemaVersion(*conn), kSchemaVersion + 1);
    EXPECT_EQ(catalogue(*conn), before);
}

// A database as version 4 left it: every window place and list column in the
// shared table, each user's under a section ending in the user's id. The
// upgrade gives each user's rows to the user's login, keeps the shared options
// where they are, and loses no value.
TEST_P(SchemaUpgrade, VersionFiveGivesEachUserTheirOwnSettingsAndKeepsTheSharedOnes) {
    auto conn = NewConnection();
    test::CreateSchemaVersion1(*conn);
    for (const SchemaStep& step : SchemaSteps()) {
        if (step.to > 4) break;
        step.apply(*conn);
    }
    conn->ExecSQL("UPDATE schemainfo SET version = 4");
    conn->ExecSQL("INSERT INTO hostuser (login, active) VALUES ('ana', 'Y')");
    conn->ExecSQL("INSERT INTO hostuser (login, active) VALUES ('Pera', 'Y')");
    const auto id = [&](const char* login) {
        return QString::number(count(*conn, QString("SELECT userid FROM hostuser WHERE login = '%1'").arg(login)));
    };
    const QString ana = id("ana"), pera = id("Pera");
    const struct {
        QString section, ident;
        QVariant value;
        const char* owner;  // nullptr: stays shared
    } stored[] = {
        {"SC", "DLL", "/usr/lib/ovintra/libcardmem.so", nullptr},
        {"SC", "MEM_SIZE", "50", nullptr},
        {"HResources", "CalculateWorkingYears", "1", nullptr},
        {"Appearance", "GetWindow", "0", nullptr},
        {"Console.Windows." + ana, "TMainWindow", "AdnQywADAAAAAA==", "ana"},
        {"Console.Windows." + pera, "TMainWindow", "AdnQywADAAAAAB==", "Pera"},
        {"HResources.List." + pera, "city", "1,120", "Pera"},
        {"hresources.picker." + ana, "code", QVariant(), "ana"},
        // A user not known then, and an id that names no user: nobody to give them to.
        {"Console.Windows.0", "TMainWindow", "AdnQyw==", nullptr},
        {"HResources.List.999", "city", "0,80", nullptr},
        {"HResources.List.x" + ana, "city", "0,80", nullptr},
    };
    for (const auto& row : stored)
        conn->ExecSQL("INSERT INTO hostsettings (section, ident, value) VALUES (:s, :i, :v)",
                      {{"s", row.section}, {"i", row.ident}, {"v", row.value}});

    const UpgradeOutcome outcome = UpgradeSchema(*conn);
    EXPECT_EQ(outcome.from, 4);
    EXPECT_EQ(outcome.to, kSchemaVersion);
    QStringList shared, own;
    for (const auto& row : stored) {
        const QString line =
            row.section + " | " + row.ident + " | " + (row.value.isNull() ? QString("<null>") : row.value.toString());
        if (row.owner)
            own << QString::fromLatin1(row.owner) + " | " + line;
        else
            shared << line;
    }
    std::sort(shared.begin(), shared.end());
    std::sort(own.begin(), own.end());
    const auto sorted = [](QStringList lines) {
        std::sort(lines.begin(), lines.end());
        return lines;
    };
    EXPECT_EQ(sorted(rows(*conn, "SELECT section, ident, value FROM hostsettings")), shared);
    EXPECT_EQ(sorted(rows(*conn, "SELECT login, section, ident, value FROM hostusersettings")), own);

    auto fresh = connect(test::NewDatabaseUrl(engine()));
    CreateSchema(*fresh);
    EXPECT_EQ(catalogue(*conn), catalogue(*fresh));
}

// A database as version 5 left it: the history with its four indexes and entries
// in it. The upgrade keeps only the index by employee, and every entry.
TEST_P(SchemaUpgrade, VersionSixKeepsTheHistoryWithItsIndexByEmployeeOnly) {
    auto conn = NewConnection();
    test::CreateSchemaVersion1(*conn);
    for (const SchemaStep& step : SchemaSteps()) {
        if (step.to > 5) break;
        step.apply(*conn);
    }
    conn->ExecSQL("UPDATE schemainfo SET version = 5");
    for (const char* index : {"ix_changelog_changedat ON changelog (changedat)",
                              "ix_changelog_tablename_rowkey ON changelog (tablename, rowkey)",
                              "ix_changelog_changeset ON changelog (changeset)"})
        conn->ExecSQL(QString("CREATE INDEX ") + index);
    const QString entries =
        "SELECT changelogid, changeset, changedat, tablename, rowkey, employeeid, kind, changes FROM changelog "
        "ORDER BY changelogid";
    for (int i = 1; i <= 3; ++i)
        conn->ExecSQL(
            "INSERT INTO changelog (changeset, changedat, tablename, rowkey, employeeid, kind, changes) "
            "VALUES (:set, '2026-05-0" +
                QString::number(i) +
                " 10:00:00', 'employee', 7, 7, 'U', '[{\"c\":\"city\",\"o\":null,\"n\":\"Niš\"}]')",
            {{"set", i == 1 ? QVariant() : QVariant(1)}});
    const QStringList before = rows(*conn, entries);
    ASSERT_EQ(before.size(), 3);
    const auto indexes = [&] {
        return rows(*conn, conn->Engine() == Engine::SQLite
                               ? "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'changelog' "
                                 "AND name NOT LIKE 'sqlite%' ORDER BY name"
                               : "SELECT DISTINCT index_name FROM information_schema.statistics WHERE table_schema = "
                                 "DATABASE() AND table_name = 'changelog' AND index_name <> 'PRIMARY' ORDER BY 1");
    };
    ASSERT_EQ(indexes().size(), 4);

    const UpgradeOutcome outcome = UpgradeSchema(*conn);
    EXPECT_EQ(outcome.from, 5);
    EXPECT_EQ(outcome.to, kSchemaVersion);
    EXPECT_EQ(indexes(), QStringList{"ix_changelog_employeeid_changelogid"});
    EXPECT_EQ(rows(*conn, entries), before);
    auto fresh = connect(test::NewDatabaseUrl(engine()));
    CreateSchema(*fresh);
    EXPECT_EQ(catalogue(*conn), catalogue(*fresh));
}

// On MySQL the DDL commits by itself: a step cut off before its version moved
// runs again to the same end (SQLite's transaction never leaves one half done).
TEST_P(SchemaUpgrade, AStepCutOffBeforeItsVersionMovedRunsAgain) {
    auto conn = NewConnection();
    test::CreateSchemaVersion1(*conn);
    test::InsertEmployee(*conn, QString("001"), QString("1"));
    // As if the version update had never been sent: on SQLite a step and its
    // version move are one transaction, so only the first can be seen half done.
    if (engine() == Engine::MySQL)
        for (const SchemaStep& step : SchemaSteps()) step.apply(*conn);
    else
        SchemaSteps().front().apply(*conn);
    ASSERT_EQ(HostSchemaVersion(*conn), 1);
    EXPECT_EQ(UpgradeSchema(*conn).to, kSchemaVersion);
    auto fresh = connect(test::NewDatabaseUrl(engine()));
    CreateSchema(*fresh);
    EXPECT_EQ(catalogue(*conn), catalogue(*fresh));
}

OVINTRA_INSTANTIATE_ENGINES(SchemaUpgrade);
