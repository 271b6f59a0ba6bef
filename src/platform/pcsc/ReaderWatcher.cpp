/*
 * Runs a loop on one worker thread that obtains a context, looks the reader up by its number,
 * blocks in SCardGetStatusChange and turns the returned states into Inserted and Removed
 * notifications. Failures go through LoseReader and a pause before the loop starts over, so a
 * restarted service or a replugged reader is picked up again. After construction the owner steps
 * in only through Stop, which shares the stop and finish flags and the context with the worker
 * under the mutex.
 */
#include "platform/pcsc/ReaderWatcher.h"

#include "platform/pcsc/PcscContext.h"

namespace ovintra::pcsc {

namespace {

constexpr DWORD ReaderGoneStates = SCARD_STATE_UNKNOWN | SCARD_STATE_UNAVAILABLE | SCARD_STATE_IGNORE;
// pcsc-lite counts insertions and removals in the upper half of the event state.
unsigned EventCount(DWORD state) { return static_cast<unsigned>((state >> 16) & 0xFFFF); }

}  // namespace

ReaderWatcher::ReaderWatcher(int readerNum, Notify notify) : readerNum_(readerNum), notify_(std::move(notify)) {
    thread_ = std::thread([this] { Run(); });
}

ReaderWatcher::~ReaderWatcher() { Stop(); }

void ReaderWatcher::Stop() {
    if (!thread_.joinable()) return;
    std::unique_lock lock(mutex_);
    stopping_ = true;
    wake_.notify_all();
    // A cancel that lands just before the worker enters its wait is lost, so
    // cancel again until the worker has left.
    while (!finished_) {
        // The wait below gives up the mutex while it sleeps, so the worker can still set
        // finished_. ReleaseContext clears hasContext_ under this mutex before it releases, so a
        // context already released is not cancelled here.
        if (hasContext_) SCardCancel(context_);
        wake_.wait_for(lock, std::chrono::milliseconds(20), [this] { return finished_; });
    }
    lock.unlock();
    thread_.join();
}

bool ReaderWatcher::Pause(std::chrono::milliseconds delay) {
    std::unique_lock lock(mutex_);
    return !wake_.wait_for(lock, delay, [this] { return stopping_; });
}

bool ReaderWatcher::Stopping() {
    std::lock_guard lock(mutex_);
    return stopping_;
}

bool ReaderWatcher::EstablishContext() {
    SCARDCONTEXT context = 0;
    if (SCardEstablishContext(SCARD_SCOPE_SYSTEM, nullptr, nullptr, &context) != SCARD_S_SUCCESS) return false;
    std::lock_guard lock(mutex_);
    context_ = context;
    hasContext_ = true;
    return true;
}

void ReaderWatcher::ReleaseContext() {
    SCARDCONTEXT context = 0;
    {
        std::lock_guard lock(mutex_);
        if (!hasContext_) return;
        context = context_;
        hasContext_ = false;
    }
    SCardReleaseContext(context);
}

void ReaderWatcher::LoseReader() {
    // Retries come through here again and again while the reader is missing; present_ limits them
    // to one Removed per card seen.
    if (present_) notify_(Change::Removed);
    present_ = false;
    reader_.clear();
    knownState_ = SCARD_STATE_UNAWARE;
}

void ReaderWatcher::Report(bool present, unsigned eventCount, bool countKnown) {
    // An insertion and a removal each add one, so a count going from 4 to 6 with a card present
    // both times means one swap. On the first look at a reader eventCount_ is not from the same
    // watch, hence countKnown.
    if (present && present_ && countKnown && eventCount - eventCount_ >= 2) {
        // Taken out and put back between two looks: a new card as far as anyone knows.
        notify_(Change::Removed);
        notify_(Change::Inserted);
    } else if (present != present_) {
        notify_(present ? Change::Inserted : Change::Removed);
    }
    present_ = present;
    eventCount_ = eventCount;
}

void ReaderWatcher::Run() {
    while (!Stopping()) {
        if (!hasContext_ && !EstablishContext()) {
            LoseReader();
            Pause(RetryDelay);
            continue;
        }
        if (reader_.empty()) {
            LONG rv = SCARD_S_SUCCESS;
            const auto names = ListReaders(context_, &rv);
            if (rv != SCARD_S_SUCCESS) {
                if (ServiceLost(rv)) ReleaseContext();
                LoseReader();
                Pause(RetryDelay);
                continue;
            }
            if (readerNum_ < 0 || static_cast<size_t>(readerNum_) >= names.size()) {
                LoseReader();
                Pause(RetryDelay);
                continue;
            }
            reader_ = names[static_cast<size_t>(readerNum_)];
            // With SCARD_STATE_UNAWARE the next wait returns at once with the current state, which
            // is how a card already in the reader gets reported.
            knownState_ = SCARD_STATE_UNAWARE;
        }

        SCARD_READERSTATE state{};
        state.szReader = reader_.c_str();
        state.dwCurrentState = knownState_;
        const bool countKnown = knownState_ != SCARD_STATE_UNAWARE;
        const LONG rv = SCardGetStatusChange(context_, INFINITE, &state, 1);
        // The cancel from Stop ends up here, and the loop condition then lets the thread finish.
        if (rv == SCARD_E_CANCELLED || rv == SCARD_E_TIMEOUT) continue;
        if (rv != SCARD_S_SUCCESS) {
            if (ServiceLost(rv)) ReleaseContext();
            LoseReader();
            Pause(RetryDelay);
            continue;
        }
        // The rest of the state, count included, goes back as dwCurrentState in the next wait and
        // is compared with knownState_ below, so the flag must not stay in it.
        const DWORD event = state.dwEventState & ~static_cast<DWORD>(SCARD_STATE_CHANGED);
        if (event & ReaderGoneStates) {
            LoseReader();
            Pause(RetryDelay);
            continue;
        }
        Report((event & SCARD_STATE_PRESENT) != 0, EventCount(event), countKnown);
        // A state that did not change would only wake the wait again at once.
        if (event == knownState_ && !Pause(std::chrono::milliseconds(100))) break;
        knownState_ = event;
    }
    ReleaseContext();
    std::lock_guard lock(mutex_);
    finished_ = true;
    wake_.notify_all();
}

}  // namespace ovintra::pcsc
