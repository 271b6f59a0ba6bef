/*
 * Tells from a PC/SC result whether the context is lost, and lists reader names by asking first
 * for the length, then for the data.
 */
#include "platform/pcsc/PcscContext.h"

namespace ovintra::pcsc {

bool ServiceLost(LONG result) {
    return result == SCARD_E_NO_SERVICE || result == SCARD_E_SERVICE_STOPPED || result == SCARD_E_INVALID_HANDLE;
}

std::vector<std::string> ListReaders(SCARDCONTEXT context, LONG* result) {
    std::vector<std::string> names;
    DWORD length = 0;
    LONG rv = SCardListReaders(context, nullptr, nullptr, &length);
    if (rv == SCARD_S_SUCCESS && length > 0) {
        // The list may grow between the two calls; then it is simply asked again next time.
        std::vector<char> buffer(length);
        rv = SCardListReaders(context, nullptr, buffer.data(), &length);
        if (rv == SCARD_S_SUCCESS) {
            buffer.back() = '\0';
            // The names lie one after another, each ended by a zero, and an empty one closes the
            // list.
            for (const char* p = buffer.data(); p < buffer.data() + length && *p != '\0'; p += names.back().size() + 1)
                names.emplace_back(p);
        }
    }
    // Having no reader is a normal state, so callers get success with an empty list.
    if (rv == SCARD_E_NO_READERS_AVAILABLE) rv = SCARD_S_SUCCESS;
    if (result) *result = rv;
    return names;
}

}  // namespace ovintra::pcsc
