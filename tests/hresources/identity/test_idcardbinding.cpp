// The card binding's handlers on both engines, without a PC/SC service (the
// test runs with pcsc-lite pointed at a socket that does not exist). The
// card-memory library is stood in for by a function of this test that answers
// as a library may, well or badly.

#include "IdentityFixture.h"
#include "host/ErrorDisplay.h"
#include "host/LoginCheck.h"
#include "hostdb/HostSchema.h"
#include "hresources/data/HResourcesDMUnit.h"
#include "hresources/identity/EmployeeLogin.h"
#include "hresources/identity/TIDCardBinding.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTest>

#include <cstring>
#include <string>

using namespace ovintra;
using hresources::HResourcesDM;
using hresources::TIDCardBinding;

namespace {

// What the stand-in library answers: this text, or this length with nothing written.
struct LibraryAnswer {
    std::string text;
    int length = -1;  // -1: the text's length
    // The capacity passed in the last call. A test can preset it to -1 to find out whether a call
    // was made at all.
    int lastCapacity = 0;
} answer;

// Ignores address, size and handle. A set length is returned with the buffer untouched, so the
// caller has to judge by the result alone. Otherwise the text is copied without a terminating
// zero: "00112233" writes 8 characters and returns 8. Text beyond the capacity is not copied, but
// its full length is still reported.
int StandInReadSCMemory(int, int, intptr_t, char* buffer, int capacity) {
    answer.lastCapacity = capacity;
    if (answer.length >= 0) return answer.length;
    const int n = static_cast<int>(answer.text.size());
    if (n <= capacity) std::memcpy(buffer, answer.text.data(), static_cast<size_t>(n));
    return n;
}

// With no service there are no reader events, so the tests call SaveCardID themselves through
// Save. The library is exchanged through the two globals SCDLLLoaded and ReadSCMemory, which the
// binding's result depends on.
class IDCardBinding : public test::IdentityFixture {
protected:
    void SetUp() override {
        IdentityFixture::SetUp();
        if (IsSkipped() || HasFailure()) return;
        binding = std::make_unique<TIDCardBinding>(*HResourcesDM->EmployeeZQ, &idCardBtn, &removeIDCardBtn);
    }
    void TearDown() override {
        binding.reset();
        hresources::SCDLLLoaded = false;
        hresources::ReadSCMemory = nullptr;
        IdentityFixture::TearDown();
    }
    // Replaces the whole answer, including lastCapacity, so a test that presets that field must do
    // it after this call.
    void UseLibrary(std::string text, int length = -1) {
        hresources::SCDLLLoaded = true;
        hresources::ReadSCMemory = StandInReadSCMemory;
        answer = {std::move(text), length, 0};
    }
    // Pressed as with a reader present (there is none here, and a press without one is
    // refused: see ArmingWithoutLibraryOrReaderSaysWhatIsMissing).
    void Arm() {
        // While signals are blocked the checked state changes without any handler hearing of it;
        // Armed() reports true afterwards.
        const QSignalBlocker quiet(idCardBtn);
        idCardBtn.setChecked(true);
    }
    // SaveCardID as the reader's event runs it.
    bool Save() {
        // An exception from SaveCardID ends in the error display and gives false. A refusal that
        // the binding reports itself, such as a card in use, still gives true.
        return host::RunGuarded([&] { binding->SaveCardID(); });
    }

    QPushButton idCardBtn{"Postavi ID karticu"};
    QPushButton removeIDCardBtn{"Otkaži ID karticu"};
    std::unique_ptr<TIDCardBinding> binding;
};

const QString ReadError = "Greška pri čitanju ID kartice.";
const QString BindError = "Greška pri postavljanju ID kartice. Kartica je možda već u upotrebi.";
const QString FirstPassword = "Morate prvo zadati lozinku a onda ponovo ubaciti karticu.";
const QString Bound = "ID kartica je uspešno postavljena.";
// The two limits in the text agree because a card byte becomes two hexadecimal characters: 50
// bytes fill the 100 characters.
QString TooLong(int length) {
    return QString(
               "ID kartice ima %1 znakova, a može da se sačuva najviše 100. Smanjite veličinu memorije u "
               "opcijama modula (najviše 50 bajtova).")
        .arg(length);
}

}  // namespace

TEST_P(IDCardBinding, WorksWithoutAReaderService) {
    // Without this variable the test could reach a real service on the machine, and the checks
    // below would depend on its readers.
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("PCSCLITE_CSOCK_NAME"));
    EXPECT_TRUE(idCardBtn.isCheckable());
    EXPECT_FALSE(idCardBtn.isChecked()) << "every new form starts disarmed";
    EXPECT_FALSE(binding->PCSCConnector().Initialized());
    EXPECT_FALSE(binding->PCSCConnector().Connected());
    AddLogin(employee, host::HashPassword("x"), "OLD");
    removeIDCardBtn.click();
    EXPECT_TRUE(Login(employee).idstring.isNull()) << "no reader, card or library is needed to release";
    QElapsedTimer timer;
    timer.start();
    binding.reset();
    // Destroying the binding must not hang on a service that is not there.
    EXPECT_LT(timer.elapsed(), 1000);
}

// Pressed without a card library or a reader, the button would wait for nothing:
// it says what is missing and does not stay pressed.
TEST_P(IDCardBinding, ArmingWithoutLibraryOrReaderSaysWhatIsMissing) {
    // Library and reader are both missing here, and the message names the library: that is checked
    // first. The second press has a library and so gets as far as the reader.
    idCardBtn.click();
    EXPECT_FALSE(idCardBtn.isChecked());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].type, host::TMsgDlgType::Warning);
    EXPECT_TRUE(boxes[0].text.contains("Biblioteka za čitanje kartice")) << boxes[0].text.toStdString();

    boxes.clear();
    UseLibrary("CARD");  // a library, but no PC/SC service here and so no reader
    idCardBtn.click();
    EXPECT_FALSE(idCardBtn.isChecked());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.contains("Nije pronađen čitač")) << boxes[0].text.toStdString();
}

TEST_P(IDCardBinding, ReleaseAsksAndClearsTheIdentifierOnly) {
    // Not a real hash: the test compares this text to see that the password column is left alone,
    // and does not log in with it.
    AddLogin(employee, "hash", "CARD-1");
    // The answer the fixture gives to the confirmation question. With No, the question stays the
    // single box and the row keeps its card.
    confirmAnswer = host::TModalResult::No;
    removeIDCardBtn.click();
    ASSERT_EQ(BoxTexts(), std::vector<QString>{"Da li ste sigurni da želite da otkažete ID karticu?"});
    EXPECT_EQ(boxes[0].type, host::TMsgDlgType::Confirmation);
    EXPECT_EQ(boxes[0].buttons, host::TMsgDlgButtons::YesNo);
    EXPECT_EQ(Login(employee).idstring, QVariant("CARD-1"));

    boxes.clear();
    confirmAnswer = host::TModalResult::Yes;
    removeIDCardBtn.click();
    // The question is recorded first and the report second.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].type, host::TMsgDlgType::Information);
    EXPECT_EQ(boxes[1].text, "ID kartica je otkazana.");
    const test::LoginRow row = Login(employee);
    EXPECT_EQ(row.rows, 1);
    EXPECT_TRUE(row.idstring.isNull());
    EXPECT_EQ(row.password, QVariant("hash"));
}

TEST_P(IDCardBinding, ReleaseWithoutALoginRowStillReportsSuccessAndWritesNothing) {
    removeIDCardBtn.click();
    EXPECT_EQ(BoxTexts(),
              (std::vector<QString>{"Da li ste sigurni da želite da otkažete ID karticu?", "ID kartica je otkazana."}));
    // A release that finds no row is reported like any other, but must not insert one.
    EXPECT_EQ(Login(employee).rows, 0);
}

TEST_P(IDCardBinding, DisarmedNothingHappensAndWithoutLoginTheUserIsToldFirst) {
    UseLibrary("00AABB");
    AddLogin(employee, "hash");
    // True although nothing was stored: being disarmed is not an error.
    ASSERT_TRUE(Save());
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(Login(employee).idstring.isNull());

    const int other = AddEmployee("0002");
    // Moves the query to an employee without a login row, as the first one has had a row since the
    // start of the test.
    ShowEmployee(other);
    Arm();
    ASSERT_TRUE(binding->Armed());
    answer.lastCapacity = -1;
    ASSERT_TRUE(Save());
    ASSERT_EQ(BoxTexts(), std::vector<QString>{FirstPassword});
    EXPECT_EQ(boxes[0].type, host::TMsgDlgType::Warning);
    EXPECT_EQ(answer.lastCapacity, -1) << "the card is not read before the password is set";
    EXPECT_EQ(Login(other).rows, 0);
}

// The cases share one login row and build on each other. stored is what the row holds after the
// case, so a refused case expects the value of the last successful one: "TAKEN" is refused and the
// quoted text stays, then "00112233" replaces it. A case that is moved or added changes what the
// following ones must expect.
TEST_P(IDCardBinding, StoresWhatTheLibraryReturnsOrRefusesWithTheRightMessage) {
    const int other = AddEmployee("0002");
    AddLogin(other, "hash", "TAKEN");
    AddLogin(employee, "hash", "BEFORE");
    Arm();
    struct Case {
        const char* name;
        bool library;
        std::string text;
        int length;
        QString message;
        QVariant stored;
    } cases[] = {
        {"a quote stored exactly", true, "0A'B\"C\\", -1, Bound, "0A'B\"C\\"},
        {"the same card again", true, "0A'B\"C\\", -1, Bound, "0A'B\"C\\"},
        {"no library", false, "", -1, ReadError, "0A'B\"C\\"},
        {"nothing read", true, "", -1, ReadError, "0A'B\"C\\"},
        {"a negative length", true, "", -7, ReadError, "0A'B\"C\\"},
        {"longer than the buffer", true, "", TIDCardBinding::IdentifierCapacity + 1, ReadError, "0A'B\"C\\"},
        {"bound to another employee", true, "TAKEN", -1, BindError, "0A'B\"C\\"},
        {"a second card replaces the first", true, "00112233", -1, Bound, "00112233"},
        {"the column's full width", true, std::string(100, 'E'), -1, Bound, QString(100, 'E')},
        // 51 bytes read: refused before the database, on both engines, saying what to change.
        {"one character beyond the column", true, std::string(101, 'F'), -1, TooLong(101), QString(100, 'E')},
        {"a hundred bytes read", true, std::string(200, 'F'), -1, TooLong(200), QString(100, 'E')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        hresources::SCDLLLoaded = false;
        hresources::ReadSCMemory = nullptr;
        if (c.library) UseLibrary(c.text, c.length);
        ASSERT_TRUE(Save());
        ASSERT_EQ(BoxTexts(), std::vector<QString>{c.message});
        // Bound is the one success among these messages; the rest must come as errors.
        EXPECT_EQ(boxes[0].type, c.message == Bound ? host::TMsgDlgType::Information : host::TMsgDlgType::Error);
        EXPECT_EQ(Login(employee).idstring, c.stored);
        EXPECT_EQ(Login(other).idstring, QVariant("TAKEN"));
        EXPECT_TRUE(idCardBtn.isChecked()) << "the button stays down after a binding";
        if (c.library) {
            // The library is offered the whole buffer and not the column's 100 characters. That is
            // how a text of 200 can be read and refused with its real length, while a length
            // beyond the buffer counts as a read error.
            EXPECT_EQ(answer.lastCapacity, TIDCardBinding::IdentifierCapacity);
        }
    }
}

TEST(IDCardWidth, TheModulesLimitIsTheSchemasColumn) {
    // If the column is widened, the limit on the options page and at the write follow only through this constant.
    const hostdb::Column* idstring = hostdb::HostTable("employeelogin").column("idstring");
    ASSERT_NE(idstring, nullptr);
    // A larger limit would let through text that the column cannot hold, and a smaller one would
    // refuse cards that fit.
    EXPECT_EQ(hresources::IdStringWidth, idstring->width);
}

TEST_P(IDCardBinding, ADatabaseFailureInTheLoginCheckReachesTheErrorDisplay) {
    UseLibrary("00AABB");
    Arm();
    // Dropped after arming, because a disarmed Save would return before it reaches the login
    // query.
    check->ExecSQL("DROP TABLE employeelogin");
    EXPECT_FALSE(Save());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].type, host::TMsgDlgType::Error);
    // The failed query must not be passed off as a card that is already in use.
    EXPECT_NE(boxes[0].text, BindError);
}

OVINTRA_INSTANTIATE_ENGINES(IDCardBinding);
