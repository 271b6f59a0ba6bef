/*
 * Gives text the weights of cp1250_general_ci and builds comparison, pattern matching and key
 * folding on them. UTF-8 input goes through nextCodePoint, which reads a code point at a byte
 * position, and cp1250Weight, which turns it into a number; two letters are equal when their
 * numbers are. cp1250Compare and cp1250Like walk their texts this way, side by side. cp1250Key
 * instead rewrites a QString through a replacement table derived once from the same weights, so
 * keys and comparisons fold the same letters.
 */
#include "platform/db/TextCollation.h"

#include <QList>

#include <algorithm>
#include <array>
#include <map>
#include <utility>

namespace ovintra::db {

namespace {

// Weights measured from MariaDB's cp1250_general_ci, one byte of code page 1250 each.
constexpr std::array<std::uint8_t, 128> kAsciiWeights = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x12,
    0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25,
    0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x2D, 0x2E, 0x2F, 0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38,
    0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x40, 0x41, 0x42, 0x43, 0x46, 0x49, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F,
    0x50, 0x52, 0x53, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5B, 0x5C, 0x5D, 0x5E, 0x5F, 0x60, 0x61, 0x63, 0x64, 0x65, 0x66,
    0x67, 0x68, 0x41, 0x42, 0x43, 0x46, 0x49, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F, 0x50, 0x52, 0x53, 0x55, 0x56, 0x57,
    0x58, 0x59, 0x5B, 0x5C, 0x5D, 0x5E, 0x5F, 0x60, 0x61, 0x7B, 0x7C, 0x7D, 0x7E, 0x7F,
};

// Must stay in ascending order of code point: cp1250Weight searches it by halves, and
// cp1250KeyChanges takes its own order from it. The weights share one scale with the ASCII table:
// č (0x010D) weighs 0x44, between C at 0x43 and D at 0x46.
constexpr std::pair<char32_t, std::uint8_t> kExtendedWeights[] = {
    {0x00A0, 0x20}, {0x00A4, 0xA4}, {0x00A6, 0xA6}, {0x00A7, 0x59}, {0x00A8, 0xA8}, {0x00A9, 0xA9}, {0x00AB, 0xAB},
    {0x00AC, 0xAC}, {0x00AD, 0xAD}, {0x00AE, 0xAE}, {0x00B0, 0xB0}, {0x00B1, 0xB1}, {0x00B4, 0xB4}, {0x00B5, 0xB5},
    {0x00B6, 0xB6}, {0x00B7, 0xB7}, {0x00B8, 0xB8}, {0x00BB, 0xBB}, {0x00C1, 0x41}, {0x00C2, 0x41}, {0x00C4, 0x41},
    {0x00C7, 0x43}, {0x00C9, 0x49}, {0x00CB, 0x49}, {0x00CD, 0x4D}, {0x00CE, 0x4D}, {0x00D3, 0x55}, {0x00D4, 0x55},
    {0x00D6, 0x55}, {0x00D7, 0xD7}, {0x00DA, 0x5C}, {0x00DC, 0x5C}, {0x00DD, 0x60}, {0x00DF, 0x59}, {0x00E1, 0x41},
    {0x00E2, 0x41}, {0x00E4, 0x41}, {0x00E7, 0x43}, {0x00E9, 0x49}, {0x00EB, 0x49}, {0x00ED, 0x4D}, {0x00EE, 0x4D},
    {0x00F3, 0x55}, {0x00F4, 0x55}, {0x00F6, 0x55}, {0x00F7, 0xF7}, {0x00FA, 0x5C}, {0x00FC, 0x5C}, {0x00FD, 0x60},
    {0x0102, 0x41}, {0x0103, 0x41}, {0x0104, 0x41}, {0x0105, 0x41}, {0x0106, 0x45}, {0x0107, 0x45}, {0x010C, 0x44},
    {0x010D, 0x44}, {0x010E, 0x46}, {0x010F, 0x46}, {0x0110, 0x47}, {0x0111, 0x47}, {0x0118, 0x49}, {0x0119, 0x49},
    {0x011A, 0x49}, {0x011B, 0x49}, {0x0139, 0x50}, {0x013A, 0x50}, {0x013D, 0x50}, {0x013E, 0x50}, {0x0141, 0x50},
    {0x0142, 0x50}, {0x0143, 0x53}, {0x0144, 0x53}, {0x0147, 0x53}, {0x0148, 0x53}, {0x0150, 0x55}, {0x0151, 0x55},
    {0x0154, 0x58}, {0x0155, 0x58}, {0x0158, 0x58}, {0x0159, 0x58}, {0x015A, 0x5A}, {0x015B, 0x5A}, {0x015E, 0x59},
    {0x015F, 0x59}, {0x0160, 0x5A}, {0x0161, 0x5A}, {0x0162, 0x5B}, {0x0163, 0x5B}, {0x0164, 0x5B}, {0x0165, 0x5B},
    {0x016E, 0x5C}, {0x016F, 0x5C}, {0x0170, 0x5C}, {0x0171, 0x5C}, {0x0179, 0x62}, {0x017A, 0x62}, {0x017B, 0x62},
    {0x017C, 0x62}, {0x017D, 0x62}, {0x017E, 0x62}, {0x02C7, 0xA1}, {0x02D8, 0xA2}, {0x02D9, 0xFF}, {0x02DB, 0xB2},
    {0x02DD, 0xBD}, {0x2013, 0x96}, {0x2014, 0x97}, {0x2018, 0x91}, {0x2019, 0x92}, {0x201A, 0x82}, {0x201C, 0x93},
    {0x201D, 0x94}, {0x201E, 0x84}, {0x2020, 0x86}, {0x2021, 0x87}, {0x2022, 0x95}, {0x2026, 0x85}, {0x2030, 0x89},
    {0x2039, 0x8B}, {0x203A, 0x9B}, {0x20AC, 0x80}, {0x2122, 0x99},
};

std::uint32_t weightAt(std::string_view text, std::size_t& pos) { return cp1250Weight(nextCodePoint(text, pos)); }

}  // namespace

// Decodes one code point at text[pos] and moves pos past it; a malformed byte
// stands for itself, shifted out of the range of real code points.
char32_t nextCodePoint(std::string_view text, std::size_t& pos) {
    // pos must lie inside the text. Each path below moves it by at least one byte, so a loop over
    // a text ends.
    const auto b0 = static_cast<unsigned char>(text[pos]);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    // The number of continuation bytes the lead announces; -1 for a continuation byte found where
    // a lead belongs.
    int extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : -1;
    if (extra < 0 || pos + static_cast<std::size_t>(extra) >= text.size()) {
        ++pos;
        return 0x110000 + b0;
    }
    // Keeps the payload bits of the lead. For č, bytes C4 8D, extra is 1, the mask 0x1F leaves 4,
    // and the loop makes (4 << 6) | 0x0D = 0x10D.
    char32_t c = b0 & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(text[pos + k]);
        if ((b & 0xC0) != 0x80) {
            // Only the lead is consumed, so the byte that broke the sequence is read again as a
            // start of its own.
            ++pos;
            return 0x110000 + b0;
        }
        c = (c << 6) | (b & 0x3F);
    }
    pos += extra + 1;
    return c;
}

std::uint32_t cp1250Weight(char32_t c) {
    if (c < 0x80) return kAsciiWeights[c];
    const auto* end = std::end(kExtendedWeights);
    const auto* it =
        std::lower_bound(std::begin(kExtendedWeights), end, c, [](const auto& e, char32_t v) { return e.first < v; });
    if (it != end && it->first == c) return it->second;
    // Table weights fit in one byte, so starting at 0x100 puts these above them, in code point
    // order.
    return 0x100 + c;
}

int cp1250Compare(std::string_view x, std::string_view y) {
    std::size_t i = 0, j = 0;
    constexpr std::uint32_t space = 0x20;
    while (i < x.size() || j < y.size()) {
        // The shorter text goes on as if filled with spaces: "ab" equals "ab  ", while "ab"
        // followed by a tab (0x09) sorts before "ab".
        const std::uint32_t wa = i < x.size() ? weightAt(x, i) : space;
        const std::uint32_t wb = j < y.size() ? weightAt(y, j) : space;
        if (wa != wb) return wa < wb ? -1 : 1;
    }
    return 0;
}

bool cp1250Like(std::string_view pattern, std::string_view text, char32_t escape) {
    // Greedy match with one backtracking point: the last % seen.
    std::size_t p = 0, t = 0;
    std::size_t starP = std::string_view::npos, starT = 0;
    while (t < text.size()) {
        if (p < pattern.size()) {
            std::size_t q = p;
            char32_t pc = nextCodePoint(pattern, q);
            bool literal = false;
            // An escape at the very end of the pattern has nothing to escape and is matched as an
            // ordinary character.
            if (pc == escape && q < pattern.size()) {
                pc = nextCodePoint(pattern, q);
                literal = true;
            }
            if (!literal && pc == U'%') {
                starP = q;
                starT = t;
                p = q;
                continue;
            }
            std::size_t u = t;
            const std::uint32_t tw = weightAt(text, u);
            if ((!literal && pc == U'_') || cp1250Weight(pc) == tw) {
                p = q;
                t = u;
                continue;
            }
        }
        // On a mismatch the last % takes one more code point and matching restarts after it. With
        // %ab on aab, b fails against the second a, starT moves from 0 to 1, and ab then fits.
        if (starP == std::string_view::npos) return false;
        p = starP;
        nextCodePoint(text, starT);
        t = starT;
    }
    // The text is used up, so only % may remain. Trailing blanks count here, unlike in
    // cp1250Compare.
    while (p < pattern.size()) {
        std::size_t q = p;
        if (nextCodePoint(pattern, q) != U'%') return false;
        p = q;
    }
    return true;
}

// Each class of equal weight is written as its lowest code point: the capital
// ASCII letter where there is one, the space for the no-break space. Only the
// code points that change, in ascending order.
const std::vector<std::pair<char32_t, char32_t>>& cp1250KeyChanges() {
    static const std::vector<std::pair<char32_t, char32_t>> changes = [] {
        std::vector<char32_t> codePoints;
        for (char32_t c = 0; c < 0x80; ++c) codePoints.push_back(c);
        for (const auto& entry : kExtendedWeights) codePoints.push_back(entry.first);
        std::map<std::uint32_t, char32_t> first;
        // try_emplace keeps the first code point of a weight, the lowest since the list ascends: š
        // (0x0161) and Š (0x0160) both become Ś (0x015A), which shares their weight 0x5A.
        for (char32_t c : codePoints) first.try_emplace(cp1250Weight(c), c);
        std::vector<std::pair<char32_t, char32_t>> out;
        for (char32_t c : codePoints)
            if (const char32_t to = first.at(cp1250Weight(c)); to != c) out.emplace_back(c, to);
        return out;
    }();
    return changes;
}

// Trimming comes after the replacement, so a trailing no-break space, by then a plain space, is
// dropped too.
QString cp1250Key(const QString& text) {
    const auto& changes = cp1250KeyChanges();
    QList<uint> codePoints = text.toUcs4();
    for (uint& c : codePoints) {
        const auto it = std::lower_bound(changes.begin(), changes.end(), char32_t(c),
                                         [](const auto& e, char32_t v) { return e.first < v; });
        if (it != changes.end() && it->first == c) c = it->second;
    }
    while (!codePoints.isEmpty() && codePoints.last() == U' ') codePoints.removeLast();
    if (codePoints.isEmpty()) return {};
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(codePoints.constData()), codePoints.size());
}

}  // namespace ovintra::db
