#pragma once

// The real PC/SC rig of the test command: pcscd with the virtual reader,
// started by scripts/test.sh (OVINTRA_TEST_PCSC=1, its folder in
// OVINTRA_PCSC_DIR), and the emulated memory card that tests put into reader 0
// and take out again through scripts/pcsc.sh. Under CI (OVINTRA_REQUIRE_PCSC)
// a missing rig fails the test instead of skipping it.
//
//   class MyCardTest : public ovintra::test::PcscRigTest {};
//   TEST_F(MyCardTest, Reads) { ASSERT_TRUE(InsertCard(QByteArray::fromHex("0102"))); ... }
//
// Tests on the rig share one pcscd: give them the ctest lock with
// ovintra_pcsc_test(<test>) (tests/platform/pcsc/CMakeLists.txt).

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace ovintra::test {

bool PcscAvailable();
bool PcscRequired();
// For a skip or a failure.
inline constexpr const char* kPcscRigName = "PC/SC rig (OVINTRA_TEST_PCSC, OVINTRA_PCSC_DIR)";

// Runs scripts/pcsc.sh COMMAND DIR ARGS...; false with the script's message in *error.
bool RunPcscScript(const QString& command, const QStringList& args = {}, QString* error = nullptr);
// A memory card holding `memory`; options as memorycard.py takes them
// (--iso-only, --unreadable). Returns once pcscd shows it as present.
bool InsertCard(const QByteArray& memory, const QStringList& options = {}, QString* error = nullptr);
// Returns once pcscd shows reader 0 empty.
bool RemoveCard(QString* error = nullptr);

// The ATR of the emulated card.
QByteArray EmulatedCardAtr();

// Process CPU time in seconds, to tell waiting from spinning.
double ProcessCpuSeconds();

class PcscRigTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace ovintra::test
