#include "platform/db/TextChecks.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>

namespace ovintra::db {

namespace {

// The characters of bytes 0x80..0xFF, sorted; bytes the code page leaves
// undefined decode to the replacement character and are left out.
struct UpperHalf {
    std::array<char16_t, 128> chars{};
    std::size_t count = 0;

    UpperHalf() {
        QByteArray bytes;
        for (int b = 0x80; b <= 0xFF; ++b) bytes.append(static_cast<char>(b));
        QStringDecoder decoder("windows-1250");
        const QString decoded = decoder.decode(bytes);
        for (QChar ch : decoded)
            if (ch.unicode() != 0xFFFD && ch.unicode() >= 0x80) chars[count++] = ch.unicode();
        std::sort(chars.begin(), chars.begin() + static_cast<std::ptrdiff_t>(count));
    }
};

const UpperHalf& upperHalf() {
    static const UpperHalf table;
    return table;
}

enum class Blankness { Blank, NotBlank, Unknown };

// Whether UTF-8 text holds only blanks, as QChar::isSpace tells, decided at its
// first letter that is not one; Unknown for a malformed sequence.
Blankness FirstNonBlank(std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        char32_t code;
        std::size_t length;
        if (lead < 0x80) {
            code = lead;
            length = 1;
        } else if (lead >= 0xC2 && lead < 0xE0) {
            code = lead & 0x1Fu;
            length = 2;
        } else if (lead >= 0xE0 && lead < 0xF0) {
            code = lead & 0x0Fu;
            length = 3;
        } else if (lead >= 0xF0 && lead < 0xF5) {
            code = lead & 0x07u;
            length = 4;
        } else {
            return Blankness::Unknown;
        }
        if (utf8.size() - i < length) return Blankness::Unknown;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0u) != 0x80u) return Blankness::Unknown;
            code = (code << 6) | (next & 0x3Fu);
        }
        // Overlong forms and surrogates are malformed for Qt too.
        static constexpr char32_t Least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < Least[length] || (code >= 0xD800 && code < 0xE000) || code > 0x10FFFF) return Blankness::Unknown;
        if (!QChar::isSpace(code)) return Blankness::NotBlank;
        i += length;
    }
    return Blankness::Blank;
}

}  // namespace

bool InCodePage1250(char16_t ch) {
    if (ch < 0x80) return true;
    const UpperHalf& t = upperHalf();
    return std::binary_search(t.chars.begin(), t.chars.begin() + static_cast<std::ptrdiff_t>(t.count), ch);
}

int FirstOutsideCodePage1250(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!InCodePage1250(text.at(i).unicode())) return static_cast<int>(i);
    return -1;
}

bool IsBlankUtf8(std::string_view utf8) {
    switch (FirstNonBlank(utf8)) {
    case Blankness::Blank: return true;
    case Blankness::NotBlank: return false;
    case Blankness::Unknown: break;
    }
    // A malformed sequence: as Qt decodes it.
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    return std::all_of(text.cbegin(), text.cend(), [](QChar ch) { return ch.isSpace(); });
}

}  // namespace ovintra::db
