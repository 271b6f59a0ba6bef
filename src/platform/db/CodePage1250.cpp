#include "platform/db/CodePage1250.h"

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

}  // namespace ovintra::db
