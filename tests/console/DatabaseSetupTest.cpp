#include "ConsoleTestSupport.h"

#include "../hostdb/SchemaVersion1.h"
#include "TestDatabase.h"
#include "console/DatabaseSetup.h"
#include "hostdb/HostSchema.h"
#include "hostdb/SchemaInstall.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

using namespace ovintra;
using namespace ovintra::console;
using namespace ovintra::console::test;

namespace {

std::int64_t Count(db::TZConnection& conn, const QString& table) {
    auto cursor = conn.OpenCursor("SELECT COUNT(*) FROM " + table);
    return cursor->Next() ? cursor->Int64(0) : -1;
}

}  // namespace

TEST(DatabaseSetup, ANewEmbeddedFileGetsTheSchemaAndDemoDataOnce) {
    const QString path = QDir(ScratchDir()).filePath("first-run/sub/ovintra.db");
    {
        auto conn = OpenConsoleDatabase({"sqlite:" + path, {}});
        EXPECT_TRUE(hostdb::IsHostSchema(*conn));
        EXPECT_EQ(Count(*conn, "employee"), 200);
        conn->ExecSQL("DELETE FROM employee WHERE employeeid = 1");
    }
    EXPECT_FALSE(QFileInfo::exists(path + ".part"));
    auto again = OpenConsoleDatabase({"sqlite:" + path, {}});
    EXPECT_EQ(Count(*again, "employee"), 199) << "a second start must not fill or recreate the database";
}

TEST(DatabaseSetup, ADatabaseWithForeignTablesIsRefusedAndLeftAsItIs) {
    const QString url = "sqlite:" + QDir(ScratchDir()).filePath("foreign.db");
    {
        auto conn = db::TZConnection::FromUrl(url);
        conn->Connect();
        conn->ExecSQL("CREATE TABLE ledger (id INTEGER PRIMARY KEY, amount DOUBLE)");
        conn->ExecSQL("INSERT INTO ledger (amount) VALUES (12.5)");
    }
    EXPECT_THROW(OpenConsoleDatabase({url, {}}), OvintraError);
    auto conn = db::TZConnection::FromUrl(url);
    conn->Connect();
    EXPECT_EQ(conn->TableNames(), std::vector<QString>{"ledger"});
    EXPECT_EQ(Count(*conn, "ledger"), 1);
}

TEST(DatabaseSetup, AMalformedUrlIsAClearError) {
    try {
        OpenConsoleDatabase({"mysql://user:secret@", {}});
        ADD_FAILURE() << "accepted a malformed URL";
    } catch (const OvintraError& error) {
        EXPECT_FALSE(error.message().contains("secret")) << error.message().toStdString();
    }
}

TEST(DatabaseSetup, AnOlderEmbeddedFileIsCopiedAsideThenUpgraded) {
    const QString path = QDir(ScratchDir()).filePath("older/ovintra.db");
    QDir().mkpath(QFileInfo(path).absolutePath());
    {
        auto conn = db::TZConnection::FromUrl("sqlite:" + path);
        conn->Connect();
        ovintra::test::CreateSchemaVersion1(*conn);
        ovintra::test::InsertEmployee(*conn, QString("001"), QString("1"));
    }
    {
        auto conn = OpenConsoleDatabase({"sqlite:" + path, {}});
        EXPECT_TRUE(hostdb::IsHostSchema(*conn));
        EXPECT_EQ(Count(*conn, "employee"), 1) << "no demo data into a database that has its own";
        EXPECT_EQ(Count(*conn, "workingstate"), 5);
    }
    const QString copy = path + ".v1.bak";
    ASSERT_TRUE(QFileInfo::exists(copy));
    auto old = db::TZConnection::FromUrl("sqlite:" + copy);
    old->Connect();
    EXPECT_EQ(hostdb::HostSchemaVersion(*old), 1);
    EXPECT_EQ(Count(*old, "employee"), 1);
}

TEST(DatabaseSetup, AnEmbeddedFileOfANewerProgramIsRefusedAndLeftAsItIs) {
    const QString path = QDir(ScratchDir()).filePath("newer.db");
    {
        auto conn = db::TZConnection::FromUrl("sqlite:" + path);
        conn->Connect();
        hostdb::CreateSchema(*conn);
        conn->ExecSQL(QString("UPDATE schemainfo SET version = %1").arg(hostdb::kSchemaVersion + 1));
    }
    try {
        OpenConsoleDatabase({"sqlite:" + path, {}});
        ADD_FAILURE() << "a newer database was opened";
    } catch (const OvintraError& e) {
        EXPECT_TRUE(e.message().contains("noviji program")) << e.message().toStdString();
    }
    auto conn = db::TZConnection::FromUrl("sqlite:" + path);
    conn->Connect();
    EXPECT_EQ(hostdb::HostSchemaVersion(*conn), hostdb::kSchemaVersion + 1);
    EXPECT_EQ(Count(*conn, "employee"), 0);
}

TEST(DatabaseSetup, AnEmbeddedFileCutOffAfterTheSchemaGetsItsReferenceData) {
    const QString path = QDir(ScratchDir()).filePath("half-made.db");
    {
        auto conn = db::TZConnection::FromUrl("sqlite:" + path);
        conn->Connect();
        hostdb::CreateSchema(*conn);
    }
    auto conn = OpenConsoleDatabase({"sqlite:" + path, {}});
    EXPECT_EQ(Count(*conn, "workingstate"), 5);
    EXPECT_GE(Count(*conn, "zipcityframe"), 50);
}

// A shared server moves to a new schema by the administrator's command only.
TEST(DatabaseSetup, AnOlderServerDatabaseIsRefusedWithTheCommandThatUpgradesIt) {
    OVINTRA_REQUIRE_ENGINE(db::Engine::MySQL);
    const QString url = ovintra::test::NewDatabaseUrl(db::Engine::MySQL);
    {
        auto conn = db::TZConnection::FromUrl(url);
        conn->Connect();
        ovintra::test::CreateSchemaVersion1(*conn);
    }
    try {
        OpenConsoleDatabase({url, {}});
        ADD_FAILURE() << "an older server database was opened";
    } catch (const OvintraError& e) {
        EXPECT_TRUE(e.message().contains("ovintra-admin upgrade --database " + url)) << e.message().toStdString();
    }
    auto conn = db::TZConnection::FromUrl(url);
    conn->Connect();
    EXPECT_EQ(hostdb::HostSchemaVersion(*conn), 1);
}
