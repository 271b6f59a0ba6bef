/*
 * Turns doubles into text and typed text into numbers. Formatting goes through Decimal: ToDecimal
 * takes the digits, RoundTo cuts them to the pattern's places, and the integer and fraction parts
 * are then read out by position, so rounding works on decimal digits and not on the binary value.
 * Parsing goes the other way: Normalize reduces the text to a plain ASCII form, and TryParse hands
 * that to from_chars. The display separators are the one piece of shared state, kept for the life
 * of the process.
 */
#include "platform/rtl/NumberFormat.h"

#include <QStringList>

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>
#include <system_error>

namespace ovintra::rtl {

namespace {

// |value| = 0.digits × 10^exponent, at 15 significant digits, without trailing
// zeros; zero has no digits.
struct Decimal {
    // 1234.5 is "12345" with exponent 4, and 0.05 is "5" with exponent -1.
    std::string digits;
    int exponent = 0;
};

// The sign is dropped here; callers take it from the value itself. The value must be finite, since
// the text is cut up by the position of its 'e'.
Decimal ToDecimal(double value) {
    Decimal d;
    if (value == 0) return d;
    char buf[64];
    // to_chars ignores the process locale, unlike printf, which follows the
    // locale the application sets up.
    const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
    const std::string text(buf, r.ptr);  // "d.dddddddddddddde±xx"
    const auto e = text.find('e');
    d.digits = text.substr(0, 1) + text.substr(2, e - 2);
    // Scientific notation has one digit before the point and Decimal has none, hence the 1 added:
    // 1234.5 prints with e+03 and gets exponent 4.
    d.exponent = std::stoi(text.substr(e + 1)) + 1;
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

// Rounds half away from zero to the given number of fraction digits.
void RoundTo(Decimal& d, int fractionDigits) {
    // The number of leading digits that survive. 1.005 to two places has digits "1005" and
    // exponent 1, so 3 are kept; the dropped '5' raises "100" to "101", which is 1.01.
    const long keep = static_cast<long>(d.exponent) + fractionDigits;
    // The first digit lies at least one place beyond the rounding digit, so the value is under a
    // tenth of the last unit kept and becomes zero. With keep at 0 it can still round up: 0.5 to
    // no places becomes 1.
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    if (static_cast<std::size_t>(keep) >= d.digits.size()) return;
    const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        auto i = d.digits.size();
        while (i > 0 && d.digits[i - 1] == '9') d.digits[--i] = '0';
        // Every kept digit was a 9, or none was kept, so the carry makes a new leading digit: 9.99
        // to one place goes from "99" to "00" to "100" with exponent 2, which is 10.
        if (i == 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exponent;
        } else {
            ++d.digits[i - 1];
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) d.exponent = 0;
}

// Positions outside the stored digits are zeros, on both sides: 1500 is stored as "15" with
// exponent 4, and the first decimal of 0.05 has index -1.
char DigitAt(const Decimal& d, long index) {
    return index >= 0 && static_cast<std::size_t>(index) < d.digits.size() ? d.digits[static_cast<std::size_t>(index)]
                                                                           : '0';
}

// Integer digits without leading zeros; empty below 1.
std::string IntegerDigits(const Decimal& d) {
    std::string s;
    for (long i = 0; i < d.exponent; ++i) s += DigitAt(d, i);
    return s;
}

QString NonFinite(double value) {
    if (std::isnan(value)) return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

bool IsPlaceholder(QChar c) { return c == u'0' || c == u'#' || c == u'.' || c == u','; }

struct Pattern {
    QString prefix, suffix;
    int minInteger = 0;
    int minFraction = 0;
    int maxFraction = 0;
    bool thousands = false;
};

[[noreturn]] void BadPattern(const QString& pattern) {
    throw std::invalid_argument(("Invalid number format \"" + pattern + "\"").toStdString());
}

// Splits the pattern at its first run of placeholder characters. Since '.' and ',' count as
// placeholders, one of them in the prefix already starts the run, while in the suffix they are
// plain text.
Pattern ParsePattern(const QString& pattern) {
    Pattern p;
    qsizetype begin = 0;
    while (begin < pattern.size() && !IsPlaceholder(pattern[begin])) ++begin;
    qsizetype end = begin;
    while (end < pattern.size() && IsPlaceholder(pattern[end])) ++end;
    p.prefix = pattern.left(begin);
    p.suffix = pattern.mid(end);
    if (p.suffix.contains(u'0') || p.suffix.contains(u'#')) BadPattern(pattern);

    bool inFraction = false;
    bool anyDigit = false;
    bool zeroSeen = false;
    int integerPlaces = 0;
    for (qsizetype i = begin; i < end; ++i) {
        const QChar c = pattern[i];
        if (c == u'.') {
            if (inFraction) BadPattern(pattern);
            inFraction = true;
        } else if (c == u',') {
            if (!inFraction) p.thousands = true;
        } else {
            anyDigit = true;
            if (inFraction) {
                ++p.maxFraction;
                // The last 0 sets the minimum, so a # before it is shown as well: "0.#0" always
                // writes two decimals.
                if (c == u'0') p.minFraction = p.maxFraction;
            } else {
                // From the first 0 on, every integer place counts, even a #: "#,##0" needs one
                // digit, "0##" three.
                zeroSeen = zeroSeen || c == u'0';
                if (zeroSeen) ++integerPlaces;
            }
        }
    }
    if (!anyDigit) BadPattern(pattern);
    p.minInteger = integerPlaces;
    return p;
}

}  // namespace

QString FormatFloat(const QString& pattern, double value, const TFormatSeparators& separators) {
    if (pattern.isEmpty()) return FloatToStr(value, separators);
    // Parsed before the value is looked at, so a bad pattern throws for NAN and infinities too.
    // Those are then written without prefix or suffix.
    const Pattern p = ParsePattern(pattern);
    if (!std::isfinite(value)) return NonFinite(value);

    Decimal d = ToDecimal(value);
    RoundTo(d, p.maxFraction);

    std::string integer = IntegerDigits(d);
    if (integer.size() < static_cast<std::size_t>(p.minInteger))
        integer.insert(0, static_cast<std::size_t>(p.minInteger) - integer.size(), '0');
    std::string fraction;
    for (int j = 0; j < p.maxFraction; ++j) fraction += DigitAt(d, static_cast<long>(d.exponent) + j);
    while (fraction.size() > static_cast<std::size_t>(p.minFraction) && fraction.back() == '0') fraction.pop_back();
    // Only a pattern without any 0 gets here, such as "#.##" with the value 0. With 0.5 the same
    // pattern gives ".5", without a leading zero.
    if (integer.empty() && fraction.empty()) integer = "0";

    QString out;
    if (value < 0 && !d.digits.empty()) out += u'-';
    out += p.prefix;
    for (std::size_t i = 0; i < integer.size(); ++i) {
        // Counts from the right, padding zeros included: 1234567 gets separators before indexes 1
        // and 4, and 5 with "0,000" becomes "0,005".
        if (p.thousands && i > 0 && (integer.size() - i) % 3 == 0) out += separators.thousands;
        out += QLatin1Char(integer[i]);
    }
    if (!fraction.empty()) {
        out += separators.decimal;
        out += QLatin1String(fraction.data(), static_cast<qsizetype>(fraction.size()));
    }
    out += p.suffix;
    return out;
}

QString FormatZeroPattern(int width, double value) {
    // A width of 0 would make an empty pattern, which FormatFloat treats as FloatToStr and so
    // would not round.
    if (width < 1) throw std::invalid_argument("A zero pattern needs at least one digit");
    return FormatFloat(QString(width, u'0'), value);
}

QString FloatToStr(double value, const TFormatSeparators& separators) {
    if (!std::isfinite(value)) return NonFinite(value);
    const Decimal d = ToDecimal(value);
    if (d.digits.empty()) return QStringLiteral("0");
    QString out;
    if (value < 0) out += u'-';
    const int scientific = d.exponent - 1;
    const long size = static_cast<long>(d.digits.size());
    // Plain notation from 0.0001 up to fifteen integer digits, the precision that ToDecimal keeps;
    // 1E15 is the first large value written with an exponent.
    if (scientific > -5 && scientific < 15) {
        const std::string integer = IntegerDigits(d);
        out += integer.empty() ? QStringLiteral("0") : QString::fromLatin1(integer);
        if (size > d.exponent) {
            out += separators.decimal;
            for (long k = 0; d.exponent + k < size; ++k) out += QLatin1Char(DigitAt(d, d.exponent + k));
        }
    } else {
        out += QLatin1Char(d.digits[0]);
        if (size > 1) {
            out += separators.decimal;
            out += QString::fromLatin1(d.digits.substr(1));
        }
        out += u'E';
        out += QString::number(scientific);
    }
    return out;
}

namespace {

// The ASCII form that from_chars reads: sign, digits, at most one '.' for
// floats; empty when the text is not in decimal notation.
std::string Normalize(const QString& text, bool allowFraction) {
    const QString t = text.trimmed();
    std::string s;
    qsizetype i = 0;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) {
        // A plus is accepted but not copied, because from_chars does not take one.
        if (t[i] == u'-') s += '-';
        ++i;
    }
    bool digit = false;
    bool separator = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c >= u'0' && c <= u'9') {
            s += static_cast<char>(c.unicode());
            digit = true;
        } else if (allowFraction && !separator && (c == u'.' || c == u',')) {
            s += '.';
            separator = true;
        } else {
            return {};
        }
    }
    return digit ? s : std::string();
}

template <typename T>
bool TryParse(const QString& text, T& value, bool allowFraction) {
    const std::string s = Normalize(text, allowFraction);
    if (s.empty()) return false;
    T parsed{};
    const auto r = std::from_chars(s.data(), s.data() + s.size(), parsed);
    // The whole text must be consumed and the result must fit T; value is written only after both
    // hold.
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
    value = parsed;
    return true;
}

}  // namespace

bool TryStrToFloat(const QString& text, double& value) { return TryParse(text, value, true); }

bool TryStrToInt(const QString& text, int& value) { return TryParse(text, value, false); }

bool TryStrToInt64(const QString& text, std::int64_t& value) { return TryParse(text, value, false); }

namespace {

TFormatSeparators& DisplaySeparatorsStore() {
    static TFormatSeparators separators;
    return separators;
}

// Integer digits grouped by thousands: "1.234.567" with '.'; the first group one to
// three digits and not starting with 0, every other group exactly three.
bool IsGrouped(const QString& digits, QChar thousands) {
    const QStringList groups = digits.split(thousands);
    if (groups.size() < 2) return false;
    for (qsizetype g = 0; g < groups.size(); ++g) {
        const QString& group = groups[g];
        const bool first = g == 0;
        if (first ? (group.isEmpty() || group.size() > 3 || group[0] == u'0') : group.size() != 3) return false;
        for (const QChar c : group)
            if (c < u'0' || c > u'9') return false;
    }
    return true;
}

}  // namespace

const TFormatSeparators& DisplaySeparators() { return DisplaySeparatorsStore(); }

// Replaces the contents of the one stored object, so references from DisplaySeparators show the
// change. TryStrToDisplayFloat picks it up through its default argument; FormatFloat and
// FloatToStr default to the neutral pair and must be given these explicitly.
void SetDisplaySeparators(const TFormatSeparators& separators) { DisplaySeparatorsStore() = separators; }

bool TryStrToDisplayFloat(const QString& text, double& value, const TFormatSeparators& separators) {
    const QChar decimal = separators.decimal;
    const QChar thousands = separators.thousands;
    // The thousands separator plays no part here: "1,234" reads as 1.234.
    if (decimal == u'.') return TryStrToFloat(text, value);
    QString t = text.trimmed();
    // The sign is set aside so that IsGrouped sees a first group of digits only, then put back for
    // TryStrToFloat.
    QString sign;
    if (!t.isEmpty() && (t[0] == u'+' || t[0] == u'-')) {
        sign = t[0];
        t.remove(0, 1);
    }
    const qsizetype at = t.indexOf(decimal);
    if (at >= 0 && t.indexOf(decimal, at + 1) >= 0) return false;
    QString integer = at >= 0 ? t.left(at) : t;
    const QString fraction = at >= 0 ? t.mid(at + 1) : QString();
    if (fraction.contains(thousands)) return false;
    if (integer.contains(thousands)) {
        // Grouping is tried first, so "1.500" is 1500. "0.500" fails it because of the leading 0
        // and is read as a decimal point, which is possible only when no decimal separator was
        // typed: "12.34,5" is refused.
        if (IsGrouped(integer, thousands))
            integer.remove(thousands);
        else if (at < 0 && thousands == u'.' && integer.count(thousands) == 1)
            return TryStrToFloat(sign + integer, value);
        else
            return false;
    }
    // "150.000,50" arrives here as "150000" and "50" and is passed on as "150000.50";
    // TryStrToFloat still rejects anything that is not a digit.
    return TryStrToFloat(at >= 0 ? sign + integer + u'.' + fraction : sign + integer, value);
}

}  // namespace ovintra::rtl
