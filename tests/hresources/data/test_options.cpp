// The options page and the module's options dialog on both engines: what they
// show, the spin edits' bounds, and what OK and Cancel write.

#include "ModuleTestSupport.h"
#include "host/TDBIniFile.h"
#include "host/UserRights.h"
#include "hresources/data/EmployeeAccess.h"
#include "hresources/data/HResourcesDMUnit.h"
#include "hresources/data/HResourcesOptionsTabUnit.h"
#include "hresources/data/HResourcesOptionsUnit.h"
#include "platform/widgets/TSpinEdit.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

using namespace ovintra;
using namespace ovintra::hresources;

namespace {

// Checks the options page and its dialog against the settings table. A page reads the stored
// values into its controls with OptionsToControls and checks and writes them back with
// ControlsToOptions; the dialog does the latter on OK. The page works through the global data
// module, so SetUp gives that module the test's connection and TearDown takes it away again.
// Stored reads the table directly, which shows what was written and also that nothing was.
class OptionsTest : public hrtest::ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        // A skip or a fatal failure in the base SetUp only leaves that function, so it has to be
        // checked here before the connection is used.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_NE(HResourcesDM, nullptr);
        HResourcesDM->SetZConnection(&Conn());
    }
    void TearDown() override {
        // The module outlives the test, so it must let go of the connection before the base class
        // tears down. The pointer is checked because SetUp may have stopped early.
        if (HResourcesDM) HResourcesDM->SetZConnection(nullptr);
        ModuleTest::TearDown();
    }
    // Every stored setting as "section/ident=value", in a fixed order.
    QStringList Stored() {
        QStringList rows;
        // The fixed order lets the tests compare the whole list with an expected one on either
        // engine.
        auto cursor = Conn().OpenCursor("SELECT section, ident, value FROM hostsettings ORDER BY section, ident");
        auto text = [&](int c) {
            const auto t = cursor->Text(c);
            return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
        };
        while (cursor->Next()) rows << text(0) + "/" + text(1) + "=" + text(2);
        return rows;
    }
};

TEST_P(OptionsTest, FreshDatabaseShowsTheDefaults) {
    THResourcesOptionsTabFrame frame;
    frame.OptionsToControls();
    EXPECT_FALSE(frame.CalculateWorkingYearsCB->isChecked());
    EXPECT_EQ(frame.SCDLLLE->text(), "");
    EXPECT_EQ(frame.SCMEMADDRSE->Value(), 0);
    EXPECT_EQ(frame.SCMEMSIZESE->Value(), 50);
    EXPECT_EQ(frame.CalculateWorkingYearsCB->text(), "Računaj godine staža");
    EXPECT_EQ(frame.Label1->text(), "Memorijska adresa:");
    EXPECT_EQ(frame.Label2->text(), "Veličina memorije(bajtova):");
    // The page is never shown here, so isVisible would be false in any case. isVisibleTo tells
    // whether the note would appear if the page were shown.
    EXPECT_FALSE(frame.SCDLLNoteL->isVisibleTo(&frame));
    EXPECT_FALSE(frame.SCMEMSIZENoteL->isVisibleTo(&frame));
    // Displaying the defaults must not store them.
    EXPECT_TRUE(Stored().isEmpty());
}

TEST_P(OptionsTest, StoredValuesOutsideTheRangesShowAtTheBoundsAndAreWrittenSo) {
    // The stored pair and the pair the page must show. The address is held between 0 and 1024 and
    // the size between 1 and 50, so 2000 and 0 become 1024 and 1, and -3 and 500 become 0 and 50.
    struct Case {
        int address, size;
        int shownAddress, shownSize;
    };
    // A card identifier is two characters a byte and must fit employeelogin.idstring (100): at most 50 bytes.
    for (const Case& c : {Case{2000, 0, 1024, 1}, Case{-3, 500, 0, 50}, Case{512, 51, 512, 50}, Case{7, 50, 7, 50}}) {
        SCOPED_TRACE(QString("%1 %2").arg(c.address).arg(c.size).toStdString());
        host::TDBIniFile ini(&Conn());
        ini.WriteInteger("SC", "MEM_ADDR", c.address);
        ini.WriteInteger("SC", "MEM_SIZE", c.size);
        THResourcesOptionsTabFrame frame;
        frame.OptionsToControls();
        EXPECT_EQ(frame.SCMEMADDRSE->Value(), c.shownAddress);
        // Only a size that was too large brings up the note; a size of 0 is raised to 1 without
        // one.
        EXPECT_EQ(frame.SCMEMSIZESE->Value(), c.shownSize);
        // A size cut to what fits says why.
        EXPECT_EQ(frame.SCMEMSIZENoteL->isVisibleTo(&frame), c.size > 50);
        if (c.size > 50) {
            EXPECT_TRUE(frame.SCMEMSIZENoteL->text().contains("Najviše 50 bajtova"));
        }
        // Writing back without touching a control replaces the stored values with the bounded
        // ones, for example 2000 with 1024.
        frame.ControlsToOptions();
        EXPECT_EQ(Setting("SC", "MEM_ADDR").toInt(), c.shownAddress);
        EXPECT_EQ(Setting("SC", "MEM_SIZE").toInt(), c.shownSize);
    }
}

TEST_P(OptionsTest, OKWritesAllFourAndCancelNothing) {
    host::TDBIniFile(&Conn()).WriteString("SC", "DLL", "/opt/card/libcard.so");
    // QPointer turns null when the form is deleted, which is how the test sees that the dialog
    // frees itself.
    QPointer<TOptionsForm> form = new TOptionsForm();
    EXPECT_EQ(form->windowTitle(), "Opcije");
    EXPECT_EQ(form->FOptionsTab->SCDLLLE->text(), "/opt/card/libcard.so");
    form->FOptionsTab->CalculateWorkingYearsCB->setChecked(true);
    form->FOptionsTab->SCDLLLE->setText("/elsewhere.so");
    form->FOptionsTab->SCMEMADDRSE->SetValue(7);
    form->show();
    QTest::keyClick(form, Qt::Key_Escape);
    // A deletion requested with deleteLater waits for the event loop. None is running here, so the
    // pending deletions are carried out by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());  // it frees itself
    // The three edits made before Escape left no trace; only the row stored at the start remains.
    EXPECT_EQ(Stored(), QStringList{"SC/DLL=/opt/card/libcard.so"});

    form = new TOptionsForm();
    form->FOptionsTab->SCMEMSIZESE->findChild<QLineEdit*>()->setText("abc");  // not a number: the lower bound
    form->OKButton->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
    // Unchanged values are written too; GetWindow and ForceCalculationWithPreviousWork never.
    EXPECT_EQ(Stored(), (QStringList{"HResources/CalculateWorkingYears=0", "SC/DLL=/opt/card/libcard.so",
                                     "SC/MEM_ADDR=0", "SC/MEM_SIZE=1"}));
}

TEST_P(OptionsTest, ATypedSizeBeyondWhatACardIdentifierCanHoldIsCutAndTheNoteSaysWhy) {
    THResourcesOptionsTabFrame frame;
    frame.OptionsToControls();
    // The limit comes from the 100 characters of the login column: at two characters a byte, 50
    // bytes fill it exactly.
    EXPECT_EQ(frame.SCMEMSIZESE->MaxValue(), 50);
    EXPECT_TRUE(frame.SCMEMSIZESE->toolTip().contains("100 znakova"));
    QLineEdit* typed = frame.SCMEMSIZESE->findChild<QLineEdit*>();
    // Selecting the old number makes the typed digits replace it instead of being added to it.
    typed->selectAll();
    QTest::keyClicks(typed, "80");
    // The note names the 80 that was typed, while the value written further down is the 50 that
    // fits.
    EXPECT_TRUE(frame.SCMEMSIZENoteL->isVisibleTo(&frame));
    EXPECT_TRUE(frame.SCMEMSIZENoteL->text().contains("80")) << frame.SCMEMSIZENoteL->text().toStdString();
    frame.ControlsToOptions();
    EXPECT_EQ(Setting("SC", "MEM_SIZE").toInt(), 50);
    typed->selectAll();
    QTest::keyClicks(typed, "12");
    EXPECT_FALSE(frame.SCMEMSIZENoteL->isVisibleTo(&frame));
}

TEST_P(OptionsTest, ALibraryPathThatIsNotAbsoluteIsFlaggedWhileTypedAndRefusedOnConfirmation) {
    // A path starting with a tilde counts as relative too, since it is the shell that expands it.
    for (const char* path : {"libcard.so", "./libcard.so", "lib/libcard.so", "~/libcard.so", "../card.so"}) {
        SCOPED_TRACE(path);
        THResourcesOptionsTabFrame frame;
        frame.OptionsToControls();
        QTest::keyClicks(frame.SCDLLLE, path);
        EXPECT_TRUE(frame.SCDLLNoteL->isVisibleTo(&frame));
        EXPECT_TRUE(frame.SCDLLNoteL->text().contains(path));
        // The exception is caught by hand because its message has to be checked: it must name the
        // path that was entered.
        try {
            frame.ControlsToOptions();
            ADD_FAILURE() << "a relative path was stored";
        } catch (const db::ValidationError& error) {
            EXPECT_TRUE(error.message().contains(path)) << error.message().toStdString();
            EXPECT_TRUE(error.message().contains("punom putanjom")) << error.message().toStdString();
        }
        EXPECT_TRUE(Stored().isEmpty()) << "nothing is written, not even the other three";
    }
    for (const char* path : {"/opt/card/libcard.so", ""}) {
        SCOPED_TRACE(path);
        THResourcesOptionsTabFrame frame;
        frame.OptionsToControls();
        frame.SCDLLLE->setText(path);
        EXPECT_FALSE(frame.SCDLLNoteL->isVisibleTo(&frame));
        frame.ControlsToOptions();
        EXPECT_EQ(Setting("SC", "DLL").toString(), path);
    }
}

TEST_P(OptionsTest, OKWithARelativeLibraryPathKeepsTheDialogOpenWithTheErrorShown) {
    QPointer<TOptionsForm> form = new TOptionsForm();
    form->FOptionsTab->SCDLLLE->setText("libcard.so");
    form->show();
    form->OKButton->click();
    // If the dialog had asked to be deleted, this call would do it, so a pointer that is still set
    // proves that it stayed open.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The lines below use the form, so the test must stop here if it is gone.
    ASSERT_FALSE(form.isNull()) << "the dialog closed";
    EXPECT_TRUE(form->isVisible());
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].type, host::TMsgDlgType::Error);
    EXPECT_TRUE(Boxes[0].text.contains("libcard.so"));
    EXPECT_TRUE(Stored().isEmpty());
    // The dialog was not closed and so has not freed itself; the test has to delete it.
    delete form.data();
}

TEST_P(OptionsTest, AValueTheStoreRefusesWritesNone) {
    THResourcesOptionsTabFrame frame;
    frame.OptionsToControls();
    frame.CalculateWorkingYearsCB->setChecked(true);
    frame.SCDLLLE->setText(QString(host::TDBIniFile::ValueWidth + 1, 'x'));
    EXPECT_THROW(frame.ControlsToOptions(), db::ValidationError);
    EXPECT_TRUE(Stored().isEmpty());
}

TEST_P(OptionsTest, WithoutAConnectionThePageShowsDefaultsAndRefusesToWrite) {
    HResourcesDM->SetZConnection(nullptr);
    THResourcesOptionsTabFrame frame;
    frame.OptionsToControls();
    EXPECT_EQ(frame.SCMEMSIZESE->Value(), 50);
    // Reading falls back to the defaults without a connection, but writing raises an error, so the
    // user's changes are not lost silently.
    EXPECT_THROW(frame.ControlsToOptions(), db::DatabaseError);
}

// The options are every console's: only a user with the right to the options
// and users changes them. Others see them read only, told why, and OK writes nothing.
TEST_P(OptionsTest, WithoutTheOptionsRightThePageIsReadOnlyAndWritesNothing) {
    host::TDBIniFile(&Conn()).WriteString("SC", "DLL", "/usr/lib/ovintra/libcardmem.so");
    const QStringList before = Stored();
    // Access rights belong to the shared module, so full access is given back however the test
    // ends.
    const auto restore = qScopeGuard([] { HResourcesDM->SetAccess(TEmployeeAccess::Everything()); });
    // The clerk has all these rights but not kAdmin, so the difference between the two runs
    // depends on that one right.
    const QStringList clerk{host::rights::kEmployeesView, host::rights::kEmployeesEdit, host::rights::kProtectedView,
                            host::rights::kProtectedEdit, host::rights::kIdentityEdit,  host::rights::kHistoryView};
    // The clerk goes first, because the administrator's run changes the table and the comparison
    // with the earlier rows would then fail.
    for (const bool admin : {false, true}) {
        SCOPED_TRACE(admin ? "administrator" : "clerk");
        // The rights are set before the page is created, so the page is built with them in force.
        HResourcesDM->SetAccess(TEmployeeAccess::FromRights(admin ? clerk + QStringList{host::rights::kAdmin} : clerk));
        THResourcesOptionsTabFrame frame;
        frame.OptionsToControls();
        EXPECT_EQ(frame.SCDLLLE->text(), "/usr/lib/ovintra/libcardmem.so") << "shown either way";
        EXPECT_EQ(frame.Writable(), admin);
        const QString why = host::NoRightText(host::rights::kAdmin);
        for (QWidget* control : std::initializer_list<QWidget*>{frame.CalculateWorkingYearsCB, frame.SCDLLLE,
                                                                frame.SCMEMADDRSE, frame.SCMEMSIZESE}) {
            EXPECT_EQ(control->isEnabled(), admin) << control->objectName().toStdString();
            EXPECT_EQ(control->toolTip().contains(why), !admin) << control->objectName().toStdString();
        }
        // Setting a control from code works even when it is disabled. The clerk's page therefore
        // does hold changed values, and ControlsToOptions itself must leave them unwritten.
        frame.SCDLLLE->setText("/tmp/libother.so");
        frame.CalculateWorkingYearsCB->setChecked(true);
        frame.ControlsToOptions();
        if (admin)
            EXPECT_EQ(host::TDBIniFile(&Conn()).ReadString("SC", "DLL", ""), "/tmp/libother.so");
        else
            EXPECT_EQ(Stored(), before);
    }
}

// The option tests above run once for each engine supplied here.
OVINTRA_INSTANTIATE_ENGINES(OptionsTest);

}  // namespace
