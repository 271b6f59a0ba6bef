// Binding a card over real PC/SC: pcscd with the virtual reader and an
// emulated memory card, the card-memory library loaded by the data module from
// the settings, the binding as the detail form holds it; on both engines.

#include "IdentityFixture.h"
#include "PcscRig.h"
#include "RequireOrSkip.h"
#include "host/LoginCheck.h"
#include "host/TDBIniFile.h"
#include "hresources/data/HResourcesDMUnit.h"
#include "hresources/identity/TIDCardBinding.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>

#include <functional>

using namespace ovintra;
using hresources::HResourcesDM;
using hresources::TIDCardBinding;

namespace {

// Inserts an emulated card and checks what the binding stores and which message it shows. SetUp
// writes the settings, loads the library and ties a binding to the fixture's employee query and
// two buttons; a test then arms the button or leaves it alone, inserts the card and waits for what
// the reader's event brings. These bytes, CardId and the MEM_ADDR and MEM_SIZE written in SetUp
// belong together: a change to one needs a change to the others.
const QByteArray Memory = QByteArray::fromHex("C0FFEE0042137A5B00112233445566778899");
// MEM_ADDR 2, MEM_SIZE 6: the identifier is bytes 2 to 7 in hexadecimal.
const QString CardId = "EE0042137A5B";
const QString Bound = "ID kartica je uspešno postavljena.";

// Waits in slices of 20 ms with the event loop running, so that reader events can be handled
// meanwhile. The condition is asked once more at the end, so one that comes true during the last
// slice still counts.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 8000) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeoutMs) QTest::qWait(20);
    return done();
}

class IDCardRig : public test::IdentityFixture {
protected:
    void SetUp() override {
        OVINTRA_REQUIRE_OR_SKIP(test::PcscAvailable(), test::PcscRequired(), test::kPcscRigName);
        IdentityFixture::SetUp();
        // A skip or fatal failure inside the base SetUp returns from that function alone, so it
        // must be checked here before conn and the data module are used.
        if (IsSkipped() || HasFailure()) return;
        // The first load in the process decides; every test names the same library and memory.
        host::TDBIniFile ini(conn.get());
        ini.WriteString("SC", "DLL", QStringLiteral(OVINTRA_CARDMEM_PATH));
        ini.WriteInteger("SC", "MEM_ADDR", 2);
        ini.WriteInteger("SC", "MEM_SIZE", 6);
        HResourcesDM->LoadSC();
        ASSERT_TRUE(hresources::SCDLLLoaded);
        binding = std::make_unique<TIDCardBinding>(*HResourcesDM->EmployeeZQ, &idCardBtn, &removeIDCardBtn);
        ASSERT_TRUE(binding->PCSCConnector().Initialized()) << "pcscd answers";
    }
    // Runs after a skipped or failed SetUp too, hence the check for the rig. The binding goes
    // first, while its query is still there; then the service is started and the card taken out,
    // so the next test finds an empty reader.
    void TearDown() override {
        binding.reset();
        if (test::PcscAvailable()) {
            QString error;
            EXPECT_TRUE(test::RunPcscScript("start", {}, &error)) << error.toStdString();
            EXPECT_TRUE(test::RemoveCard(&error)) << error.toStdString();
        }
        IdentityFixture::TearDown();
    }
    // A failed ASSERT in a helper ends the helper and not the test, which then goes on to its own
    // wait.
    void Insert() {
        QString error;
        ASSERT_TRUE(test::InsertCard(Memory, {}, &error)) << error.toStdString();
    }
    void Remove() {
        QString error;
        ASSERT_TRUE(test::RemoveCard(&error)) << error.toStdString();
    }
    // Returns at once if a box is already recorded, so a second wait in the same test needs boxes
    // cleared first.
    bool WaitForBox() {
        return WaitUntil([&] { return !boxes.empty(); });
    }

    QPushButton idCardBtn;
    QPushButton removeIDCardBtn;
    // Declared after the buttons it points to, so it would be destroyed before them even without
    // TearDown.
    std::unique_ptr<TIDCardBinding> binding;
};

}  // namespace

TEST_P(IDCardRig, ArmedTheInsertedCardIsBoundAndRemovingItDisconnects) {
    AddLogin(employee, host::HashPassword("x"));
    idCardBtn.click();
    Insert();
    ASSERT_TRUE(WaitForBox());
    ASSERT_EQ(BoxTexts(), std::vector<QString>{Bound});
    EXPECT_EQ(Login(employee).idstring.toString(), CardId);
    EXPECT_EQ(host::FindEmployeeByCardId(*check, CardId), employee);
    EXPECT_TRUE(binding->PCSCConnector().Connected());

    Remove();
    // The removal is noticed some time after Remove returns, so the state is waited for and not
    // read once.
    EXPECT_TRUE(WaitUntil([&] { return !binding->PCSCConnector().Connected(); }));
    EXPECT_EQ(boxes.size(), 1u) << "removing the card shows nothing";

    // Released and bound again with the same card.
    removeIDCardBtn.click();
    EXPECT_TRUE(Login(employee).idstring.isNull());
    // Drops the first binding's message and those of the release, which would end the next wait
    // before the card is read.
    boxes.clear();
    Insert();
    ASSERT_TRUE(WaitForBox());
    EXPECT_EQ(BoxTexts(), std::vector<QString>{Bound});
    EXPECT_EQ(Login(employee).idstring.toString(), CardId);
}

TEST_P(IDCardRig, TheCardOfAnotherEmployeeIsRefusedAndNothingChanges) {
    const int other = AddEmployee("0002");
    AddLogin(other, host::HashPassword("y"), CardId);
    // Gives this employee a card already, so the test also shows that a refusal does not wipe the
    // old identifier.
    AddLogin(employee, host::HashPassword("x"), "MINE");
    idCardBtn.click();
    Insert();
    ASSERT_TRUE(WaitForBox());
    ASSERT_EQ(BoxTexts(), std::vector<QString>{"Greška pri postavljanju ID kartice. Kartica je možda već u upotrebi."});
    EXPECT_EQ(boxes[0].type, host::TMsgDlgType::Error);
    EXPECT_EQ(Login(employee).idstring, QVariant("MINE"));
    EXPECT_EQ(Login(other).idstring.toString(), CardId);
}

TEST_P(IDCardRig, DisarmedNothingHappens) {
    AddLogin(employee, host::HashPassword("x"));
    Insert();
    ASSERT_TRUE(WaitUntil([&] { return binding->PCSCConnector().Connected(); })) << "the card became active";
    // A message that must not come cannot be waited for, so once the card is active it gets a
    // fixed 300 ms to appear.
    QTest::qWait(300);
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(Login(employee).idstring.isNull());
}

TEST_P(IDCardRig, WithoutALoginRowTheUserIsToldToSetThePasswordFirst) {
    idCardBtn.click();
    Insert();
    ASSERT_TRUE(WaitForBox());
    ASSERT_EQ(BoxTexts(), std::vector<QString>{"Morate prvo zadati lozinku a onda ponovo ubaciti karticu."});
    EXPECT_EQ(boxes[0].type, host::TMsgDlgType::Warning);
    // The warning is all that happens: binding a card does not create the missing login row.
    EXPECT_EQ(Login(employee).rows, 0);
}

OVINTRA_INSTANTIATE_ENGINES(IDCardRig);
