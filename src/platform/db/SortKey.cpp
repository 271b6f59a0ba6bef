#include "platform/db/SortKey.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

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
// which cover code page 1250's letters, and the bytes a text key writes for them.
//
// A text key gives a byte of its own to the weights of ASCII and of the Serbian
// letters (the narrow weights), in weight order from FirstCode; each run of weights
// between two narrow ones has an escape byte ordered between theirs, followed by
// the weight's two bytes. TextEnd, below every code, ends the text.
constexpr unsigned char NullPart = 0x00;
constexpr unsigned char TextEnd = 0x01;
constexpr unsigned char NumberPart = 0x01;
constexpr unsigned FirstCode = 0x02;

struct Table {
    std::array<std::uint16_t, 0x180> weights{};
    std::array<std::uint8_t, 0x180> lead{};  // the character's own byte, or its escape
    std::array<bool, 0x180> escaped{};
    std::vector<std::uint16_t> narrow;  // ascending
    std::vector<std::uint8_t> code;     // code[i]: narrow[i]'s byte
    std::vector<std::uint8_t> below;    // below[i]: weights between narrow[i-1] and narrow[i]; below[n]: above all

    static bool isNarrow(char32_t ch, std::uint16_t w) {
        return ch < 0x80 || (w >= LetterBase && w < LetterBase + 26 * LetterStep && (w - LetterBase) % LetterStep < 4);
    }

    Table() {
        for (char32_t ch = 0; ch < weights.size(); ++ch) {
            weights[ch] = computeWeight(ch);
            if (isNarrow(ch, weights[ch])) narrow.push_back(weights[ch]);
        }
        std::sort(narrow.begin(), narrow.end());
        narrow.erase(std::unique(narrow.begin(), narrow.end()), narrow.end());
        unsigned next = FirstCode;
        code.resize(narrow.size());
        below.assign(narrow.size() + 1, 0);
        for (std::size_t i = 0; i < narrow.size(); ++i) {
            if (i == 0 || narrow[i] - narrow[i - 1] > 1) below[i] = static_cast<std::uint8_t>(next++);
            code[i] = static_cast<std::uint8_t>(next++);
        }
        below[narrow.size()] = static_cast<std::uint8_t>(next++);
        // About 140 bytes are given out; a byte too many would break the order.
        if (next > 0x100) std::abort();
        for (char32_t ch = 0; ch < weights.size(); ++ch) {
            bool wide = false;
            lead[ch] = leadOf(weights[ch], wide);
            escaped[ch] = wide;
        }
    }

    std::uint8_t leadOf(std::uint16_t w, bool& wide) const {
        const auto at = std::lower_bound(narrow.begin(), narrow.end(), w);
        const auto i = static_cast<std::size_t>(at - narrow.begin());
        wide = at == narrow.end() || *at != w;
        return wide ? below[i] : code[i];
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

void AppendNull(std::string& key) { key.push_back(static_cast<char>(NullPart)); }

void AppendInt(std::string& key, std::int64_t value) {
    key.push_back(static_cast<char>(NumberPart));
    appendBigEndian(key, static_cast<std::uint64_t>(value) ^ (std::uint64_t{1} << 63));
}

void AppendReal(std::string& key, double value) {
    if (value == 0.0) value = 0.0;  // -0 sorts with 0
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    bits = (bits >> 63) ? ~bits : bits | (std::uint64_t{1} << 63);
    key.push_back(static_cast<char>(NumberPart));
    appendBigEndian(key, bits);
}

void AppendText(std::string& key, std::string_view utf8) {
    const Table& t = table();
    // At most three bytes for a character of two or more UTF-8 bytes, one for ASCII.
    const std::size_t at = key.size();
    key.resize(at + utf8.size() * 2 + 1);
    auto* out = reinterpret_cast<unsigned char*>(key.data() + at);
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* end = p + utf8.size();
    while (p < end) {
        char32_t ch = *p++;
        if (ch >= 0x80) {
            int extra = ch >= 0xF0 ? 3 : ch >= 0xE0 ? 2 : 1;
            ch &= 0x3F >> extra;
            while (extra-- > 0 && p < end) ch = (ch << 6) | (*p++ & 0x3F);
        }
        std::uint16_t w = 0;
        bool wide = false;
        if (ch < 0x180) {
            *out++ = t.lead[ch];
            if (!t.escaped[ch]) continue;
            w = t.weights[ch];
        } else {
            w = computeWeight(ch);
            *out++ = t.leadOf(w, wide);
            if (!wide) continue;
        }
        *out++ = static_cast<unsigned char>(w >> 8);
        *out++ = static_cast<unsigned char>(w & 0xFF);
    }
    *out++ = TextEnd;
    key.resize(static_cast<std::size_t>(reinterpret_cast<char*>(out) - key.data()));
}

// `from` is the key's length before the part was appended. The tag is inverted too, so null comes
// last in a descending part.
void Invert(std::string& key, std::size_t from) {
    for (std::size_t i = from; i < key.size(); ++i) key[i] = static_cast<char>(~key[i]);
}

}  // namespace ovintra::db::sortkey
