// The card-memory library as the module uses it: loaded by its path, its C
// entry point resolved by name, called with the handle of a connected card.
#include "PcscRig.h"

#include "cardmem/CardMemory.h"
#include "platform/pcsc/TPCSCConnector.h"

#include <QLibrary>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using ovintra::pcsc::TPCSCConnector;
using namespace ovintra::test;

namespace {

// Calls the card-memory library through its C entry point and checks the contract a caller depends
// on: the text it writes, the length it returns and the limits of the buffer. Read wraps each call
// in a buffer with guard bytes and returns what happened as a Call. The first tests need no card,
// since they expect a refusal or a length. The rig tests insert a card, connect with
// TPCSCConnector and pass that connection's handle on, so a card must stay connected while it is
// read.
constexpr char Guard = '\x5A';
// The guard value is the letter Z, neither NUL nor a hex digit, so a digit or terminator written
// past the end changes it.
constexpr int GuardBytes = 8;

// The library object is static, so it is loaded once and the returned pointer stays usable for the
// whole run. Returns nullptr when loading fails or the name is not exported.
ReadSCMemoryFunction LoadEntry() {
    static QLibrary library(QStringLiteral(OVINTRA_CARDMEM_PATH));
    if (!library.isLoaded() && !library.load()) return nullptr;
    return reinterpret_cast<ReadSCMemoryFunction>(library.resolve(OVINTRA_CARDMEM_ENTRY));
}

// One call into a buffer of `capacity` bytes followed by guard bytes; the
// text is what the return value says is there.
struct Call {
    int result = -1;
    std::string text;
    bool guardIntact = false;
    bool firstIsNul = false;
};

// Allocates the guard bytes beyond the capacity but tells the library only the capacity.
Call Read(ReadSCMemoryFunction read, int address, int size, std::intptr_t handle, int capacity) {
    std::vector<char> buffer(static_cast<size_t>(capacity + GuardBytes), Guard);
    Call call;
    call.result = read(address, size, handle, buffer.data(), capacity);
    call.guardIntact = std::all_of(buffer.begin() + capacity, buffer.end(), [](char c) { return c == Guard; });
    // With a capacity of 0 the first byte already belongs to the guard, so it is not examined.
    call.firstIsNul = capacity > 0 && buffer[0] == '\0';
    // A result above the capacity is the length needed and not a count of written characters, so
    // the text stays empty then.
    if (call.result > 0 && call.result <= capacity) call.text.assign(buffer.data(), static_cast<size_t>(call.result));
    return call;
}

std::string Hex(const QByteArray& bytes) { return bytes.toHex().toUpper().toStdString(); }

// The factor 37 is odd, so 256 bytes in a row all differ and a read at a wrong nearby offset
// shows. The first values are 0B, 30 and 55.
QByteArray Pattern(int size) {
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i) bytes[i] = char((i * 37 + 11) & 0xFF);
    return bytes;
}

}  // namespace

TEST(CardMemoryLibrary, ExportsItsEntryPoint) { ASSERT_NE(LoadEntry(), nullptr) << OVINTRA_CARDMEM_PATH; }

// No card needed: these are decided before the card is touched, or fail at the handle.
TEST(CardMemoryLibrary, RefusesBadArgumentsWithoutWritingPastTheBuffer) {
    const auto read = LoadEntry();
    ASSERT_NE(read, nullptr);
    struct Case {
        const char* what;
        int address, size, capacity;
        std::intptr_t handle;
        // Each byte takes two characters, so 4 bytes need 8. The two length answers come back
        // although the handle is 0, which means that the room is checked before the handle. "range
        // past 16 bits" starts at a valid address, but 0xFFFE + 4 goes beyond 0x10000.
        int expected;
    } cases[] = {
        {"size 0", 0, 0, 16, 0, 0},
        {"negative size", 0, -4, 16, 0, 0},
        {"negative address", -1, 4, 16, 0, 0},
        {"address past 16 bits", 0x10000, 4, 16, 0, 0},
        {"range past 16 bits", 0xFFFE, 4, 16, 0, 0},
        {"no handle", 0, 4, 16, 0, 0},
        {"made-up handle", 0, 4, 16, 0x1234567, 0},
        {"buffer one short: the needed length", 0, 4, 7, 0, 8},
        {"no room at all", 0, 50, 0, 0, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Call call = Read(read, c.address, c.size, c.handle, c.capacity);
        EXPECT_EQ(call.result, c.expected);
        EXPECT_TRUE(call.guardIntact);
        // Even a failed call leaves an empty string wherever there is room for one character.
        if (c.capacity > 0) {
            EXPECT_TRUE(call.firstIsNul);
        }
    }
    EXPECT_EQ(read(0, 50, 0, nullptr, 0), 100) << "a NULL buffer asks for the length";
}

class CardMemoryRig : public PcscRigTest {
protected:
    // Puts the card in and connects to it; the handle in handle().
    void InsertAndConnect(const QByteArray& memory, const QStringList& options = {}) {
        QString error;
        ASSERT_TRUE(InsertCard(memory, options, &error)) << error.toStdString();
        ASSERT_TRUE(reader_.Init());
        ASSERT_TRUE(reader_.Connect());
    }
    std::intptr_t handle() const { return reader_.CardHandle(); }
    // Kept as a member because the handle it gives out is valid only while this object stays
    // connected.
    TPCSCConnector reader_;
};

TEST_F(CardMemoryRig, ReadsTheCardAsUpperCaseHex) {
    const auto read = LoadEntry();
    ASSERT_NE(read, nullptr);
    const QByteArray memory = Pattern(700);
    struct Case {
        const char* what;
        // The card holds 700 bytes, so address 699 is its last one, and 100 + 511 ends at 611,
        // still inside.
        int address, size;
    } cases[] = {
        {"the first bytes", 0, 16},
        {"at an offset", 5, 3},
        {"one byte", 699, 1},
        {"more than one command", 0, 600},
        {"across chunks at an offset", 100, 511},
    };
    QStringList cards[] = {{}, {"--iso-only"}};
    for (const auto& options : cards) {
        SCOPED_TRACE(options.join(" ").toStdString());
        InsertAndConnect(memory, options);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            // Two characters for each byte and one for the closing NUL.
            const Call call = Read(read, c.address, c.size, handle(), 2 * c.size + 1);
            EXPECT_EQ(call.result, 2 * c.size);
            EXPECT_EQ(call.text, Hex(memory.mid(c.address, c.size)));
            EXPECT_TRUE(call.guardIntact);
        }
        // Releases the card before the next round inserts one with other options.
        reader_.Disconnect();
    }
}

TEST_F(CardMemoryRig, FillsAnExactBufferWithoutTheNul) {
    const auto read = LoadEntry();
    ASSERT_NE(read, nullptr);
    const QByteArray memory = QByteArray::fromHex("ABCDEF0102");
    InsertAndConnect(memory);
    // Five bytes fill all ten places, so there is no room for a terminator. The caller has to use
    // the returned length, not look for a NUL.
    const Call exact = Read(read, 0, 5, handle(), 10);
    EXPECT_EQ(exact.result, 10);
    EXPECT_EQ(exact.text, "ABCDEF0102");
    EXPECT_TRUE(exact.guardIntact);

    const Call roomy = Read(read, 1, 2, handle(), 64);
    EXPECT_EQ(roomy.result, 4);
    EXPECT_EQ(roomy.text, "CDEF");

    // One place short: nothing is cut off to fit. The result is the length needed and the buffer
    // holds an empty string.
    const Call tooSmall = Read(read, 0, 5, handle(), 9);
    EXPECT_EQ(tooSmall.result, 10) << "more than the capacity: the caller must refuse it";
    EXPECT_TRUE(tooSmall.firstIsNul);
    EXPECT_TRUE(tooSmall.guardIntact);
}

TEST_F(CardMemoryRig, GivesEmptyTextWhenTheCardCannotBeRead) {
    const auto read = LoadEntry();
    ASSERT_NE(read, nullptr);
    {
        SCOPED_TRACE("beyond the card's memory");
        InsertAndConnect(Pattern(32));
        // 16 + 17 is 33, one byte more than the card's 32. The 16 bytes that do exist are not
        // returned as a partial answer.
        const Call call = Read(read, 16, 17, handle(), 64);
        EXPECT_EQ(call.result, 0);
        EXPECT_TRUE(call.firstIsNul);
        reader_.Disconnect();
    }
    {
        SCOPED_TRACE("a card that refuses every read");
        InsertAndConnect(Pattern(32), {"--unreadable"});
        const Call call = Read(read, 0, 4, handle(), 64);
        EXPECT_EQ(call.result, 0);
        EXPECT_TRUE(call.firstIsNul);
    }
    {
        SCOPED_TRACE("the card was taken out");
        // Still the handle from the block above, which did not disconnect, so the connection was
        // open when the card left.
        const std::intptr_t stale = handle();
        QString error;
        ASSERT_TRUE(RemoveCard(&error)) << error.toStdString();
        const Call call = Read(read, 0, 4, stale, 64);
        EXPECT_EQ(call.result, 0);
        EXPECT_TRUE(call.guardIntact);
    }
    {
        SCOPED_TRACE("a handle already disconnected");
        InsertAndConnect(Pattern(32));
        // Here the card stays in and only the connection ends, so the number refers to nothing any
        // more.
        const std::intptr_t old = handle();
        reader_.Disconnect();
        EXPECT_EQ(Read(read, 0, 4, old, 64).result, 0);
    }
}
