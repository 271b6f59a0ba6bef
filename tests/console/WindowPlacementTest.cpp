// Each user's windows come back where that user left them; message boxes and
// windows without a name are left alone, and other users keep their own.

#include "ConsoleTestSupport.h"

#include "console/WindowPlacement.h"
#include "host/TDBIniFile.h"
#include "platform/db/TZConnection.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMessageBox>

using namespace ovintra;
using namespace ovintra::console;

namespace {

// The caller owns the connection and must keep it alive while any TWindowPlacement built on its
// raw pointer still exists.
std::unique_ptr<db::TZConnection> HostDatabase() {
    auto conn = db::TZConnection::FromUrl(test::NewHostDatabaseUrl());
    conn->Connect();
    return conn;
}

// Returns the geometry the dialog had while visible, read before hide(). Every dialog starts at
// 300 by 200, so a different size in the result comes from moveTo or from a stored placement.
QRect ShowAndHide(const char* name, const QRect* moveTo = nullptr) {
    QDialog dialog;
    dialog.setObjectName(name);
    dialog.resize(300, 200);
    dialog.show();
    // Pending events run before the move, so a geometry applied on showing is already in place and
    // moveTo has the last word.
    QApplication::processEvents();
    if (moveTo) dialog.setGeometry(*moveTo);
    const QRect seen = dialog.geometry();
    dialog.hide();
    return seen;
}

TEST(WindowPlacement, AWindowOpensWhereItsUserLeftIt) {
    auto conn = HostDatabase();
    const QRect moved(120, 90, 640, 480);
    QRect fresh;
    {
        // Each placement ends with its block, so the next one for user 7 has to read the position
        // back from the database.
        TWindowPlacement placement(conn.get(), 7);
        fresh = ShowAndHide("THResourcesDetailForm");
        ShowAndHide("TGetEmployeeForm", &moved);
    }
    {
        TWindowPlacement placement(conn.get(), 7);
        EXPECT_EQ(ShowAndHide("TGetEmployeeForm").size(), moved.size());
        EXPECT_EQ(ShowAndHide("TGetEmployeeForm").topLeft(), moved.topLeft());
    }
    {
        // Another user has a placement of their own.
        TWindowPlacement placement(conn.get(), 8);
        // User 8 has nothing stored yet, so the size must match that of a window opened for the
        // first time, not 640 by 480.
        EXPECT_EQ(ShowAndHide("TGetEmployeeForm").size(), fresh.size());
    }
    const host::TDBIniFile ini(conn.get());
    // The user number is part of the section name. User 8 has an entry too, although that window
    // was only shown and hidden.
    EXPECT_FALSE(ini.ReadString("Console.Windows.7", "TGetEmployeeForm", {}).isEmpty());
    EXPECT_FALSE(ini.ReadString("Console.Windows.8", "TGetEmployeeForm", {}).isEmpty());
}

TEST(WindowPlacement, BoxesAndUnnamedWindowsAreNotRemembered) {
    auto conn = HostDatabase();
    TWindowPlacement placement(conn.get(), 7);
    QMessageBox box;
    box.setObjectName("SomeBox");
    box.show();
    box.hide();
    QDialog unnamed;
    unnamed.show();
    unnamed.hide();
    // Counting the whole section catches an entry written under whatever name, for the box as well
    // as for the unnamed dialog.
    auto cursor = conn->OpenCursor("SELECT COUNT(*) FROM hostsettings WHERE section = 'Console.Windows.7'");
    ASSERT_TRUE(cursor->next());
    EXPECT_EQ(cursor->int64(0), 0);
}

TEST(WindowPlacement, ASettingsStoreThatFailsLeavesTheWindowAlone) {
    auto conn = HostDatabase();
    TWindowPlacement placement(conn.get(), 7);
    // The table goes away after the placement is built, so the failure happens while the window is
    // shown and hidden.
    conn->ExecSQL("DROP TABLE hostsettings");
    EXPECT_NO_THROW(ShowAndHide("TGetEmployeeForm"));
}

}  // namespace
