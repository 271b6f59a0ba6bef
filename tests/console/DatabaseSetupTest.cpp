#include "ConsoleTestSupport.h"

#include "console/DatabaseSetup.h"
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
    return cursor->next() ? cursor->int64(0) : -1;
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
        auto conn = db::TZConnection::fromUrl(url);
        conn->Connect();
        conn->ExecSQL("CREATE TABLE ledger (id INTEGER PRIMARY KEY, amount DOUBLE)");
        conn->ExecSQL("INSERT INTO ledger (amount) VALUES (12.5)");
    }
    EXPECT_THROW(OpenConsoleDatabase({url, {}}), db::OvintraError);
    auto conn = db::TZConnection::fromUrl(url);
    conn->Connect();
    EXPECT_EQ(conn->TableNames(), std::vector<QString>{"ledger"});
    EXPECT_EQ(Count(*conn, "ledger"), 1);
}

TEST(DatabaseSetup, AMalformedUrlIsAClearError) {
    try {
        OpenConsoleDatabase({"mysql://user:secret@", {}});
        ADD_FAILURE() << "accepted a malformed URL";
    } catch (const db::OvintraError& error) {
        EXPECT_FALSE(error.message().contains("secret")) << error.message().toStdString();
    }
}
