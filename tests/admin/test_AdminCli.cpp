// ovintra-admin as a user runs it: output, exit codes and what it does to a database.

#include "TestDatabase.h"
#include "hostdb/SchemaDdl.h"
#include "hostdb/SchemaInstall.h"

#include <gtest/gtest.h>

#include "../hostdb/SchemaVersion1.h"
#include "AdminProcess.h"
#include "hostdb/HostSchema.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

using namespace ovintra;

namespace {

using test::Outcome;

Outcome admin(const QStringList& args, const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    return test::RunAdmin(args, {}, env);
}

std::int64_t count(db::TZConnection& conn, const QString& sql) {
    auto c = conn.OpenCursor(sql);
    return c->Next() ? c->Int64(0) : -1;
}

class AdminInit : public test::EngineTest {};

}  // namespace

TEST(AdminCli, SchemaPrintsTheGeneratedDdlOfEachDialect) {
    for (const auto& [name, engine] :
         {std::pair{"mysql", db::Engine::MySQL}, std::pair{"sqlite", db::Engine::SQLite}}) {
        SCOPED_TRACE(name);
        const Outcome r = admin({"schema", "--dialect", name});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        QString expected;
        for (const QString& s : hostdb::SchemaDdl(engine)) expected += s + ";\n\n";
        EXPECT_EQ(r.out, expected);
        EXPECT_TRUE(r.err.isEmpty());
    }
}

TEST(AdminCli, UsageErrorsExitWithTwoAndSayWhy) {
    const QStringList cases[] = {
        {},
        {"frobnicate"},
        {"schema"},
        {"schema", "--dialect", "oracle"},
        {"schema", "--dialect", "mysql", "extra"},
        {"schema", "--nonsense"},
        {"init"},
        {"init", "--database", "sqlite::memory:", "--demo", "many"},
        {"init", "--database", "sqlite::memory:", "--demo", "-5"},
        {"init", "--database", "sqlite::memory:", "--seed", "x"},
        {"init", "--database", "postgres://u@h/db"},
        {"upgrade"},
        {"upgrade", "--database", "sqlite::memory:", "extra"},
    };
    test::ExpectUsageErrors(cases);
    const Outcome help = admin({"init", "--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_TRUE(help.out.contains("--demo"));
}

TEST(AdminCli, NeverShowsTheDatabasePassword) {
    // Nothing listens on port 1: the connection fails and the message names the database.
    const Outcome r = admin({"init", "--database", "mysql://staff:Tajna-Lozinka-77@127.0.0.1:1/kadrovi"});
    EXPECT_EQ(r.code, 1);
    EXPECT_FALSE(r.err.isEmpty());
    EXPECT_FALSE((r.out + r.err).contains("Tajna-Lozinka-77")) << r.err.toStdString();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("OVINTRA_DB_PASSWORD", "Tajna-Lozinka-78");
    const Outcome fromEnv = admin({"init", "--database", "mysql://staff@127.0.0.1:1/kadrovi"}, env);
    EXPECT_EQ(fromEnv.code, 1);
    EXPECT_FALSE((fromEnv.out + fromEnv.err).contains("Tajna-Lozinka-78")) << fromEnv.err.toStdString();
}

// verify-login and report only read: a missing file stays missing, an existing
// one keeps its journal mode and its bytes.
TEST(AdminCli, CommandsThatOnlyReadNeitherCreateNorChangeASqliteFile) {
    QTemporaryDir dir;
    const QString missing = dir.filePath("missing.db");
    const QString present = dir.filePath("present.db");
    {
        auto conn = db::TZConnection::FromUrl("sqlite:" + present);
        conn->Connect();
        hostdb::CreateSchema(*conn);
        conn->ExecSQL("PRAGMA journal_mode = DELETE");
    }
    const auto bytes = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray before = bytes(present);
    struct Case {
        QStringList args;
        QByteArray input;
    };
    for (const QString& path : {missing, present}) {
        const Case cases[] = {
            {{"verify-login", "--database", "sqlite:" + path, "--employee", "001"}, "x\n"},
            {{"report", "service", "--as-of", "2024-01-01", "--database", "sqlite:" + path}, {}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.args.join(' ').toStdString());
            const Outcome r = test::RunAdmin(c.args, c.input);
            if (path == missing) {
                EXPECT_EQ(r.code, 1);
                EXPECT_TRUE(r.err.contains("ne postoji")) << r.err.toStdString();
            } else {
                EXPECT_NE(r.code, -1);
            }
            EXPECT_FALSE(QFileInfo::exists(missing));
            EXPECT_FALSE(QFileInfo::exists(present + "-wal"));
            EXPECT_EQ(bytes(present), before);
        }
    }
    auto conn = db::TZConnection::FromUrl("sqlite:" + present);
    db::ConnectionSettings settings = conn->Settings();
    settings.readOnly = true;
    db::TZConnection reader(settings);
    reader.Connect();
    auto mode = reader.OpenCursor("PRAGMA journal_mode");
    ASSERT_TRUE(mode->Next());
    EXPECT_EQ(QString::fromUtf8(mode->Text(0).data(), mode->Text(0).size()), "delete");
    EXPECT_THROW(reader.ExecSQL("DELETE FROM employee"), db::DatabaseError);
}

TEST_P(AdminInit, CreatesFillsAndNeverDuplicates) {
    const Outcome first = admin({"init", "--database", url(), "--demo", "30", "--seed", "3"});
    ASSERT_EQ(first.code, 0) << first.err.toStdString();
    auto conn = NewConnection();
    EXPECT_TRUE(hostdb::IsHostSchema(*conn));
    EXPECT_EQ(count(*conn, "SELECT COUNT(*) FROM employee"), 30);

    const Outcome again = admin({"init", "--database", url()});
    EXPECT_EQ(again.code, 0) << again.err.toStdString();
    EXPECT_TRUE(again.out.contains("već ima")) << again.out.toStdString();

    const Outcome moreDemo = admin({"init", "--database", url(), "--demo", "30"});
    EXPECT_EQ(moreDemo.code, 1);
    EXPECT_TRUE(moreDemo.err.contains("odbijeno")) << moreDemo.err.toStdString();
    EXPECT_EQ(count(*conn, "SELECT COUNT(*) FROM employee"), 30);
    EXPECT_EQ(count(*conn, "SELECT COUNT(*) FROM schemainfo"), 1);
}

TEST_P(AdminInit, WithoutDemoCreatesTheSchemaWithItsReferenceDataOnly) {
    const Outcome r = admin({"init", "--database", url()});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    auto conn = NewConnection();
    EXPECT_EQ(count(*conn, "SELECT COUNT(*) FROM employee"), 0);
    EXPECT_EQ(count(*conn, "SELECT COUNT(*) FROM workingstate"), 5);
    EXPECT_GE(count(*conn, "SELECT COUNT(*) FROM zipcityframe"), 50);
    // On the server the account that made it (AdminInit.TheAccountThatMakesAServerDatabaseIsItsAdministrator).
    EXPECT_EQ(count(*conn, "SELECT COUNT(*) FROM hostuser"), engine() == db::Engine::MySQL ? 1 : 0);
}

// On a server the account that makes the database is its administrator in the
// user table too, before any other user has a role; on SQLite the console's first
// user is, as init does not know who will run it.
TEST_P(AdminInit, TheAccountThatMakesAServerDatabaseIsItsAdministrator) {
    const bool server = engine() == db::Engine::MySQL;
    const QString maker = db::ConnectionSettings::Parse(url()).user;
    auto roles = [&] {
        QStringList rows;
        auto conn = NewConnection();
        auto c = conn->OpenCursor(
            "SELECT u.login, r.name, u.active FROM hostuser AS u LEFT JOIN hostrole AS r ON r.roleid = u.roleid "
            "ORDER BY u.login");
        while (c->Next())
            rows << QString::fromUtf8(c->Text(0)) + "|" + (c->IsNull(1) ? QString() : QString::fromUtf8(c->Text(1))) +
                        "|" + QString::fromUtf8(c->Text(2));
        return rows;
    };
    const QString said = "Nalog " + maker + " koji je napravio bazu upisan je kao njen korisnik s ulogom Administrator";
    const Outcome first = admin({"init", "--database", url(), "--demo", "5"});
    ASSERT_EQ(first.code, 0) << first.err.toStdString();
    EXPECT_EQ(first.out.contains(said), server) << first.out.toStdString();
    // The demo data's operator is only the name on its stamps, with no role.
    const QStringList made =
        server ? QStringList{"operator||Y", maker + "|Administrator|Y"} : QStringList{"operator||Y"};
    EXPECT_EQ(roles(), made);
    const Outcome again = admin({"init", "--database", url()});
    ASSERT_EQ(again.code, 0) << again.err.toStdString();
    EXPECT_FALSE(again.out.contains(said)) << again.out.toStdString();
    EXPECT_TRUE(again.out.contains("ništa nije napravljeno")) << again.out.toStdString();
    EXPECT_EQ(roles(), made);
    if (!server) return;

    // A run that an earlier one cut off before it: the maker is written now,
    // while nobody holds a role.
    auto conn = NewConnection();
    conn->ExecSQL("DELETE FROM hostuser WHERE login = :login", {{"login", maker}});
    const Outcome completed = admin({"init", "--database", url()});
    ASSERT_EQ(completed.code, 0) << completed.err.toStdString();
    EXPECT_TRUE(completed.out.contains(said)) << completed.out.toStdString();
    EXPECT_FALSE(completed.out.contains("ništa nije napravljeno")) << completed.out.toStdString();
    EXPECT_EQ(roles(), made);
    // A database where a user holds a role was made before: an account running
    // init on it is not known to be its administrator and gets no role.
    conn->ExecSQL("DELETE FROM hostuser WHERE login = :login", {{"login", maker}});
    conn->ExecSQL(
        "INSERT INTO hostuser (login, firstname, active, roleid) "
        "SELECT 'ana', 'Ana', 'Y', roleid FROM hostrole WHERE name = 'Pregled'");
    const Outcome later = admin({"init", "--database", url()});
    ASSERT_EQ(later.code, 0) << later.err.toStdString();
    EXPECT_FALSE(later.out.contains(said)) << later.out.toStdString();
    EXPECT_EQ(roles(), (QStringList{"ana|Pregled|Y", "operator||Y"}));
}

TEST_P(AdminInit, RefusesAForeignDatabaseAndLeavesItUnchanged) {
    {
        auto conn = NewConnection();
        conn->ExecSQL("CREATE TABLE ledger (id INT, amount DOUBLE)");
        conn->ExecSQL("INSERT INTO ledger VALUES (1, 2.5)");
    }
    const Outcome r = admin({"init", "--database", url(), "--demo", "10"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("ledger")) << r.err.toStdString();
    auto conn = NewConnection();
    EXPECT_EQ(hostdb::UserTables(*conn), std::vector<QString>{"ledger"});
    EXPECT_EQ(count(*conn, "SELECT COUNT(*) FROM ledger"), 1);
}

TEST_P(AdminInit, ASecondRunCompletesTheReferenceDataAnInterruptedOneLeftOut) {
    {
        auto conn = NewConnection();
        hostdb::CreateSchema(*conn);  // cut off before the reference data
    }
    const Outcome r = admin({"init", "--database", url()});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("dopunjeno")) << r.out.toStdString();
    auto conn = NewConnection();
    EXPECT_EQ(count(*conn, "SELECT COUNT(*) FROM workingstate"), 5);
    EXPECT_GE(count(*conn, "SELECT COUNT(*) FROM zipcityframe"), 50);
    const Outcome again = admin({"init", "--database", url()});
    EXPECT_EQ(again.code, 0);
    EXPECT_TRUE(again.out.contains("ništa nije napravljeno")) << again.out.toStdString();
    EXPECT_EQ(count(*conn, "SELECT COUNT(*) FROM workingstate"), 5);
}

TEST_P(AdminInit, UpgradeBringsAnOlderDatabaseToThisVersionOnce) {
    {
        auto conn = NewConnection();
        test::CreateSchemaVersion1(*conn);
        test::InsertEmployee(*conn, QString("001"), QString("1"));
    }
    const Outcome init = admin({"init", "--database", url()});
    EXPECT_EQ(init.code, 1);
    EXPECT_TRUE(init.err.contains("ovintra-admin upgrade")) << init.err.toStdString();

    const Outcome r = admin({"upgrade", "--database", url()});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QString("sa verzije 1 na verziju %1").arg(hostdb::kSchemaVersion)))
        << r.out.toStdString();
    auto conn = NewConnection();
    EXPECT_TRUE(hostdb::IsHostSchema(*conn));
    EXPECT_EQ(count(*conn, "SELECT COUNT(*) FROM employee"), 1);

    const Outcome again = admin({"upgrade", "--database", url()});
    EXPECT_EQ(again.code, 0);
    EXPECT_TRUE(again.out.contains("ništa nije promenjeno")) << again.out.toStdString();
}

TEST_P(AdminInit, UpgradeRefusesDuplicatesANewerAndAForeignDatabase) {
    {
        auto conn = NewConnection();
        test::CreateSchemaVersion1(*conn);
        test::InsertEmployee(*conn, QString("001"), QString("1"), "Petrović");
        test::InsertEmployee(*conn, QString("001 "), QString("2"), "Jovanović");
    }
    const Outcome dup = admin({"upgrade", "--database", url()});
    EXPECT_EQ(dup.code, 1);
    EXPECT_TRUE(dup.err.contains("Petrović Ana (001)") && dup.err.contains("Jovanović Ana (001 )"))
        << dup.err.toStdString();
    auto conn = NewConnection();
    EXPECT_EQ(hostdb::HostSchemaVersion(*conn), 1);

    conn->ExecSQL(QString("UPDATE schemainfo SET version = %1").arg(hostdb::kSchemaVersion + 1));
    const Outcome newer = admin({"upgrade", "--database", url()});
    EXPECT_EQ(newer.code, 1);
    EXPECT_TRUE(newer.err.contains("noviji program")) << newer.err.toStdString();
    EXPECT_EQ(hostdb::HostSchemaVersion(*conn), hostdb::kSchemaVersion + 1);

    auto foreign = db::TZConnection::FromUrl(test::NewDatabaseUrl(engine()));
    foreign->Connect();
    foreign->ExecSQL("CREATE TABLE ledger (id INT)");
    const Outcome other = admin({"upgrade", "--database", foreign->Settings().DisplayUrl()});
    EXPECT_EQ(other.code, 1);
    EXPECT_TRUE(other.err.contains("nema šemu")) << other.err.toStdString();
}

OVINTRA_INSTANTIATE_ENGINES(AdminInit);
