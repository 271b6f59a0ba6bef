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

// The caller owns the connection and declares it before any TWindowPlacement, which gets only the
// raw pointer, so the connection is destroyed last.
std::unique_ptr<db::TZConnection> HostDatabase() {
    auto conn = db::TZConnection::FromUrl(test::NewHostDatabaseUrl());
    conn->Connect();
    return conn;
}

// The IDs 7 and 8 return below as the ends of the settings sections, "Console.Windows.7" and
// "Console.Windows.8".
const host::TUserDesc kAna{7, QStringLiteral("ana"), {}, {}};
const host::TUserDesc kPera{8, QStringLiteral("pera"), {}, {}};

// Makes a new dialog each time, so only stored settings can carry a geometry from one call to the
// next. Events run before the move, as a user moves a window already on screen. Without moveTo the
// result is the geometry the window opened with.
QRect ShowAndHide(const char* name, const QRect* moveTo = nullptr) {
    QDialog dialog;
    dialog.setObjectName(name);
    dialog.resize(300, 200);
    dialog.show();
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
        TWindowPlacement placement(conn.get(), kAna);
        // Nothing is stored under this name, so its size serves as the one an unplaced window
        // gets.
        fresh = ShowAndHide("THResourcesDetailForm");
        ShowAndHide("TGetEmployeeForm", &moved);
    }
    {
        // A new placement object has to find the geometry in the database, not in the memory of
        // the first.
        TWindowPlacement placement(conn.get(), kAna);
        EXPECT_EQ(ShowAndHide("TGetEmployeeForm").size(), moved.size());
        EXPECT_EQ(ShowAndHide("TGetEmployeeForm").topLeft(), moved.topLeft());
    }
    {
        // Another user has a placement of their own.
        TWindowPlacement placement(conn.get(), kPera);
        EXPECT_EQ(ShowAndHide("TGetEmployeeForm").size(), fresh.size());
    }
    // Each in the user's own settings, none in the shared options.
    EXPECT_FALSE(
        host::TDBIniFile::OfUser(conn.get(), "ana").ReadString("Console.Windows.7", "TGetEmployeeForm", {}).isEmpty());
    // Pera has an entry too, because showing and hiding the window above stored it.
    EXPECT_FALSE(
        host::TDBIniFile::OfUser(conn.get(), "pera").ReadString("Console.Windows.8", "TGetEmployeeForm", {}).isEmpty());
    EXPECT_TRUE(
        host::TDBIniFile::OfUser(conn.get(), "pera").ReadString("Console.Windows.7", "TGetEmployeeForm", {}).isEmpty());
    EXPECT_FALSE(host::TDBIniFile(conn.get()).ValueExists("Console.Windows.7", "TGetEmployeeForm"));
}

// The box has a name, so only its being a message box can keep it out; the plain dialog is kept
// out by its missing name.
TEST(WindowPlacement, BoxesAndUnnamedWindowsAreNotRemembered) {
    auto conn = HostDatabase();
    TWindowPlacement placement(conn.get(), kAna);
    QMessageBox box;
    box.setObjectName("SomeBox");
    box.show();
    box.hide();
    QDialog unnamed;
    unnamed.show();
    unnamed.hide();
    auto cursor = conn->OpenCursor("SELECT COUNT(*) FROM hostusersettings WHERE section = 'Console.Windows.7'");
    ASSERT_TRUE(cursor->Next());
    EXPECT_EQ(cursor->Int64(0), 0);
}

TEST(WindowPlacement, ASettingsStoreThatFailsLeavesTheWindowAlone) {
    auto conn = HostDatabase();
    TWindowPlacement placement(conn.get(), kAna);
    // Dropped once the placement exists, so showing and hiding the window both meet the missing
    // table.
    conn->ExecSQL("DROP TABLE hostusersettings");
    EXPECT_NO_THROW(ShowAndHide("TGetEmployeeForm"));
}

}  // namespace
