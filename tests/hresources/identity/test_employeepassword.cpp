// Setting an employee's password from the detail form, on both engines.

#include "IdentityFixture.h"
#include "host/ErrorDisplay.h"
#include "host/LoginCheck.h"
#include "hresources/data/HResourcesDMUnit.h"
#include "hresources/identity/ChangePasswordUnit.h"
#include "hresources/identity/EmployeePassword.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace ovintra;
using hresources::HResourcesDM;
using hresources::TChangePasswordForm;

namespace {

std::function<void(TChangePasswordForm&)> Enter(const QString& first, const QString& second) {
    return [=](TChangePasswordForm& f) {
        f.NewPasswordE1()->setText(first);
        f.NewPasswordE2()->setText(second);
        QTest::mouseClick(f.OKButton(), Qt::LeftButton);
    };
}

class EmployeePassword : public test::IdentityFixture {
protected:
    // One click on "Lozinka..." with the dialog answered; false when it failed.
    bool Click(std::function<void(TChangePasswordForm&)> answer, int* dialogs = nullptr) {
        const auto watcher = test::AnswerPasswordDialog(std::move(answer), dialogs);
        return host::RunGuarded([] { hresources::PasswordButtonClick(*HResourcesDM->EmployeeZQ); });
    }
};

}  // namespace

TEST_P(EmployeePassword, StoresAHashOfTheTextExactlyAsTyped) {
    for (const QString& password : {QString("a'b\\c\"d š ;--"), QString("")}) {
        SCOPED_TRACE(password.toStdString());
        check->ExecSQL("DELETE FROM employeelogin");
        boxes.clear();
        ASSERT_TRUE(Click(Enter(password, password)));
        const test::LoginRow row = Login(employee);
        ASSERT_EQ(row.rows, 1);
        ASSERT_FALSE(row.password.isNull()) << "an empty password is stored too";
        EXPECT_NE(row.password.toString(), password);
        EXPECT_TRUE(row.password.toString().startsWith("$argon2id$"));
        EXPECT_TRUE(row.idstring.isNull());
        EXPECT_TRUE(host::VerifyEmployeeLogin(*check, employee, password));
        EXPECT_FALSE(host::VerifyEmployeeLogin(*check, employee, password + "x"));
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].type, host::TMsgDlgType::Information);
        EXPECT_EQ(boxes[0].text, "Lozinka je uspešno izmenjena.");
    }
    EXPECT_FALSE(HResourcesDM->EmployeeZQ->Modified());
    EXPECT_EQ(HResourcesDM->EmployeeZQ->State(), db::TDataSetState::dsBrowse);
}

TEST_P(EmployeePassword, ASecondSetUpdatesTheSameRowAndKeepsTheCard) {
    ASSERT_TRUE(Click(Enter("prva", "prva")));
    check->ExecSQL("UPDATE employeelogin SET idstring = 'CARD-1' WHERE employeeid = :e", {{"e", employee}});
    const test::LoginRow first = Login(employee);
    ASSERT_TRUE(Click(Enter("druga", "druga")));
    const test::LoginRow second = Login(employee);
    EXPECT_EQ(second.rows, 1);
    EXPECT_EQ(second.loginId, first.loginId);
    EXPECT_EQ(second.idstring, QVariant("CARD-1"));
    EXPECT_TRUE(host::VerifyEmployeeLogin(*check, employee, "druga"));
    EXPECT_FALSE(host::VerifyEmployeeLogin(*check, employee, "prva"));
}

TEST_P(EmployeePassword, NothingIsWrittenWithoutAConfirmedDialog) {
    const int other = AddEmployee("0002");
    AddLogin(other, host::HashPassword("ostaje"), "CARD-2");
    ShowEmployee(other);
    const test::LoginRow before = Login(other);
    int dialogs = 0;
    ASSERT_TRUE(Click(
        [](TChangePasswordForm& f) {
            Enter("nova", "Nova")(f);
            QTest::mouseClick(f.CancelButton(), Qt::LeftButton);
        },
        &dialogs));
    EXPECT_EQ(dialogs, 1);
    ASSERT_EQ(BoxTexts(), std::vector<QString>{"Potvrda lozinke nije ista kao original ."});
    const test::LoginRow after = Login(other);
    EXPECT_EQ(after.password, before.password);
    EXPECT_EQ(after.idstring, QVariant("CARD-2"));
    EXPECT_EQ(Login(employee).rows, 0);
}

TEST_P(EmployeePassword, AnEmployeeNotStoredYetGetsTheWarningAndNoDialog) {
    db::TZQuery& q = *HResourcesDM->EmployeeZQ;
    q.Append();
    q.FieldByName("firstname").SetAsString("Nova");
    q.FieldByName("lastname").SetAsString("Osoba");
    int dialogs = 0;
    ASSERT_TRUE(Click(Enter("x", "x"), &dialogs));
    EXPECT_EQ(dialogs, 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].type, host::TMsgDlgType::Warning);
    EXPECT_EQ(boxes[0].text, "Prvo morate snimiti zaposlenog.");
    EXPECT_EQ(q.State(), db::TDataSetState::dsInsert) << "the form is not saved on the user's behalf";
    auto cursor = check->OpenCursor("SELECT COUNT(*) FROM employeelogin");
    ASSERT_TRUE(cursor->next());
    EXPECT_EQ(cursor->int64(0), 0);
}

TEST_P(EmployeePassword, ADatabaseFailureReachesTheErrorDisplayWithoutSuccess) {
    check->ExecSQL("DROP TABLE employeelogin");
    EXPECT_FALSE(Click(Enter("x", "x")));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].type, host::TMsgDlgType::Error);
    EXPECT_NE(boxes[0].text, "Lozinka je uspešno izmenjena.");
}

TEST_P(EmployeePassword, TheWindowKeepsRunningWhileThePasswordIsHashed) {
    // Ticks counted from the dialog's OK to the success box: only an event
    // loop running during the hash lets the timer fire.
    QTimer ticker;
    ticker.setInterval(5);
    int ticks = 0;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    int ticksAtSuccess = -1;
    host::TScopedHook<host::TMessageBoxHook> hook(host::SetMessageBoxHook, [&](const host::TMessageBoxRequest&) {
        ticksAtSuccess = ticks;
        return host::TModalResult::OK;
    });
    ASSERT_TRUE(Click([&](TChangePasswordForm& f) {
        ticker.start();
        Enter("spora", "spora")(f);
    }));
    EXPECT_GE(ticksAtSuccess, 5);
}

OVINTRA_INSTANTIATE_ENGINES(EmployeePassword);
