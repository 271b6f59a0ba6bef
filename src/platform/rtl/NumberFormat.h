#pragma once

// Number formatting with display patterns and the text-to-number conversions,
// independent of the process locale.
//
// A pattern is [literal prefix] placeholders [literal suffix]; the placeholders are
//   0  a digit always shown (leading or trailing zeros pad the number),
//   #  a digit shown only when significant,
//   .  the position of the decimal separator,
//   ,  anywhere before the decimal point: group the integer digits by thousands.
// "000" writes 10 as "010" and 1000 as "1000"; "0.##" writes 1.5 as "1.5" and 2 as "2";
// "0.00" writes 2 as "2.00"; "#,##0.00" writes 1234.5 as "1,234.50".
// The value is taken at 15 significant digits and rounded half away from zero,
// as the desktop runtimes do for display, so 1.005 shows as "1.01" with "0.00".
// A negative value that rounds to zero shows without its sign.
// An empty pattern gives FloatToStr. A pattern without a digit placeholder, or with
// placeholders after its suffix has begun, raises std::invalid_argument.

#include "platform/Export.h"

#include <QChar>
#include <QString>

#include <cstdint>

namespace ovintra::rtl {

struct TFormatSeparators {
    QChar decimal = QLatin1Char('.');
    QChar thousands = QLatin1Char(',');
};

OV_EXPORT QString FormatFloat(const QString& pattern, double value, const TFormatSeparators& separators = {});
// FormatFloat with a pattern of width zeros: the value rounded to a whole number,
// at least width digits (width >= 1).
OV_EXPORT QString FormatZeroPattern(int width, double value);
// The shortest text of the value at 15 significant digits: "1.5", "100", "0.0001",
// scientific beyond that ("1E-5", "1.5E20"); "NAN", "INF", "-INF".
OV_EXPORT QString FloatToStr(double value, const TFormatSeparators& separators = {});

// Decimal notation only: blanks around it are ignored, an optional + or - sign,
// ASCII digits, for a float at most one decimal separator, '.' or ',' (with at least
// one digit in all). No exponent, hexadecimal, thousands separators or words.
// False, leaving value unchanged, for anything else or a number out of range.
OV_EXPORT bool TryStrToFloat(const QString& text, double& value);
OV_EXPORT bool TryStrToInt(const QString& text, int& value);

// The separators numbers are shown and typed with in the user interface. Tools and
// tests keep the neutral default ('.' decimal, ',' grouping); the console sets the
// Serbian ones (',' decimal, '.' grouping) once at start.
OV_EXPORT const TFormatSeparators& DisplaySeparators();
OV_EXPORT void SetDisplaySeparators(const TFormatSeparators& separators);

// A number typed by a user with the given separators. With the neutral default it
// is TryStrToFloat. With ',' as the decimal separator and '.' for grouping,
// "150.000,50", "150000,5" and "1.234.567" read as written; '.' groups only where
// every group after the first has exactly three digits and the first does not start
// with 0 ("1.500" is 1500); elsewhere a single '.' is read as the decimal point, as
// users type it ("150000.5", "12.34", "0.500"). Grouping after the decimal
// separator, two decimal separators or a misplaced group give false.
OV_EXPORT bool TryStrToDisplayFloat(const QString& text, double& value,
                                    const TFormatSeparators& separators = DisplaySeparators());
OV_EXPORT bool TryStrToInt64(const QString& text, std::int64_t& value);

}  // namespace ovintra::rtl
