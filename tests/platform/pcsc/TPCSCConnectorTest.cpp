/*
 * Drives a TPCSCConnector against a PC/SC service whose emulated card is inserted, removed or
 * taken away by helper calls, and checks the events and states that result. A test usually calls
 * Init, attaches a Recorder, calls Open and then changes the card or the service. Events come from
 * a watching worker but are delivered through the Qt event queue, so a test sees them only after
 * it has run the event loop with WaitFor or qWait. That delay is itself under test: some checks
 * stand deliberately before the loop runs. Connect is a separate step from insertion and is what
 * leads to the active event.
 */
#include "PcscRig.h"

#include "platform/pcsc/TPCSCConnector.h"

#include <PCSC/winscard.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <array>
#include <memory>

using ovintra::pcsc::TPCSCConnector;
using namespace ovintra::test;

namespace {

// Passed to InsertCard as the card content; no test here reads these sixteen bytes back.
const QByteArray Memory = QByteArray::fromHex("00112233445566778899AABBCCDDEEFF");
constexpr int EventTimeoutMs = 5000;

// The count is the spy's total since it was created, not the number of new signals, so waiting for
// a second insertion means passing 2. If the total is already reached, it returns at once without
// running the event loop.
bool WaitFor(QSignalSpy& spy, int count = 1, int timeoutMs = EventTimeoutMs) {
    QElapsedTimer timer;
    // The wait goes in slices of 100 ms, each ended early by a signal, so a timeout can overshoot
    // by about one slice.
    timer.start();
    while (spy.count() < count && timer.elapsed() < timeoutMs) spy.wait(100);
    return spy.count() >= count;
}

// The events of one component, with the thread each arrived on.
struct Recorder {
    explicit Recorder(TPCSCConnector& reader)
        : inserted(&reader, &TPCSCConnector::OnCardInserted),
          active(&reader, &TPCSCConnector::OnCardActive),
          removed(&reader, &TPCSCConnector::OnCardRemoved) {
        // Adding the bool counts one for each event emitted outside the application's thread; a
        // correct run leaves the sum at 0.
        auto check = [this] { offThread += QThread::currentThread() != qApp->thread(); };
        // A direct connection runs the check in the thread that emits. A queued one would run in
        // the reader's own thread and hide an emission from the worker.
        QObject::connect(&reader, &TPCSCConnector::OnCardInserted, &reader, check, Qt::DirectConnection);
        QObject::connect(&reader, &TPCSCConnector::OnCardRemoved, &reader, check, Qt::DirectConnection);
        QObject::connect(&reader, &TPCSCConnector::OnCardActive, &reader, check, Qt::DirectConnection);
    }
    // Used where silence is expected, so that a stray event of any of the three kinds fails the
    // test.
    int total() const { return int(inserted.count() + active.count() + removed.count()); }
    QSignalSpy inserted, active, removed;
    int offThread = 0;
};

// Asks the service about the handle directly instead of relying on the component's own state. An
// empty result means that SCardStatus refused the handle, which the lifecycle test uses to prove
// that an old handle is dead.
QByteArray AtrOf(std::intptr_t handle, DWORD* state) {
    std::array<BYTE, MAX_ATR_SIZE> atr{};
    // In and out: the buffer's capacity going in, the real ATR length coming back, which then
    // sizes the returned array.
    DWORD atrLength = atr.size();
    DWORD readerLength = 0;
    DWORD protocol = 0;
    if (SCardStatus(static_cast<SCARDHANDLE>(handle), nullptr, &readerLength, state, &protocol, atr.data(),
                    &atrLength) != SCARD_S_SUCCESS)
        return {};
    return QByteArray(reinterpret_cast<const char*>(atr.data()), int(atrLength));
}

}  // namespace

// Adds nothing to the base fixture but gives these tests their own suite name.
class TPCSCConnectorRig : public PcscRigTest {};

TEST_F(TPCSCConnectorRig, CardLifecycleReachesTheOwningThread) {
    TPCSCConnector reader;
    ASSERT_TRUE(reader.Init());
    const QStringList readers = reader.ReaderList();
    ASSERT_FALSE(readers.isEmpty());
    EXPECT_TRUE(readers.first().startsWith("Virtual PCD")) << readers.join(", ").toStdString();
    int callbacks = 0;
    // The callbacks are a second way of being notified, beside the signals. They share one
    // counter, so one full card cycle must bring it to exactly 3.
    reader.SetOnCardInserted([&] { ++callbacks; });
    reader.SetOnCardActive([&] { ++callbacks; });
    reader.SetOnCardRemoved([&] { ++callbacks; });
    Recorder events(reader);
    reader.SetReaderNum(0);
    ASSERT_TRUE(reader.Open());
    // Runs the event loop as well as waiting, so a false event would be delivered here and
    // counted.
    QTest::qWait(300);
    EXPECT_EQ(events.total(), 0) << "an empty reader reports nothing";

    QString error;
    ASSERT_TRUE(InsertCard(Memory, {}, &error)) << error.toStdString();
    ASSERT_TRUE(WaitFor(events.inserted));
    EXPECT_TRUE(reader.CardPresent());
    EXPECT_FALSE(reader.Connected());
    EXPECT_EQ(events.active.count(), 0) << "active only follows Connect";

    ASSERT_TRUE(reader.Connect());
    EXPECT_TRUE(reader.Connected());
    ASSERT_NE(reader.CardHandle(), 0);
    EXPECT_NE(reader.ActiveProtocol(), 0u);
    // No event loop has run since Connect returned, so a count above 0 here would mean that the
    // signal was raised inside the call.
    EXPECT_EQ(events.active.count(), 0) << "OnCardActive is queued, never re-entrant";
    ASSERT_TRUE(WaitFor(events.active));
    DWORD state = 0;
    EXPECT_EQ(AtrOf(reader.CardHandle(), &state).toHex(), EmulatedCardAtr().toHex());
    EXPECT_TRUE(reader.Connect()) << "connecting again keeps the connection";
    // Saved now because CardHandle goes back to 0 on removal, and the old value is needed to ask
    // the service about it afterwards.
    const std::intptr_t handle = reader.CardHandle();

    ASSERT_TRUE(RemoveCard(&error)) << error.toStdString();
    ASSERT_TRUE(WaitFor(events.removed));
    EXPECT_FALSE(reader.Connected());
    EXPECT_EQ(reader.CardHandle(), 0);
    EXPECT_FALSE(reader.CardPresent());
    EXPECT_TRUE(AtrOf(handle, &state).isEmpty()) << "the old handle was released";

    EXPECT_EQ(events.inserted.count(), 1);
    EXPECT_EQ(events.active.count(), 1);
    EXPECT_EQ(events.removed.count(), 1);
    EXPECT_EQ(callbacks, 3);
    EXPECT_EQ(events.offThread, 0);
}

TEST_F(TPCSCConnectorRig, CardAlreadyInTheReaderIsReportedAtOpen) {
    QString error;
    ASSERT_TRUE(InsertCard(Memory, {}, &error)) << error.toStdString();
    TPCSCConnector reader;
    reader.Init();
    Recorder events(reader);
    reader.Open();
    ASSERT_TRUE(WaitFor(events.inserted));
    // WaitFor returned at the first insertion; the extra time lets a duplicate show up, for
    // example one from the first state query and one from a later change.
    QTest::qWait(300);
    EXPECT_EQ(events.inserted.count(), 1) << "one card, one insertion";
    ASSERT_TRUE(reader.Connect());
    ASSERT_TRUE(WaitFor(events.active));
}

TEST_F(TPCSCConnectorRig, ConnectWithoutACardFails) {
    TPCSCConnector reader;
    ASSERT_TRUE(reader.Init());
    Recorder events(reader);
    reader.Open();
    EXPECT_FALSE(reader.Connect());
    EXPECT_FALSE(reader.Connected());
    EXPECT_EQ(reader.CardHandle(), 0);
    // Gives an event wrongly queued by the failed Connect time to arrive.
    QTest::qWait(300);
    EXPECT_EQ(events.total(), 0);
}

TEST_F(TPCSCConnectorRig, CloseEndsTheWaitWithinASecond) {
    // Held by pointer so that the destructor can be run, and timed, at a chosen point.
    auto reader = std::make_unique<TPCSCConnector>();
    reader->Init();
    // Opening and closing at once also hits the moment before the worker enters its wait.
    for (int delayMs : {0, 0, 1, 5, 20, 300}) {
        // The same object is opened again in each round, so Close must leave it reusable.
        ASSERT_TRUE(reader->Open());
        QTest::qWait(delayMs);
        QElapsedTimer timer;
        timer.start();
        reader->Close();
        EXPECT_LT(timer.elapsed(), 1000) << "after " << delayMs << " ms";
        EXPECT_FALSE(reader->Opened());
    }
    reader->Open();
    QTest::qWait(200);
    QElapsedTimer timer;
    timer.start();
    // The reader is still open here, so the destructor itself has to end the worker's wait, within
    // the same limit as Close.
    reader.reset();
    EXPECT_LT(timer.elapsed(), 1000) << "the destructor closes";
}

TEST_F(TPCSCConnectorRig, EventsPendingAtCloseAreDropped) {
    TPCSCConnector reader;
    reader.Init();
    Recorder events(reader);
    reader.Open();
    QString error;
    // The script blocks this thread until the card is present, so the insertion waits in the queue.
    ASSERT_TRUE(InsertCard(Memory, {}, &error)) << error.toStdString();
    // The insertion is still undelivered at this point. The wait that follows runs the event loop,
    // and nothing may come out of it.
    reader.Close();
    QTest::qWait(300);
    EXPECT_EQ(events.total(), 0);
    EXPECT_FALSE(reader.CardPresent());
}

TEST_F(TPCSCConnectorRig, MissingReaderStaysQuietAndCheap) {
    // Neither number names an existing reader. Open still succeeds, and the card inserted below
    // must not be reported by falling back to another reader.
    for (int readerNum : {7, -1}) {
        SCOPED_TRACE(readerNum);
        TPCSCConnector reader;
        reader.Init();
        reader.SetReaderNum(readerNum);
        Recorder events(reader);
        ASSERT_TRUE(reader.Open());
        QString error;
        ASSERT_TRUE(InsertCard(Memory, {}, &error)) << error.toStdString();
        // Measured for the whole process: 0.2 s of CPU in 1.5 s of waiting allows about 13 % of
        // one core.
        const double cpu = ProcessCpuSeconds();
        QTest::qWait(1500);
        EXPECT_LT(ProcessCpuSeconds() - cpu, 0.2) << "the watcher must back off, not spin";
        EXPECT_EQ(events.total(), 0);
        EXPECT_FALSE(reader.Connect());
        QElapsedTimer timer;
        timer.start();
        reader.Close();
        EXPECT_LT(timer.elapsed(), 1000);
        // Leaves the reader empty for the next round, which inserts the card again.
        ASSERT_TRUE(RemoveCard(&error)) << error.toStdString();
    }
}

TEST_F(TPCSCConnectorRig, SwitchingReaderNumberMovesTheWatcher) {
    QString error;
    ASSERT_TRUE(InsertCard(Memory, {}, &error)) << error.toStdString();
    TPCSCConnector reader;
    reader.Init();
    reader.SetReaderNum(1);
    Recorder events(reader);
    reader.Open();
    QTest::qWait(500);
    EXPECT_EQ(events.total(), 0) << "reader 1 is empty";
    // Changed while open and without another Open, so the running watcher itself has to move to
    // the reader that holds the card.
    reader.SetReaderNum(0);
    EXPECT_TRUE(reader.Opened());
    ASSERT_TRUE(WaitFor(events.inserted));
}

TEST_F(TPCSCConnectorRig, SurvivesTheServiceGoingAwayAndComingBack) {
    TPCSCConnector reader;
    ASSERT_TRUE(reader.Init());
    Recorder events(reader);
    reader.Open();
    QString error;
    ASSERT_TRUE(InsertCard(Memory, {}, &error)) << error.toStdString();
    ASSERT_TRUE(WaitFor(events.inserted));
    ASSERT_TRUE(reader.Connect());

    ASSERT_TRUE(RunPcscScript("stop", {}, &error)) << error.toStdString();
    // RemoveCard was not called; the component has to turn the loss of the service into a removal.
    ASSERT_TRUE(WaitFor(events.removed)) << "the card went with the service";
    EXPECT_FALSE(reader.Connected());
    const double cpu = ProcessCpuSeconds();
    QTest::qWait(2000);
    EXPECT_LT(ProcessCpuSeconds() - cpu, 0.2) << "no busy loop while the service is down";
    EXPECT_FALSE(reader.Connect());
    EXPECT_TRUE(reader.ReaderList().isEmpty());

    ASSERT_TRUE(RunPcscScript("start", {}, &error)) << error.toStdString();
    ASSERT_TRUE(InsertCard(Memory, {}, &error)) << error.toStdString();
    // Waits for 2 because the spy still holds the insertion from before the service stopped.
    ASSERT_TRUE(WaitFor(events.inserted, 2)) << "the watcher found the new service";
    ASSERT_TRUE(reader.Connect()) << "the component's context was established again";
    DWORD state = 0;
    // Reading the ATR through the new handle shows that the connection works and that no stale
    // handle was kept.
    EXPECT_EQ(AtrOf(reader.CardHandle(), &state).toHex(), EmulatedCardAtr().toHex());
    EXPECT_EQ(events.offThread, 0);
}
