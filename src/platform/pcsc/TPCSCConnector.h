#pragma once

// A PC/SC card-reader component over pcsc-lite. One reader, picked by its
// number in the reader list, is watched on a worker thread; its events reach
// the thread that owns the component (the user-interface thread) as queued
// signals, and through the optional callbacks on that same thread.
//
//   TPCSCConnector reader;
//   reader.Init();          // false without pcscd; the watcher still retries
//   reader.SetReaderNum(0);
//   reader.Open();          // OnCardInserted / OnCardRemoved from now on
//   ... in OnCardInserted: reader.Connect();  -> OnCardActive
//   ... reader.CardHandle() for the card-memory library
//
// Nothing here blocks the owning thread for long: no service, no reader or a
// reader that goes away make the watcher back off and retry, never spin.

#include "platform/Export.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

namespace ovintra::pcsc {

class ReaderWatcher;

class OV_EXPORT TPCSCConnector : public QObject {
    Q_OBJECT

public:
    explicit TPCSCConnector(QObject* parent = nullptr);
    ~TPCSCConnector() override;

    TPCSCConnector(const TPCSCConnector&) = delete;
    TPCSCConnector& operator=(const TPCSCConnector&) = delete;

    // Establishes the PC/SC context and reads the reader list. False (never an
    // exception) when the service is not running.
    bool Init();
    bool Initialized() const;
    // The readers pcscd knows now; empty without the service.
    QStringList ReaderList();

    int ReaderNum() const { return readerNum_; }
    // Picks the reader to watch and connect to; a running watcher moves to it.
    void SetReaderNum(int readerNum);

    // Starts watching the reader. A card already in the reader is reported as
    // inserted. True once the watcher runs, also while the service or the
    // reader is missing: it appears when they do.
    bool Open();
    // Stops the watcher (within a second) and drops the connection to the card.
    void Close();
    bool Opened() const;

    // Connects to the card in the reader, shared, T=0 or T=1. OnCardActive
    // follows (queued) when it succeeds.
    bool Connect();
    void Disconnect();
    bool Connected() const { return cardHandle_ != 0; }
    // The handle of the connected card (an SCARDHANDLE), 0 when not connected.
    std::intptr_t CardHandle() const { return cardHandle_; }
    // The protocol negotiated by Connect (SCARD_PROTOCOL_T0 or _T1), 0 when none.
    unsigned long ActiveProtocol() const { return activeProtocol_; }
    // Whether the watcher last saw a card in the reader.
    bool CardPresent() const { return cardPresent_; }

    // Called on the owning thread right after the signal of the same name.
    void SetOnCardInserted(std::function<void()> handler) { onCardInserted_ = std::move(handler); }
    void SetOnCardActive(std::function<void()> handler) { onCardActive_ = std::move(handler); }
    void SetOnCardRemoved(std::function<void()> handler) { onCardRemoved_ = std::move(handler); }

signals:
    void OnCardInserted();
    void OnCardActive();
    void OnCardRemoved();

private:
    enum class Event { Inserted, Removed };
    // Runs on the owning thread; events of an earlier Open are dropped.
    void Deliver(Event event, unsigned generation);
    void DeliverActive(unsigned generation);
    bool EnsureContext();
    void ReleaseContext();

    std::intptr_t context_ = 0;
    int readerNum_ = 0;
    std::intptr_t cardHandle_ = 0;
    unsigned long activeProtocol_ = 0;
    bool cardPresent_ = false;
    unsigned generation_ = 0;
    std::unique_ptr<ReaderWatcher> watcher_;
    std::function<void()> onCardInserted_;
    std::function<void()> onCardActive_;
    std::function<void()> onCardRemoved_;
};

}  // namespace ovintra::pcsc
