// Setting an employee's password from the detail form, on both engines.

#include "IdentityFixture.h"
#include "MemoryScan.h"
#include "host/ErrorDisplay.h"
#include "host/LoginCheck.h"
#include "host/SecretText.h"
#include "hresources/data/HResourcesDMUnit.h"
#include "hresources/identity/ChangePasswordUnit.h"
#include "hresources/identity/EmployeePassword.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

using namespace ovintra;
using hresources::HResourcesDM;
using hresources::TChangePasswordForm;

namespace {

std::function<void(TChangePasswordForm&)> Enter(const QString& first, const QString& second) {
    // Copies of their own: the dialog wipes its entries' buffers, and setText would share these.
    return [=](TChangePasswordForm& f) {
        f.NewPasswordE1()->setText(QString(first.constData(), first.size()));
        f.NewPasswordE2()->setText(QString(second.constData(), second.size()));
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
    ASSERT_TRUE(cursor->Next());
    EXPECT_EQ(cursor->Int64(0), 0);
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

namespace {

// A typed secret, made by the compiler into read-only data so that the scan
// below does not find the test's own copy: only what the program made of it
// lies in writable memory. Long, so that its buffers are not small blocks the
// allocator hands out again at once and a leak shows every time.
template <char16_t Seed>
constexpr std::array<char16_t, 600> MakeSecret() {
    std::array<char16_t, 600> text{};
    unsigned state = Seed;
    for (char16_t& c : text) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char16_t>(u'!' + (state >> 16) % 94);  // printable ASCII
    }
    return text;
}
constexpr auto kSecret = MakeSecret<7>();
constexpr auto kWrongTry = MakeSecret<11>();

// Types the text key by key, as a user does: no whole copy of it is made here.
void TypeKeys(QWidget* edit, const std::array<char16_t, 600>& text) {
    for (char16_t c : text) QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QChar(c), Qt::NoModifier);
}

// Where writable memory holds a run of the text from its middle, as UTF-16
// or as UTF-8: a block the allocator took back keeps all but its first bytes.
std::vector<std::string> Copies(const std::array<char16_t, 600>& text) {
    constexpr std::size_t From = 300, Length = 48;
    std::array<char, Length> utf8{};
    for (std::size_t i = 0; i < Length; ++i) utf8[i] = static_cast<char>(text[From + i]);
    std::vector<std::string> found;
    for (const void* hit : test::WritableCopies(text.data() + From, Length * sizeof(char16_t)))
        found.push_back("UTF-16 at " + std::to_string(reinterpret_cast<std::uintptr_t>(hit)));
    for (const void* hit : test::WritableCopies(utf8.data(), Length, utf8.data()))
        found.push_back("UTF-8 at " + std::to_string(reinterpret_cast<std::uintptr_t>(hit)));
    return found;
}

}  // namespace

bool AllZero(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() == 0; });
}

TEST_P(EmployeePassword, NoCopyOfTheTypedPasswordStaysInMemory) {
    std::vector<std::string> atSuccess;
    host::TScopedHook<host::TMessageBoxHook> hook(host::SetMessageBoxHook, [&](const host::TMessageBoxRequest& box) {
        boxes.push_back(box);
        if (box.type == host::TMsgDlgType::Information && OVINTRA_MEMORY_SCAN_POSSIBLE) atSuccess = Copies(kSecret);
        return host::TModalResult::OK;
    });
    // The buffers the entries held the text in, kept here to be looked at after the dialog.
    QString first, refused, confirmation;
    ASSERT_TRUE(Click([&](TChangePasswordForm& f) {
        TypeKeys(f.NewPasswordE1(), kSecret);
        first = f.NewPasswordE1()->text();
        TypeKeys(f.NewPasswordE2(), kWrongTry);
        refused = f.NewPasswordE2()->text();
        QTest::mouseClick(f.OKButton(), Qt::LeftButton);  // refused: the second entry is cleared
        TypeKeys(f.NewPasswordE2(), kSecret);
        confirmation = f.NewPasswordE2()->text();
        QTest::mouseClick(f.OKButton(), Qt::LeftButton);
    }));
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, "Lozinka je uspešno izmenjena.");
    ASSERT_EQ(first.size(), 600);
    EXPECT_TRUE(AllZero(first)) << "the first entry's buffer";
    EXPECT_TRUE(AllZero(refused)) << "the refused confirmation's buffer";
    EXPECT_TRUE(AllZero(confirmation)) << "the confirmation's buffer";
    first = refused = confirmation = QString();

    if (!OVINTRA_MEMORY_SCAN_POSSIBLE) GTEST_SKIP() << "a sanitizer build cannot read all of its memory";
    EXPECT_EQ(atSuccess, std::vector<std::string>{}) << "the password, when it has been stored";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_EQ(Copies(kSecret), std::vector<std::string>{}) << "the password";
    EXPECT_EQ(Copies(kWrongTry), std::vector<std::string>{}) << "the refused confirmation";
    EXPECT_FALSE(test::SpreadOut(kSecret.data(), 12)) << "the typed characters, one by one";
    // Last, with a copy of its own that is wiped again: the run on the next engine looks for the same text.
    QString typed(reinterpret_cast<const QChar*>(kSecret.data()), static_cast<qsizetype>(kSecret.size()));
    EXPECT_TRUE(host::VerifyEmployeeLogin(*check, employee, typed));
    host::WipeText(typed);
}

OVINTRA_INSTANTIATE_ENGINES(EmployeePassword);
