/*
 * Formats a number by a pattern of 0, # and comma, always with a dot as the decimal point. The
 * pattern is reduced to digit counts, the absolute value is rounded and trimmed to them, and the
 * sign is added last.
 */
#include "platform/db/DisplayFormat.h"

#include <algorithm>
#include <cmath>

namespace ovintra::db {

QString FormatFloatPattern(const QString& pattern, double value) {
    // Only the part before the first semicolon is used, for negative values and zero as well.
    const QString section = pattern.section(QLatin1Char(';'), 0, 0);
    const qsizetype point = section.indexOf(QLatin1Char('.'));
    const QString intPart = point < 0 ? section : section.left(point);
    const QString fracPart = point < 0 ? QString() : section.mid(point + 1);
    const int minInt = static_cast<int>(intPart.count(QLatin1Char('0')));
    const bool grouping = intPart.contains(QLatin1Char(','));
    const int minFrac = static_cast<int>(fracPart.count(QLatin1Char('0')));
    const int maxFrac = minFrac + static_cast<int>(fracPart.count(QLatin1Char('#')));

    // Rounds to the most decimals allowed; the loop below then drops trailing zeros down to the
    // required count. With "#,##0.0#", 1234.5 becomes "1234.50" and ends as "1,234.5".
    QString digits = QString::number(std::fabs(value), 'f', maxFrac);
    QString whole = digits;
    QString frac;
    if (const qsizetype dot = digits.indexOf(QLatin1Char('.')); dot >= 0) {
        whole = digits.left(dot);
        frac = digits.mid(dot + 1);
    }
    while (frac.size() > minFrac && frac.endsWith(QLatin1Char('0'))) frac.chop(1);
    // Without a 0 before the point the lone zero goes: 0.5 under "#.##" reads ".5".
    if (whole == QLatin1String("0") && minInt == 0) whole.clear();
    while (whole.size() < minInt) whole.prepend(QLatin1Char('0'));
    if (grouping)
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3) whole.insert(i, QLatin1Char(','));

    QString text = frac.isEmpty() ? whole : whole + QLatin1Char('.') + frac;
    if (text.isEmpty()) text = QStringLiteral("0");
    // A value that rounds to zero gets no minus: -0.001 under "0.00" reads "0.00".
    const bool zero = std::none_of(text.begin(), text.end(), [](QChar c) { return c >= QLatin1Char('1') && c <= QLatin1Char('9'); });
    if (std::signbit(value) && !zero) text.prepend(QLatin1Char('-'));
    return text;
}

}  // namespace ovintra::db
