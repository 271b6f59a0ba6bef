/*
 * Joins two independent PC/SC paths: a ReaderWatcher with its own context reports card changes,
 * while listing readers and connecting use the context held here. Watcher events are queued to the
 * owning thread, where Deliver updates the state, emits the signal and then runs the callback.
 * Open and Close each advance generation_, and queued calls carry the number they were made under,
 * so those from an earlier session are recognised and dropped.
 */
#include "platform/pcsc/TPCSCConnector.h"

#include "platform/pcsc/PcscContext.h"
#include "platform/pcsc/ReaderWatcher.h"

#include <QMetaObject>
#include <QPointer>

namespace ovintra::pcsc {

namespace {

// The header keeps PC/SC values as std::intptr_t and does not include winscard.h; these two turn
// them back.
SCARDCONTEXT AsContext(std::intptr_t value) { return static_cast<SCARDCONTEXT>(value); }
SCARDHANDLE AsHandle(std::intptr_t value) { return static_cast<SCARDHANDLE>(value); }

}  // namespace

TPCSCConnector::TPCSCConnector(QObject* parent) : QObject(parent) {}

TPCSCConnector::~TPCSCConnector() {
    // Close comes first so that the watcher is joined and the card disconnected while the context
    // still exists.
    Close();
    ReleaseContext();
}

bool TPCSCConnector::EnsureContext() {
    if (context_ != 0 && SCardIsValidContext(AsContext(context_)) == SCARD_S_SUCCESS) return true;
    // Dropping a stale context also clears the card handle, so Connected() can turn false after a
    // mere ReaderList or Init.
    ReleaseContext();
    SCARDCONTEXT context = 0;
    if (SCardEstablishContext(SCARD_SCOPE_SYSTEM, nullptr, nullptr, &context) != SCARD_S_SUCCESS) return false;
    context_ = static_cast<std::intptr_t>(context);
    return true;
}

void TPCSCConnector::ReleaseContext() {
    if (context_ == 0) return;
    // The card's handle belongs to the context and dies with it.
    cardHandle_ = 0;
    activeProtocol_ = 0;
    SCardReleaseContext(AsContext(context_));
    context_ = 0;
}

bool TPCSCConnector::Init() { return EnsureContext(); }

bool TPCSCConnector::Initialized() const { return context_ != 0; }

QStringList TPCSCConnector::ReaderList() {
    QStringList result;
    if (!EnsureContext()) return result;
    LONG rv = SCARD_S_SUCCESS;
    auto names = ListReaders(AsContext(context_), &rv);
    // One retry with a fresh context when the service was lost; an open card connection is given
    // up with the old one.
    if (ServiceLost(rv) && (ReleaseContext(), EnsureContext())) names = ListReaders(AsContext(context_), &rv);
    for (const auto& name : names) result << QString::fromStdString(name);
    return result;
}

void TPCSCConnector::SetReaderNum(int readerNum) {
    if (readerNum == readerNum_) return;
    // Must be read before Close, which resets the watcher that Opened looks at.
    const bool wasOpen = Opened();
    Close();
    readerNum_ = readerNum;
    if (wasOpen) Open();
}

bool TPCSCConnector::Open() {
    if (watcher_) return true;
    // If this Open gets 1, Close makes it 2 and the next Open 3, so an event still queued with 1
    // no longer matches in Deliver.
    const unsigned generation = ++generation_;
    QPointer<TPCSCConnector> self(this);
    watcher_ = std::make_unique<ReaderWatcher>(readerNum_, [self, generation](ReaderWatcher::Change change) {
        const Event event = change == ReaderWatcher::Change::Inserted ? Event::Inserted : Event::Removed;
        // The watcher is joined before the component goes, so `self` is alive here;
        // the queued call is dropped if it goes before the call is delivered.
        QMetaObject::invokeMethod(
            self.data(),
            [self, event, generation] {
                if (self) self->Deliver(event, generation);
            },
            Qt::QueuedConnection);
    });
    return true;
}

void TPCSCConnector::Close() {
    ++generation_;
    watcher_.reset();
    Disconnect();
    // Closing emits no OnCardRemoved, even when a card was present.
    cardPresent_ = false;
}

bool TPCSCConnector::Opened() const { return watcher_ != nullptr; }

bool TPCSCConnector::Connect() {
    if (Connected()) return true;
    // The second round is reached only after a lost service; a missing reader or card fails at
    // once.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!EnsureContext()) return false;
        LONG rv = SCARD_S_SUCCESS;
        const auto names = ListReaders(AsContext(context_), &rv);
        if (rv == SCARD_S_SUCCESS) {
            if (readerNum_ < 0 || static_cast<size_t>(readerNum_) >= names.size()) return false;
            SCARDHANDLE handle = 0;
            DWORD protocol = 0;
            rv = SCardConnect(AsContext(context_), names[static_cast<size_t>(readerNum_)].c_str(), SCARD_SHARE_SHARED,
                              SCARD_PROTOCOL_T0 | SCARD_PROTOCOL_T1, &handle, &protocol);
            if (rv == SCARD_S_SUCCESS) {
                cardHandle_ = static_cast<std::intptr_t>(handle);
                activeProtocol_ = protocol;
                const unsigned generation = generation_;
                // Queued, so OnCardActive comes after Connect has returned, even when Connect is
                // called from an OnCardInserted handler.
                QMetaObject::invokeMethod(
                    this, [this, generation] { DeliverActive(generation); }, Qt::QueuedConnection);
                return true;
            }
        }
        // A restarted pcscd no longer knows this context: one more try with a new one.
        if (!ServiceLost(rv)) return false;
        ReleaseContext();
    }
    return false;
}

void TPCSCConnector::Disconnect() {
    if (cardHandle_ == 0) return;
    // Leaves the card as it is, without a reset or power-down, since the connection is shared.
    SCardDisconnect(AsHandle(cardHandle_), SCARD_LEAVE_CARD);
    cardHandle_ = 0;
    activeProtocol_ = 0;
}

void TPCSCConnector::Deliver(Event event, unsigned generation) {
    if (generation != generation_ || !watcher_) return;
    if (event == Event::Inserted) {
        cardPresent_ = true;
        emit OnCardInserted();
        // A slot of the signal may have called Close or SetReaderNum, which advances generation_;
        // the callback would then belong to a finished session.
        if (generation == generation_ && onCardInserted_) onCardInserted_();
    } else {
        cardPresent_ = false;
        // The handle of a card that left is of no use to anyone.
        Disconnect();
        emit OnCardRemoved();
        if (generation == generation_ && onCardRemoved_) onCardRemoved_();
    }
}

void TPCSCConnector::DeliverActive(unsigned generation) {
    // Tests the connection rather than the watcher, because Connect also works without Open.
    if (generation != generation_ || !Connected()) return;
    emit OnCardActive();
    if (generation == generation_ && onCardActive_) onCardActive_();
}

}  // namespace ovintra::pcsc
