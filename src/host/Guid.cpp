/*
 * Converts identifiers between run-time text and TGUID; FromString turns the exception of Parse
 * into an empty result.
 */
#include "host/Guid.h"

namespace ovintra::host {

std::optional<TGUID> TGUID::FromString(const QString& text) {
    // A character outside Latin-1 becomes '?', which Parse then rejects.
    const QByteArray latin = text.trimmed().toLatin1();
    try {
        return Parse(std::string_view(latin.constData(), static_cast<std::size_t>(latin.size())));
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

QString TGUID::ToString() const {
    // Padding keeps leading zeros: 5 with four digits gives 0005.
    auto hex = [](std::uint64_t value, int digits) {
        return QString::number(value, 16).rightJustified(digits, QLatin1Char('0')).toUpper();
    };
    QString tail;
    for (std::size_t i = 2; i < D4.size(); ++i) tail += hex(D4[i], 2);
    return QStringLiteral("{%1-%2-%3-%4%5-%6}")
        .arg(hex(D1, 8), hex(D2, 4), hex(D3, 4), hex(D4[0], 2), hex(D4[1], 2), tail);
}

}  // namespace ovintra::host
