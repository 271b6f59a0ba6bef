/*
 * Reads a stretch of card memory over PC/SC and returns it as hexadecimal text. ReadSCMemory
 * checks the range and the buffer, finds the card's protocol, and has ReadAll split the range into
 * short READ BINARY commands, each carried out by Exchange. Bytes gather in one vector and reach
 * the caller's buffer only when the whole range has been read, so a failure partway leaves no
 * partial text.
 */
#include "cardmem/CardMemory.h"

#include <PCSC/winscard.h>

#include <array>
#include <cstddef>
#include <vector>

namespace {

constexpr int AddressSpace = 0x10000;    // P1 and P2 carry a 16-bit address
constexpr int IsoAddressSpace = 0x8000;  // in the ISO form P1's top bit selects a short file instead
constexpr int ChunkSize = 255;           // the most a short Le asks for without the 00 = 256 rule
constexpr int MaxResponseSegments = 16;  // GET RESPONSE rounds a card may ask for

struct Card {
    SCARDHANDLE handle;
    const SCARD_IO_REQUEST* pci;
};

// SCardTransmit needs the protocol header that fits the protocol the connection already uses, so
// it is asked of the handle. A handle with no active protocol, or a dead one, gives false.
bool ProtocolOf(SCARDHANDLE handle, const SCARD_IO_REQUEST** pci) {
    DWORD readerLength = 0;
    DWORD state = 0;
    DWORD protocol = 0;
    std::array<BYTE, MAX_ATR_SIZE> atr{};
    DWORD atrLength = atr.size();
    if (SCardStatus(handle, nullptr, &readerLength, &state, &protocol, atr.data(), &atrLength) != SCARD_S_SUCCESS)
        return false;
    switch (protocol) {
    case SCARD_PROTOCOL_T0: *pci = SCARD_PCI_T0; return true;
    case SCARD_PROTOCOL_T1: *pci = SCARD_PCI_T1; return true;
    case SCARD_PROTOCOL_RAW: *pci = SCARD_PCI_RAW; return true;
    default: return false;
    }
}

// Sends one command and collects its data, following 61 XX with GET RESPONSE.
// False unless the card ends with 90 00 and exactly `expected` bytes came back.
bool Exchange(const Card& card, std::array<BYTE, 5> command, std::size_t expected, std::vector<BYTE>& out) {
    // The vector already holds earlier chunks, so this command's share is counted from here.
    const std::size_t start = out.size();
    for (int round = 0; round < MaxResponseSegments; ++round) {
        // Room for 256 data bytes and the two status bytes.
        std::array<BYTE, 258> response{};
        DWORD length = response.size();
        if (SCardTransmit(card.handle, card.pci, command.data(), command.size(), nullptr, response.data(), &length) !=
                SCARD_S_SUCCESS ||
            length < 2 || length > response.size())
            return false;
        const BYTE sw1 = response[length - 2];
        const BYTE sw2 = response[length - 1];
        // Data is added before the status is judged, so a failed call can leave bytes behind;
        // ReadAll's clear removes them before the next attempt.
        out.insert(out.end(), response.begin(), response.begin() + (length - 2));
        if (out.size() - start > expected) return false;
        if (sw1 == 0x90 && sw2 == 0x00) return out.size() - start == expected;
        if (sw1 != 0x61) return false;
        // Fetches the waiting data. With 16 bytes expected, an answer of 61 10 leads to a GET
        // RESPONSE for 0x10 bytes, and the next answer should be 16 bytes and 90 00.
        command = {0x00, 0xC0, 0x00, 0x00, sw2};
    }
    return false;
}

// Reads in steps of at most 255 bytes. For 600 bytes at 0x0100 it asks for 255 at 0x0100, 255 at
// 0x01FF and 90 at 0x02FE; the second address is sent as P1 = 01, P2 = FF. The caller has already
// limited the range, so the sum of address and size cannot overflow.
bool ReadAll(const Card& card, BYTE cla, int address, int size, std::vector<BYTE>& out) {
    out.clear();
    // The last byte may lie at 0x7FFF. Beyond that P1's top bit would be set and the card would
    // read the address as something else.
    if (cla == 0x00 && address + size > IsoAddressSpace) return false;
    for (int offset = 0; offset < size; offset += ChunkSize) {
        const int at = address + offset;
        const int count = size - offset < ChunkSize ? size - offset : ChunkSize;
        const std::array<BYTE, 5> command{cla, 0xB0, static_cast<BYTE>(at >> 8), static_cast<BYTE>(at & 0xFF),
                                          static_cast<BYTE>(count)};
        if (!Exchange(card, command, static_cast<std::size_t>(count), out)) return false;
    }
    return true;
}

void Clear(char* buffer, int capacity) {
    if (buffer != nullptr && capacity > 0) buffer[0] = '\0';
}

}  // namespace

// The order of the checks is part of the contract: a bad range gives 0 even without a buffer, and
// a question about the length is answered before the card is touched.
extern "C" int ReadSCMemory(int address, int size, intptr_t cardHandle, char* buffer, int capacity) {
    Clear(buffer, capacity);
    // Written as a subtraction so that a huge size cannot overflow the sum. It also limits size to
    // 65536, which keeps the doubling below in range.
    if (size <= 0 || address < 0 || address >= AddressSpace || size > AddressSpace - address) return 0;
    const int length = 2 * size;
    if (buffer == nullptr || capacity < length) return length;

    Card card{static_cast<SCARDHANDLE>(cardHandle), nullptr};
    if (!ProtocolOf(card.handle, &card.pci)) return 0;

    // One transaction, so that no one else's commands land between the chunks.
    const bool locked = SCardBeginTransaction(card.handle) == SCARD_S_SUCCESS;
    std::vector<BYTE> data;
    // The second form is tried only when the first failed, and it starts again from the first
    // byte.
    const bool read = ReadAll(card, 0xFF, address, size, data) || ReadAll(card, 0x00, address, size, data);
    // Ends only a transaction that was begun, and leaves the card as it is, without a reset, for
    // whoever else uses the connection.
    if (locked) SCardEndTransaction(card.handle, SCARD_LEAVE_CARD);
    if (!read) return 0;

    static constexpr char Digits[] = "0123456789ABCDEF";
    for (int i = 0; i < size; ++i) {
        // High half first: the byte 0xA7 becomes "A7".
        buffer[2 * i] = Digits[data[static_cast<std::size_t>(i)] >> 4];
        buffer[2 * i + 1] = Digits[data[static_cast<std::size_t>(i)] & 0x0F];
    }
    if (length < capacity) buffer[length] = '\0';
    return length;
}
