// Runs with PCSCLITE_CSOCK_NAME pointing at a socket that does not exist, so
// pcsc-lite sees no service whatever runs on the machine.
#include "PcscRig.h"

#include "platform/pcsc/TPCSCConnector.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using ovintra::pcsc::TPCSCConnector;

TEST(TPCSCConnectorNoService, WorksWithoutHangingOrSpinning) {
    // Without this variable the client library would look for the machine's real service, and the
    // expectations below would depend on what runs there.
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("PCSCLITE_CSOCK_NAME"));
    auto reader = std::make_unique<TPCSCConnector>();
    QSignalSpy inserted(reader.get(), &TPCSCConnector::OnCardInserted);
    QSignalSpy removed(reader.get(), &TPCSCConnector::OnCardRemoved);
    QSignalSpy active(reader.get(), &TPCSCConnector::OnCardActive);
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(reader->Init());
    EXPECT_FALSE(reader->Initialized());
    EXPECT_TRUE(reader->ReaderList().isEmpty());
    reader->SetReaderNum(0);
    EXPECT_TRUE(reader->Open()) << "the watcher waits for the service";
    EXPECT_FALSE(reader->Connect());
    EXPECT_EQ(reader->CardHandle(), 0);
    EXPECT_LT(timer.elapsed(), 500) << "none of this may block the caller";

    // The CPU time covers all threads of the process, so a watcher polling without pause would add
    // about 1.5 s here, far above the 0.1 s limit. qWait keeps the event loop running, so signals
    // queued from another thread would arrive and be counted below.
    const double cpu = ovintra::test::ProcessCpuSeconds();
    QTest::qWait(1500);
    EXPECT_LT(ovintra::test::ProcessCpuSeconds() - cpu, 0.1);
    EXPECT_EQ(inserted.count() + removed.count() + active.count(), 0);

    timer.restart();
    reader->Close();
    reader->Disconnect();
    // Reopened and then destroyed without Close, so the destructor itself has to end the wait in
    // time.
    reader->Open();
    reader.reset();
    EXPECT_LT(timer.elapsed(), 1000);
}
