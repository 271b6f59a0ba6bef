// The password dialog driven through its widgets.

#include "IdentityFixture.h"
#include "hresources/identity/ChangePasswordUnit.h"
#include "hresources/resources/HResourcesResourceString.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace ovintra;
using hresources::TChangePasswordForm;

namespace {

// Exercises the password dialog in two ways: directly through the widgets of a form built here,
// and through ChangePassword, which runs its own dialog while a watcher answers it. Boxes takes
// over the message box hook for its lifetime, records the requests and answers OK, so a mismatch
// message does not block a test. The hook captures this, so a Boxes must stay where it was built;
// shown is declared before hook and so outlives it.
struct Boxes {
    std::vector<host::TMessageBoxRequest> shown;
    host::TScopedHook<host::TMessageBoxHook> hook{host::SetMessageBoxHook, [this](const host::TMessageBoxRequest& r) {
                                                      shown.push_back(r);
                                                      return host::TModalResult::OK;
                                                  }};
};

// Replaces the entry's text as a user would, one character at a time. In "d š " the š (code 353)
// takes the insert branch and the rest are key clicks.
void Type(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->clear();
    // QTest types ASCII only; other letters arrive as the input method would give them.
    for (const QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(edit, c.toLatin1());
        else
            edit->insert(c);
    }
}

}  // namespace

TEST(ChangePasswordForm, HasTheControlsCaptionsAndEntryModes) {
    TChangePasswordForm form;
    EXPECT_EQ(form.windowTitle(), "Promeni lozinku");
    EXPECT_EQ(form.findChild<QLabel*>("Label1")->text(), "Lozinka:");
    EXPECT_EQ(form.findChild<QLabel*>("Label2")->text(), "Potvrdi lozinku:");
    for (QLineEdit* e : {form.NewPasswordE1(), form.NewPasswordE2()}) {
        EXPECT_EQ(e->echoMode(), QLineEdit::Password) << e->objectName().toStdString();
        // Qt's own default limit is 32767 characters, so this holds only if the form raises it; a
        // low limit would cut a long password short.
        EXPECT_GT(e->maxLength(), 100000);
    }
    EXPECT_EQ(form.NewPasswordE1()->objectName(), "NewPasswordE1");
    EXPECT_EQ(form.OKButton()->text(), "&U redu");
    EXPECT_TRUE(form.OKButton()->isDefault());
    EXPECT_EQ(form.CancelButton()->text(), "&Otkaži");
    EXPECT_EQ(form.OKButton()->parentWidget()->objectName(), "Panel1");
    EXPECT_EQ(form.minimumSize(), form.maximumSize()) << "a fixed-size dialog";
    EXPECT_FALSE(form.Confirmed());
}

TEST(ChangePasswordForm, MismatchClearsAndFocusesTheSecondEntryAndStaysOpen) {
    Boxes boxes;
    TChangePasswordForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.focusWidget(), form.NewPasswordE1());
    Type(form.NewPasswordE1(), "Lozinka1");
    // Differs from the first entry in the case of one letter, so the comparison has to be
    // case-sensitive.
    Type(form.NewPasswordE2(), "lozinka1");
    QTest::mouseClick(form.OKButton(), Qt::LeftButton);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].type, host::TMsgDlgType::Error);
    EXPECT_EQ(boxes.shown[0].buttons, host::TMsgDlgButtons::OK);
    EXPECT_EQ(boxes.shown[0].text, "Potvrda lozinke nije ista kao original .");
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.Confirmed());
    // The first entry survives the mismatch, which is why typing the confirmation alone is enough
    // below.
    EXPECT_EQ(form.NewPasswordE1()->text(), "Lozinka1");
    EXPECT_TRUE(form.NewPasswordE2()->text().isEmpty());
    EXPECT_EQ(form.focusWidget(), form.NewPasswordE2());

    // Typing the confirmation again and pressing Enter takes the default button.
    QTest::keyClicks(form.NewPasswordE2(), "Lozinka1");
    QTest::keyClick(form.NewPasswordE2(), Qt::Key_Return);
    EXPECT_TRUE(form.Confirmed());
    EXPECT_FALSE(form.isVisible());
    // Still the one box from the mismatch: accepting the dialog shows no message of its own.
    EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST(ChangePassword, ReturnsTheFirstEntryAndWhetherItWasConfirmed) {
    // Quotes, a backslash, a letter outside ASCII and a trailing space: trimming or escaping
    // anywhere on the way would change the result.
    const QString tricky = "a'b\\c\"d š ";
    // answer acts on the open dialog; confirmed is the expected return value and password the
    // expected content of the argument afterwards.
    struct Case {
        const char* name;
        std::function<void(TChangePasswordForm&)> answer;
        bool confirmed;
        QString password;
    } cases[] = {
        {"matching",
         [&](TChangePasswordForm& f) {
             Type(f.NewPasswordE1(), tricky);
             Type(f.NewPasswordE2(), tricky);
             QTest::mouseClick(f.OKButton(), Qt::LeftButton);
         },
         true, tricky},
        {"both empty", [](TChangePasswordForm& f) { QTest::mouseClick(f.OKButton(), Qt::LeftButton); }, true, ""},
        {"cancel after a mismatch",
         [](TChangePasswordForm& f) {
             // The mismatch leaves the dialog open for Cancel and clears the second entry; "abc"
             // still comes back because the result is taken from the first.
             Type(f.NewPasswordE1(), "abc");
             Type(f.NewPasswordE2(), "ABC");
             QTest::mouseClick(f.OKButton(), Qt::LeftButton);
             QTest::mouseClick(f.CancelButton(), Qt::LeftButton);
         },
         false, "abc"},
        {"escape",
         [](TChangePasswordForm& f) {
             // The entries match, so the false result comes from the way the dialog was left and
             // not from their text.
             Type(f.NewPasswordE1(), "x");
             Type(f.NewPasswordE2(), "x");
             QTest::keyClick(f.NewPasswordE2(), Qt::Key_Escape);
         },
         false, "x"},
        {"close box",
         [](TChangePasswordForm& f) {
             Type(f.NewPasswordE1(), "y");
             Type(f.NewPasswordE2(), "y");
             f.close();
         },
         false, "y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Boxes boxes;
        int shown = 0;
        // Set up before ChangePassword, because that call does not return until the dialog has
        // been answered.
        const auto watcher = test::AnswerPasswordDialog(c.answer, &shown);
        // No case expects this value, so it shows that the argument is overwritten even when the
        // dialog is cancelled.
        QString password = "before";
        EXPECT_EQ(hresources::ChangePassword(password), c.confirmed);
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(password, c.password);
    }
}
