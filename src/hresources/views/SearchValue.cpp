#include "hresources/views/SearchValue.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

namespace ovintra::hresources {

QString PrefixPattern(const QString& value) {
    QString pattern = value;
    pattern.replace(u'\\', QStringLiteral("\\\\"));
    return pattern + u'%';
}

QString ExactPattern(const QString& value) {
    QString pattern;
    pattern.reserve(value.size() * 2);
    for (QChar ch : value) {
        if (ch == u'\\' || ch == u'%' || ch == u'_') pattern += u'\\';
        pattern += ch;
    }
    return pattern;
}

bool FitsCodePage1250(const QString& value) {
    if (std::all_of(value.begin(), value.end(), [](QChar ch) { return ch.unicode() < 0x80; })) return true;
    // A character the code page lacks does not survive the round trip.
    QStringEncoder encoder("windows-1250");
    QStringDecoder decoder("windows-1250");
    const QByteArray bytes = encoder.encode(value);
    if (encoder.hasError()) return false;
    return QString(decoder.decode(bytes)) == value;
}

}  // namespace ovintra::hresources
