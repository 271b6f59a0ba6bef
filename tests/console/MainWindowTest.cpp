#include "ConsoleTestSupport.h"

#include "console/MainWindow.h"
#include "host/HostTexts.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QTableView>
#include <QToolBar>

using namespace ovintra;
using namespace ovintra::console;
using namespace ovintra::console::test;

namespace {

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("USER", "ovt_window_user");
        ASSERT_TRUE(console->Loader().Load(CONSOLE_TEST_STANDIN, console.get())) << boxes.Texts().toStdString();
        window = std::make_unique<TMainWindow>(*console);
        window->resize(1000, 700);
        window->show();
        window->AddLoadedModules();
    }
    void TearDown() override {
        window->DetachModules();
        console->Shutdown();
        window.reset();
    }
    bool Contains(QWidget* container, QWidget* child) { return child && container->isAncestorOf(child); }

    MessageRecorder boxes;
    host::TIntfPtr<TConsole> console = NewConsole();
    std::unique_ptr<TMainWindow> window;
};

}  // namespace

TEST_F(MainWindowTest, ShowsTheModuleInItsAreasWithItsCommands) {
    EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Texts().toStdString();
    EXPECT_TRUE(window->windowTitle().contains("Probni modul"));
    EXPECT_EQ(window->findChild<QLabel*>("ModuleCaption")->text(), "Probni modul");
    EXPECT_EQ(window->findChild<QLabel*>("ModuleDescription")->text(), "Modul za proveru konzole");
    EXPECT_FALSE(window->findChild<QLabel*>("ModuleIcon")->pixmap().isNull());

    auto* viewerFrame = window->findChild<QWidget*>("StandinViewerFrame");
    auto* navigatorFrame = window->findChild<QWidget*>("StandinNavigatorFrame");
    EXPECT_TRUE(Contains(window->findChild<QStackedWidget*>("ViewerStack"), viewerFrame));
    EXPECT_TRUE(Contains(window->findChild<QDockWidget*>("SearchDock"), navigatorFrame));
    ASSERT_TRUE(viewerFrame && navigatorFrame);
    EXPECT_TRUE(viewerFrame->isVisible());
    EXPECT_TRUE(navigatorFrame->isVisible());

    // The viewer's Show made its grid the one the grid tools work on.
    EXPECT_EQ(console->GetActiveGrid(), viewerFrame->findChild<QTableView*>("DBG"));

    QStringList toolNames, menuNames;
    for (QAction* action : window->findChild<QToolBar*>("ModuleToolBar")->actions()) toolNames << action->objectName();
    for (QAction* action : window->findChild<QMenu*>("ActionsMenu")->actions()) menuNames << action->objectName();
    EXPECT_EQ(toolNames, QStringList({"AddActn", "EditActn"}));
    EXPECT_EQ(menuNames, toolNames);
    window->findChild<QToolBar*>("ModuleToolBar")->actions().front()->trigger();

    const QStringList log = *StandinLog();
    // Load (which logs the operator through the security module) comes before Show.
    EXPECT_EQ(log.mid(0, 4), QStringList({"Load", "user ovt_window_user", "Show", "ShowNavigator"}))
        << log.join(", ").toStdString();
    EXPECT_TRUE(log.contains("AddActn"));
}

TEST_F(MainWindowTest, RunModuleByNameBringsTheModuleAndReportsUnknownNames) {
    console->RunModule("Probni modul", {});
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(window->ActiveSnapin(), console->Loader().Modules().front()->snapin.get());

    console->RunModule("Nepostojeći", {});
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes().front().text, host::HostText(host::CMN_NO_MODULE, {"Nepostojeći"}));
}

TEST_F(MainWindowTest, DetachingHandsTheFramesBackAndClearsTheActiveGrid) {
    QPointer<QWidget> viewerFrame = window->findChild<QWidget*>("StandinViewerFrame");
    ASSERT_TRUE(viewerFrame);
    window->DetachModules();
    ASSERT_TRUE(viewerFrame) << "the window freed a frame that the module owns";
    EXPECT_EQ(viewerFrame->parent(), nullptr);
    EXPECT_EQ(console->GetActiveGrid(), nullptr);
    EXPECT_TRUE(StandinLog()->contains("Hide"));
    console->Shutdown();
    EXPECT_FALSE(viewerFrame) << "unloading the module frees its frames";
}
