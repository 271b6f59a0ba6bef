/*
 * Builds sort keys by appending one part per value to a byte string. A part opens with a tag byte,
 * 0 for null and 1 for a value, so null comes first whatever the type. Numbers follow as eight
 * big-endian bytes, text as two-byte weights closed by two zero bytes. Weights below 0x180 come
 * from a table filled on first use, the others are computed per character; a caller wanting a
 * descending part inverts it after appending.
 */
#include "platform/db/SortKey.h"

#include <QString>

#include <array>
#include <cstring>

namespace ovintra::db::sortkey {

namespace {

constexpr std::uint16_t LetterBase = 0x1000;
constexpr std::uint16_t LetterStep = 16;

// Letters stand 16 apart, leaving room for variants 0 to 15: 'c' is 0x1020, 'č' 0x1021, and 'd'
// starts at 0x1030. A larger variant would run into the next letter.
std::uint16_t letter(char base, int variant) {
    return static_cast<std::uint16_t>(LetterBase + (base - 'a') * LetterStep + variant);
}

std::uint16_t computeWeight(char32_t ch) {
    if (ch >= 'A' && ch <= 'Z') ch += 'a' - 'A';
    if (ch >= 'a' && ch <= 'z') return letter(static_cast<char>(ch), 0);
    if (ch >= '0' && ch <= '9') return static_cast<std::uint16_t>(0x0800 + (ch - '0'));
    if (ch < 0x80) return static_cast<std::uint16_t>(0x0100 + ch);
    if (ch > 0xFFFF) return 0xFFFF;
    const QChar lower = QChar(static_cast<char16_t>(ch)).toLower();
    switch (lower.unicode()) {
    case u'č': return letter('c', 1);
    case u'ć': return letter('c', 2);
    case u'đ': return letter('d', 1);
    case u'š': return letter('s', 1);
    case u'ž': return letter('z', 1);
    case u'ł': return letter('l', 3);
    default: break;
    }
    // Other accented Latin letters follow their base letter and the Serbian ones.
    const QString decomposed = lower.decomposition();
    if (!decomposed.isEmpty()) {
        const char16_t base = decomposed.at(0).unicode();
        if (base >= 'a' && base <= 'z')
            return letter(static_cast<char>(base), 4 + static_cast<int>(lower.unicode() % 11));
    }
    // Halving keeps the result at or below 0x9FFF, above all Latin letters and below the 0xFFFF of
    // characters past 16 bits.
    return static_cast<std::uint16_t>(0x2000 + (lower.unicode() >> 1));
}

// Weights of the characters below 0x180 (ASCII, Latin-1, Latin Extended-A),
// which cover code page 1250's letters.
struct Table {
    std::array<std::uint16_t, 0x180> weights{};
    Table() {
        for (char32_t ch = 0; ch < weights.size(); ++ch) weights[ch] = computeWeight(ch);
    }
};

const Table& table() {
    static const Table t;
    return t;
}

void appendBigEndian(std::string& key, std::uint64_t value) {
    char bytes[8];
    for (int i = 7; i >= 0; --i) {
        bytes[i] = static_cast<char>(value & 0xFF);
        value >>= 8;
    }
    key.append(bytes, 8);
}

}  // namespace

std::uint16_t Weight(char32_t ch) {
    if (ch < 0x180) return table().weights[ch];
    return computeWeight(ch);
}

void AppendNull(std::string& key) { key.push_back('\0'); }

void AppendInt(std::string& key, std::int64_t value) {
    key.push_back('\1');
    // Flipping the sign bit makes signed order match byte order: -1 becomes 0x7FFF..., 0 becomes
    // 0x8000....
    appendBigEndian(key, static_cast<std::uint64_t>(value) ^ (std::uint64_t{1} << 63));
}

void AppendReal(std::string& key, double value) {
    if (value == 0.0) value = 0.0;  // -0 sorts with 0
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    // Negative numbers are complemented whole, since a larger magnitude must sort earlier; others
    // only gain the top bit. So -1.0 starts with 0x400F and 1.0 with 0xBFF0.
    bits = (bits >> 63) ? ~bits : bits | (std::uint64_t{1} << 63);
    key.push_back('\1');
    appendBigEndian(key, bits);
}

void AppendText(std::string& key, std::string_view utf8) {
    key.push_back('\1');
    const auto& weights = table().weights;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* end = p + utf8.size();
    while (p < end) {
        char32_t ch = *p++;
        if (ch >= 0x80) {
            int extra = ch >= 0xF0 ? 3 : ch >= 0xE0 ? 2 : 1;
            // Keeps the lead byte's payload: C4 8D gives 4, then 4 << 6 | 0x0D = 0x10D, which is
            // 'č'.
            ch &= 0x3F >> extra;
            while (extra-- > 0 && p < end) ch = (ch << 6) | (*p++ & 0x3F);
        }
        const std::uint16_t w = ch < 0x180 ? weights[ch] : computeWeight(ch);
        key.push_back(static_cast<char>(w >> 8));
        key.push_back(static_cast<char>(w & 0xFF));
    }
    // No weight is below 0x0100, so this end mark sorts before any further character and "ab"
    // precedes "abc", whatever part follows.
    key.push_back('\0');
    key.push_back('\0');
}

// `from` is the key's length before the part was appended. The tag is inverted too, so null comes
// last in a descending part.
void Invert(std::string& key, std::size_t from) {
    for (std::size_t i = from; i < key.size(); ++i) key[i] = static_cast<char>(~key[i]);
}

}  // namespace ovintra::db::sortkey
