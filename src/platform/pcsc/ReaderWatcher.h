#pragma once

// The worker thread of TPCSCConnector: waits in SCardGetStatusChange on one
// reader, with a context of its own, and reports when a card comes and goes.
// Without the service or the reader it backs off and tries again.

#include <PCSC/winscard.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace ovintra::pcsc {

class ReaderWatcher {
public:
    enum class Change { Inserted, Removed };
    // Called on the watcher's thread.
    using Notify = std::function<void(Change)>;

    static constexpr std::chrono::milliseconds RetryDelay{500};

    ReaderWatcher(int readerNum, Notify notify);
    ~ReaderWatcher();

    ReaderWatcher(const ReaderWatcher&) = delete;
    ReaderWatcher& operator=(const ReaderWatcher&) = delete;

    // Ends the wait through SCardCancel and joins the thread; called from the owner.
    void Stop();

private:
    void Run();
    // Sleeps unless stopping; false once stopping.
    bool Pause(std::chrono::milliseconds delay);
    bool Stopping();
    bool EstablishContext();
    void ReleaseContext();
    // The card, if one was seen, is gone with the reader or the service.
    void LoseReader();
    void Report(bool present, unsigned eventCount, bool countKnown);

    const int readerNum_;
    const Notify notify_;

    std::mutex mutex_;  // guards the fields below; never held while waiting on pcscd
    std::condition_variable wake_;
    bool stopping_ = false;
    bool finished_ = false;
    SCARDCONTEXT context_ = 0;
    bool hasContext_ = false;

    // Used by the worker thread only.
    std::string reader_;
    DWORD knownState_ = SCARD_STATE_UNAWARE;
    bool present_ = false;
    unsigned eventCount_ = 0;

    std::thread thread_;
};

}  // namespace ovintra::pcsc
