// The detail form by keyboard on the real form: where the cursor starts, Tab past
// read-only entries, Ctrl+PgDn/Ctrl+PgUp and Alt shortcuts between pages, and what
// a locked entry says of how to unlock it.

#include "DetailFormFixture.h"
#include "host/Mnemonics.h"
#include "hresources/detail/DetailFormEntries.h"
#include "platform/widgets/TDBComboBox.h"
#include "platform/widgets/TDBEdit.h"

#include <gmock/gmock.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <set>

using namespace ovintra;
using namespace ovintra::hresources;
using testing::HasSubstr;

namespace {

class DetailKeyboard : public hrtest::DetailFormTest {
protected:
    // Shown and active, as a clerk has it: shortcuts work only in the active window.
    void ShowActive() {
        ShowForm();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.data()));
    }
    static std::string Name(const QWidget* w) { return w ? w->objectName().toStdString() : "nothing"; }
    QWidget* Focused() const { return QApplication::focusWidget(); }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(Focused() ? Focused() : form.data(), static_cast<Qt::Key>(key), modifiers);
    }
};

TEST_P(DetailKeyboard, TheCursorStartsInTheFirstEntryThatTakesInput) {
    AppendEmployee();
    ShowActive();
    EXPECT_EQ(Focused(), form->LastnameDBE) << Name(Focused());
    CloseForm();

    // Every group of a stored employee is locked: its entries are passed by, and
    // the first thing that takes input is the button that unlocks the first group.
    OpenEmployee(AddEmployee("001"));
    Answer = host::TModalResult::No;
    ShowActive();
    EXPECT_EQ(Focused(), form->NameDetailChangeDateButton) << Name(Focused());
}

TEST_P(DetailKeyboard, TabAndShiftTabPassReadOnlyEntriesBy) {
    OpenEmployee(AddEmployee("001"));
    ShowActive();
    std::vector<std::string> forward;
    QWidget* start = Focused();
    for (int i = 0; i < 12 && (i == 0 || Focused() != start); ++i) {
        forward.push_back(Name(Focused()));
        Key(Qt::Key_Tab);
    }
    // The locked entries between the stamp buttons are passed by; Apply is disabled
    // while nothing changed; the buttons below and the page bar close the round.
    ASSERT_GE(forward.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(forward.begin(), forward.begin() + 4),
              (std::vector<std::string>{"NameDetailChangeDateButton", "ContactDetailChangeDateButton",
                                        "BankDetailChangeDateButton", forward[3]}));
    EXPECT_TRUE(form->BottomPanel->isAncestorOf(form->findChild<QWidget*>(QString::fromStdString(forward[3]))))
        << forward[3];
    EXPECT_EQ(std::vector<std::string>(forward.end() - 3, forward.end()),
              (std::vector<std::string>{"OKButton", "CancelButton", "qt_tabwidget_tabbar"}));
    Key(Qt::Key_Backtab);
    EXPECT_EQ(Name(Focused()), "qt_tabwidget_tabbar");
    Key(Qt::Key_Backtab);
    EXPECT_EQ(Name(Focused()), "CancelButton");

    // Unlocked by its button, the group's entries take the cursor again.
    form->NameDetailChangeDateButton->setFocus();
    Key(Qt::Key_Space);
    ASSERT_TRUE(form->NameDetailsUnlocked());
    Key(Qt::Key_Tab);
    EXPECT_EQ(Name(Focused()), "ContactDetailChangeDateButton") << "the stamp's date and user stay read-only";
    Key(Qt::Key_Backtab);
    Key(Qt::Key_Backtab);
    EXPECT_EQ(Name(Focused()), "ActiveDBCB");
}

TEST_P(DetailKeyboard, CtrlPageDownAndUpTurnThePagesAndTheCursorFollows) {
    AppendEmployee();
    ShowActive();
    const int pages = form->PageControl->count();
    ASSERT_GE(pages, 4);
    // Round the pages forward and back again; the cursor moves onto each page shown.
    for (int step = 1; step <= 2 * pages; ++step) {
        const bool forward = step <= pages;
        Key(forward ? Qt::Key_PageDown : Qt::Key_PageUp, Qt::ControlModifier);
        const int expected = forward ? step % pages : (pages - (step - pages)) % pages;
        ASSERT_EQ(form->PageControl->currentIndex(), expected) << step;
        QWidget* page = form->PageControl->currentWidget();
        EXPECT_TRUE(page->isAncestorOf(Focused())) << Name(page) << ": " << Name(Focused());
        if (page == form->JobTS) {
            EXPECT_EQ(Focused(), form->ContractTypeDBCB) << Name(Focused());
        }
        if (page == form->GeneralTS) {
            EXPECT_EQ(Focused(), form->LastnameDBE) << Name(Focused());
        }
        if (page == form->ImageTS) {
            EXPECT_EQ(Focused(), form->LoadButton) << Name(Focused());
        }
    }
    // With the cursor in a text entry too.
    form->PageControl->setCurrentWidget(form->JobTS);
    form->DBEdit33->setFocus();
    Key(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(form->PageControl->currentWidget(), form->GeneralTS);
}

TEST_P(DetailKeyboard, EveryPageHasItsOwnAltShortcut) {
    AppendEmployee();
    ShowActive();
    QSet<QChar> taken = host::MnemonicsOfWindow(form.data());
    const QSet<QChar> buttons = taken;
    for (int i = 0; i < form->PageControl->count(); ++i) {
        const QString caption = form->PageControl->tabText(i);
        const QChar letter = host::MnemonicOf(caption);
        SCOPED_TRACE(caption.toStdString());
        ASSERT_FALSE(letter.isNull());
        EXPECT_FALSE(taken.contains(letter)) << "taken by a button, a label or a page before it";
        taken.insert(letter);
        // The letter reaches the page from anywhere in the form.
        form->OKButton->setFocus();
        QTest::sendKeyEvent(QTest::Click, form->OKButton, static_cast<Qt::Key>(letter.toUpper().unicode()),
                            QString(letter), Qt::AltModifier);
        EXPECT_EQ(form->PageControl->currentIndex(), i);
    }
    EXPECT_EQ(host::WithoutMnemonic(form->PageControl->tabText(1)), "Detalji posla") << "the caption reads as before";
}

TEST_P(DetailKeyboard, ALockedEntrySaysWhichButtonUnlocksIt) {
    OpenEmployee(AddEmployee("001"));
    ShowActive();
    struct Case {
        QWidget* entry;
        const char* says;
    };
    const Case cases[] = {
        {form->LastnameDBE, "Zaključano: Lične podatke otključava dugme „Promeni“ pored datuma promene."},
        {form->SexDBCB, "Zaključano: Lične podatke otključava dugme „Promeni“ pored datuma promene."},
        {form->BirthDateButton, "Zaključano: Lične podatke otključava dugme „Promeni“ pored datuma promene."},
        {form->PhoneDBE, "Zaključano: Kontakt podatke otključava dugme „Promeni“ pored datuma promene."},
        {form->BankAccountDBE, "Zaključano: Bankovne podatke otključava dugme „Promeni“ pored datuma promene."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.entry));
        EXPECT_EQ(c.entry->toolTip().toStdString(), c.says);
        EXPECT_EQ(c.entry->statusTip().toStdString(), c.says);
    }
    EXPECT_THAT(form->BankDetailChangeDateButton->toolTip().toStdString(), HasSubstr("Otključava bankovne podatke"));

    // The status line tells it when the entry has the cursor (a click puts it in a read-only entry).
    QTest::mouseClick(form->PhoneDBE, Qt::LeftButton);
    EXPECT_EQ(form->StatusLabel->text().toStdString(), cases[3].says);

    // Unlocked, an entry says nothing of locks; the other groups still do.
    form->ContactDetailChangeDateButton->click();
    EXPECT_TRUE(form->PhoneDBE->toolTip().isEmpty());
    EXPECT_TRUE(form->PhoneDBE->statusTip().isEmpty());
    EXPECT_FALSE(form->LastnameDBE->toolTip().isEmpty());
    form->PhoneDBE->setFocus();
    EXPECT_TRUE(form->StatusLabel->text().isEmpty());
}

OVINTRA_INSTANTIATE_ENGINES(DetailKeyboard);

}  // namespace
