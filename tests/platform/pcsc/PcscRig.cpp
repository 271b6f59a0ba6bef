/*
 * Controls the card reader rig by running a shell script as a child process, with the rig's folder
 * as the argument after the command. Inserting, removing and the fixture's cleanup all go through
 * one runner, which turns the exit code into a bool and an error text. The rig's state lives
 * outside this process, so a card stays in the reader until it is removed.
 */
#include "PcscRig.h"

#include "RequireOrSkip.h"

#include <QDir>
#include <QProcess>

#include <ctime>

namespace ovintra::test {

namespace {

QString RigDir() { return qEnvironmentVariable("OVINTRA_PCSC_DIR"); }

QString Script() {
    QString source = qEnvironmentVariable("OVINTRA_SOURCE_DIR");
    if (source.isEmpty()) source = QStringLiteral(OVINTRA_SOURCE_DIR_FALLBACK);
    return QDir(source).filePath("scripts/pcsc.sh");
}

}  // namespace

bool PcscAvailable() { return qEnvironmentVariableIsSet("OVINTRA_TEST_PCSC") && !RigDir().isEmpty(); }

bool PcscRequired() { return qEnvironmentVariableIsSet("OVINTRA_REQUIRE_PCSC"); }

bool RunPcscScript(const QString& command, const QStringList& args, QString* error) {
    QProcess script;
    script.start(Script(), QStringList{command, RigDir()} + args);
    const bool finished = script.waitForFinished(30000);
    if (finished && script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0) return true;
    // A script still running after 30 s is killed and waited for, so no running child is left when
    // the QProcess is destroyed.
    if (!finished) {
        script.kill();
        script.waitForFinished();
    }
    if (error) *error = QString::fromLocal8Bit(script.readAllStandardError()).trimmed() + script.errorString();
    return false;
}

// The content travels as hex text: bytes 01 02 become the argument "0102".
bool InsertCard(const QByteArray& memory, const QStringList& options, QString* error) {
    return RunPcscScript("card", QStringList{QString::fromLatin1(memory.toHex())} + options, error);
}

bool RemoveCard(QString* error) { return RunPcscScript("uncard", {}, error); }

QByteArray EmulatedCardAtr() { return QByteArray::fromHex("3B8F8001804F0CA000000306030001000000006A"); }

double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void PcscRigTest::SetUp() { OVINTRA_REQUIRE_OR_SKIP(PcscAvailable(), PcscRequired(), kPcscRigName); }

void PcscRigTest::TearDown() {
    // GoogleTest calls TearDown even when SetUp skipped, so a machine without the rig must leave
    // here.
    if (!PcscAvailable()) return;
    QString error;
    EXPECT_TRUE(RunPcscScript("start", {}, &error)) << error.toStdString();
    EXPECT_TRUE(RemoveCard(&error)) << error.toStdString();
}

}  // namespace ovintra::test
