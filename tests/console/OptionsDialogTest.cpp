#include "ConsoleTestSupport.h"

#include "console/OptionsDialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QTabWidget>

using namespace ovintra;
using namespace ovintra::console;
using namespace ovintra::console::test;

namespace {

class OptionsDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(console->Loader().Load(CONSOLE_TEST_STANDIN, console.get()));
        // The log is a static list inside the module and the tests compare it whole, so entries
        // made before this point have to go.
        StandinLog()->clear();
        dialog = std::make_unique<TOptionsDialog>(
            std::vector<host::TIntfPtr<host::IOptionsTab>>{console->FindModuleAs<host::IOptionsTab>()});
        dialog->show();
    }
    void TearDown() override {
        // The dialog was given an interface pointer from the module, so it is destroyed before the
        // console shuts down.
        dialog.reset();
        console->Shutdown();
    }
    void Click(const char* button) { dialog->findChild<QPushButton*>(button)->click(); }
    QStringList Log() const { return *StandinLog(); }

    MessageRecorder boxes;
    host::TIntfPtr<TConsole> console = NewConsole();
    std::unique_ptr<TOptionsDialog> dialog;
};

}  // namespace

TEST_F(OptionsDialogTest, ShowsOneTabPerModuleAndStoresItOnOk) {
    QTabWidget* pages = dialog->PageControl();
    ASSERT_EQ(pages->count(), 1);
    EXPECT_EQ(pages->tabText(0), "Probni");
    EXPECT_EQ(pages->widget(0)->objectName(), "StandinOptionsFrame");
    EXPECT_EQ(Log(), QStringList({"CreateFrame"}));

    Click("OKButton");
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(dialog->isVisible());
    // The frame is handed back out of the dialog before the module frees it.
    EXPECT_EQ(Log(), QStringList({"CreateFrame", "CheckValues", "Update", "DestroyFrame parent=none"}));
    EXPECT_EQ(pages->count(), 0);
}

TEST_F(OptionsDialogTest, CancelDestroysTheFrameWithoutStoring) {
    Click("CancelButton");
    EXPECT_EQ(Log(), QStringList({"CreateFrame", "DestroyFrame parent=none"}));
}

TEST_F(OptionsDialogTest, RefusedValuesKeepTheDialogOpenAndStoreNothing) {
    dialog->findChild<QCheckBox*>("RefuseCB")->setChecked(true);
    Click("OKButton");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(Log(), QStringList({"CreateFrame", "CheckValues"}));
    EXPECT_TRUE(dialog->findChild<QCheckBox*>("RefuseCB")->isChecked()) << "the entered values are kept";
    dialog->close();
    EXPECT_EQ(Log(), QStringList({"CreateFrame", "CheckValues", "DestroyFrame parent=none"}));
}
