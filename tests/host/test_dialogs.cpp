// Message boxes, the clock, the date picker and the open dialog through their
// hooks, and the real boxes and picker driven as a user would.

#include "host/Clock.h"
#include "host/FileDialogs.h"
#include "host/GetDate.h"
#include "host/Hooks.h"
#include "host/HostTexts.h"
#include "host/MessageBoxes.h"

#include "ModalAnswer.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <vector>

using namespace ovintra::host;

namespace {

using ovintra::test::WhenModal;

// Swaps the message boxes, the clock, the date picker and the open dialog for hooks to see what
// callers send and get back, then lets real dialogs run. A TScopedHook holds its replacement for
// one C++ scope, so its lifetime decides which answer the code under test sees. For a real dialog,
// WhenModal is called first, because the call that opens the dialog blocks until it closes; the
// lambda then acts as the user from inside. What the lambda captured is checked once that call has
// returned.
TEST(MessageBoxTest, EveryKindGoesThroughTheHook) {
    std::vector<TMessageBoxRequest> seen;
    // The hook captures this by reference, so assigning it between calls changes the next answer
    // without installing another hook.
    TModalResult reply = TModalResult::Yes;
    TScopedHook<TMessageBoxHook> hook(SetMessageBoxHook, [&](const TMessageBoxRequest& r) {
        seen.push_back(r);
        return reply;
    });
    ShowWarning("w");
    ShowError("e");
    ShowInformation("i");
    EXPECT_TRUE(Confirm("c"));
    reply = TModalResult::No;
    EXPECT_FALSE(Confirm("c"));
    reply = TModalResult::Cancel;
    EXPECT_EQ(AskSaveChanges(), TModalResult::Cancel);

    // Three notices, two Confirm calls and one AskSaveChanges make six requests. The test has to
    // stop here on a mismatch, since the indexes up to 5 below would read past a shorter vector.
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen[0].type, TMsgDlgType::Warning);
    EXPECT_EQ(seen[1].type, TMsgDlgType::Error);
    EXPECT_EQ(seen[2].type, TMsgDlgType::Information);
    for (int i : {0, 1, 2}) EXPECT_EQ(seen[i].buttons, TMsgDlgButtons::OK);
    EXPECT_EQ(seen[1].text, "e");
    EXPECT_EQ(seen[3].type, TMsgDlgType::Confirmation);
    EXPECT_EQ(seen[3].buttons, TMsgDlgButtons::YesNo);
    EXPECT_EQ(seen[5].buttons, TMsgDlgButtons::YesNoCancel);
    EXPECT_EQ(seen[5].text, HostText(CMN_SAVE_CHANGES_PROMT));
}

TEST(MessageBoxTest, TheScopedHookRestoresThePreviousOne) {
    int outer = 0, inner = 0;
    TScopedHook<TMessageBoxHook> first(SetMessageBoxHook, [&](const TMessageBoxRequest&) {
        ++outer;
        return TModalResult::OK;
    });
    {
        TScopedHook<TMessageBoxHook> second(SetMessageBoxHook, [&](const TMessageBoxRequest&) {
            ++inner;
            return TModalResult::OK;
        });
        ShowInformation("x");
    }
    ShowInformation("y");
    // "x" reaches the inner hook and "y" the outer one, so each counts one. If the inner hook also
    // passed its request on, outer would be 2.
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(outer, 1);
}

TEST(MessageBoxTest, TheRealBoxAnswersWithTheButtonChosen) {
    struct Case {
        TMsgDlgButtons buttons;
        QMessageBox::StandardButton click;  // NoButton: closed without a button
        TModalResult expected;
        QMessageBox::Icon icon;
    };
    // A box closed without a button gives No when it offers Yes and No, Cancel when it offers all
    // three, and OK when that is its one button.
    const Case cases[] = {
        {TMsgDlgButtons::YesNo, QMessageBox::Yes, TModalResult::Yes, QMessageBox::Question},
        {TMsgDlgButtons::YesNo, QMessageBox::NoButton, TModalResult::No, QMessageBox::Question},
        {TMsgDlgButtons::YesNoCancel, QMessageBox::No, TModalResult::No, QMessageBox::Question},
        {TMsgDlgButtons::YesNoCancel, QMessageBox::NoButton, TModalResult::Cancel, QMessageBox::Question},
        {TMsgDlgButtons::OK, QMessageBox::NoButton, TModalResult::OK, QMessageBox::Question},
    };
    for (const auto& c : cases) {
        QString text, yesText;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // The box is gone once MessageDlg returns, so its text and icon are copied out here by
        // reference; the case itself is captured by value.
        WhenModal([&, c](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            text = box->text();
            icon = box->icon();
            if (auto* yes = box->button(QMessageBox::Yes)) yesText = yes->text();
            if (c.click == QMessageBox::NoButton) {
                box->reject();
            } else {
                box->button(c.click)->click();
            }
        });
        EXPECT_EQ(MessageDlg("Pitanje?", TMsgDlgType::Confirmation, c.buttons), c.expected);
        EXPECT_EQ(text, "Pitanje?");
        EXPECT_EQ(icon, c.icon);
        // An OK box has no Yes button, so yesText stays empty for that case.
        if (c.buttons != TMsgDlgButtons::OK) {
            EXPECT_EQ(yesText, "Da");
        }
    }
}

TEST(MessageBoxTest, EnterAnswersTheDefaultButton) {
    // A question whose Yes cannot be undone makes No the default; a stray Enter keeps the data.
    struct Case {
        std::optional<TModalResult> defaultButton;
        TModalResult expected;
    };
    // Running both defaults shows that Enter follows the argument: a box that ignored it would
    // fail one of the two cases.
    for (const Case& c : {Case{TModalResult::No, TModalResult::No}, Case{TModalResult::Yes, TModalResult::Yes}}) {
        WhenModal([](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            QTest::keyClick(box, Qt::Key_Return);
        });
        // Confirm returns a bool, so the expected result is reduced to whether it is Yes: No gives
        // false, Yes gives true.
        EXPECT_EQ(Confirm("Obrisati?", c.defaultButton), c.expected == TModalResult::Yes);
    }
}

TEST(ClockTest, AFixedClockDecidesNowAndToday) {
    // A leap day thirty seconds before midnight: Date has to give 29 February, with no rounding to
    // 1 March.
    const QDateTime fixed(QDate(2024, 2, 29), QTime(23, 59, 30));
    {
        TScopedHook<TClockHook> clock(SetClockHook, [&] { return fixed; });
        EXPECT_EQ(Now(), fixed);
        EXPECT_EQ(Date(), QDate(2024, 2, 29));
    }
    // Five seconds allow for a slow run. A hook still in place would give the fixed 2024 time and
    // miss by far more.
    EXPECT_LE(qAbs(Now().secsTo(QDateTime::currentDateTime())), 5) << "the real clock is back";
}

TEST(GetDateTest, TheHookAnswersThePicker) {
    QDate asked;
    TScopedHook<TGetDateHook> hook(SetGetDateHook, [&](QDate& d) {
        // The same parameter brings the start date in and takes the choice out, so it is copied
        // before it is overwritten.
        asked = d;
        d = QDate(2020, 1, 2);
        return true;
    });
    QDate date(2019, 5, 6);
    EXPECT_TRUE(GetDate(date));
    EXPECT_EQ(asked, QDate(2019, 5, 6));
    EXPECT_EQ(date, QDate(2020, 1, 2));
}

TEST(GetDateTest, TheRealPickerStartsAtTheDateAndReturnsTheChoice) {
    QDate shown;
    WhenModal([&](QWidget* modal) {
        auto* calendar = modal->findChild<QCalendarWidget*>("Calendar");
        ASSERT_NE(calendar, nullptr);
        // Read before the next line changes the selection, so it shows the date the picker opened
        // with.
        shown = calendar->selectedDate();
        calendar->setSelectedDate(QDate(2021, 12, 31));
        modal->findChild<QPushButton*>("OKButton")->click();
    });
    QDate date(2019, 5, 6);
    EXPECT_TRUE(GetDate(date));
    EXPECT_EQ(shown, QDate(2019, 5, 6));
    EXPECT_EQ(date, QDate(2021, 12, 31));
}

TEST(GetDateTest, ThePickerOffersTheYearsADateFieldTakes) {
    QDate first, last;
    WhenModal([&](QWidget* modal) {
        auto* calendar = modal->findChild<QCalendarWidget*>("Calendar");
        ASSERT_NE(calendar, nullptr);
        first = calendar->minimumDate();
        last = calendar->maximumDate();
        calendar->setSelectedDate(QDate(-5, 1, 1));  // clamped, as the year box is
        modal->findChild<QPushButton*>("OKButton")->click();
    });
    QDate date(2019, 5, 6);
    EXPECT_TRUE(GetDate(date));
    EXPECT_EQ(first, QDate(1, 1, 1));
    EXPECT_EQ(last, QDate(9999, 12, 31));
    // An invalid QDate reports year 0, so this refuses a result without a valid date as well as a
    // year before 1.
    EXPECT_GE(date.year(), 1);
}

TEST(GetDateTest, CancellingLeavesTheDateAndAnInvalidDateStartsAtToday) {
    // With the clock fixed, the picker's fallback to today is a known date, 14 July 2023.
    TScopedHook<TClockHook> clock(SetClockHook, [] { return QDateTime(QDate(2023, 7, 14), QTime(8, 0)); });
    QDate shown;
    WhenModal([&](QWidget* modal) {
        auto* calendar = modal->findChild<QCalendarWidget*>("Calendar");
        shown = calendar->selectedDate();
        calendar->setSelectedDate(QDate(2000, 1, 1));
        modal->findChild<QPushButton*>("CancelButton")->click();
    });
    // A default QDate is invalid, which is the case that makes the picker start at today.
    QDate date;
    EXPECT_FALSE(GetDate(date));
    EXPECT_EQ(shown, QDate(2023, 7, 14));
    // Neither the fallback shown nor the 1 January 2000 selected before Cancel may be written
    // back.
    EXPECT_FALSE(date.isValid());
}

TEST(FileDialogTest, TheHookAnswersTheOpenDialog) {
    TOpenDialogRequest seen;
    TScopedHook<TOpenDialogHook> hook(SetOpenDialogHook, [&](const TOpenDialogRequest& r) {
        seen = r;
        return QString("/tmp/photo.jpg");
    });
    const QString filter = "JPG Image File (*.jpg);;JPEG Image File (*.jpeg)";
    EXPECT_EQ(ExecuteOpenDialog({nullptr, "Slika", filter, "/tmp"}), "/tmp/photo.jpg");
    EXPECT_EQ(seen.filter, filter);
    EXPECT_EQ(seen.caption, "Slika");
}

TEST(FileDialogTest, TheRealDialogCancelledGivesNothing) {
    WhenModal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    // An empty path is how a caller recognises a cancelled dialog.
    EXPECT_TRUE(ExecuteOpenDialog({nullptr, "Slika", "JPG Image File (*.jpg)", "/tmp"}).isEmpty());
}

}  // namespace
