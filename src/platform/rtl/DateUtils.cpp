#include "platform/rtl/DateUtils.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace ovintra::rtl {

namespace {

// Days from 1970-01-01 to the value's day zero, 1899-12-30.
constexpr std::int64_t SerialOf1970 = 25569;
// Qt's Julian day of 1899-12-30.
constexpr std::int64_t JulianDayOfZero = 2415019;
constexpr double HalfMilliSecond = 0.5 / MSecsPerDay;
// Beyond this many months the target of IncMonth is out of range anyway; the
// limit keeps the month count away from integer overflow.
constexpr std::int64_t MaxMonthShift = 40'000'000'000'000;

struct Civil {
    std::int64_t year;
    int month;
    int day;
};

template <class Int>
Int FloorDiv(Int a, Int b) {
    Int q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Proleptic Gregorian calendar over days counted from 1970-01-01 (the
// era-based method: 400-year eras of 146097 days, years starting in March).
// Int is 32-bit for the years people use (a 64-bit division costs several times
// as much, and length-of-service reports call this millions of times) and
// 64-bit beyond them.
template <class Int>
Int DaysFromCivilT(Int y, int m, int d) {
    y -= m <= 2 ? 1 : 0;
    const Int era = FloorDiv<Int>(y, 400);
    const Int yoe = y - era * 400;
    const Int doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const Int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

template <class Int>
Civil CivilFromDaysT(Int z) {
    z += 719468;
    const Int era = FloorDiv<Int>(z, 146097);
    const Int doe = z - era * 146097;
    const Int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const Int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const Int mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {static_cast<std::int64_t>(yoe + era * 400 + (m <= 2 ? 1 : 0)), m, d};
}

// Years -100000..100000 keep every intermediate of the 32-bit forms in range.
constexpr std::int64_t SmallYear = 100'000;
constexpr std::int64_t SmallDays = SmallYear * 365;

std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    if (y > -SmallYear && y < SmallYear) return DaysFromCivilT<std::int32_t>(static_cast<std::int32_t>(y), m, d);
    return DaysFromCivilT<std::int64_t>(y, m, d);
}

Civil CivilFromDays(std::int64_t z) {
    if (z > -SmallDays && z < SmallDays) return CivilFromDaysT<std::int32_t>(static_cast<std::int32_t>(z));
    return CivilFromDaysT<std::int64_t>(z);
}

// The raising halves stay out of line, so the checks on the common path inline.
[[noreturn, gnu::noinline, gnu::cold]] void RefuseValue(TDateTime value) {
    if (!std::isfinite(value)) throw std::invalid_argument("The date-time value is not a number");
    throw std::out_of_range("The date-time value " + std::to_string(value) + " is out of range");
}

[[noreturn, gnu::noinline, gnu::cold]] void RefuseResult() {
    throw std::out_of_range("The resulting date lies out of range");
}

inline void CheckValue(TDateTime value) {
    if (!std::isfinite(value) || std::fabs(value) > MaxDateTimeMagnitude) RefuseValue(value);
}

inline TDateTime CheckResult(TDateTime value) {
    if (std::fabs(value) > MaxDateTimeMagnitude) RefuseResult();
    return value;
}

// DaysInAMonth for a month known to be 1 to 12.
inline int MonthLength(std::int64_t year, int month) {
    static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// The day and the time of day of a checked value. A value within half a
// millisecond before midnight belongs to the next day: it is that midnight
// with rounding error, and the day must not depend on it.
struct Split {
    std::int64_t day;
    double fraction;  // may be a hair below 0
};

Split SplitValue(TDateTime value) {
    CheckValue(value);
    const double day = std::floor(value + HalfMilliSecond);
    return {static_cast<std::int64_t>(day), value - day};
}

// Milliseconds into the day, rounded.
int MillisecondOfDay(const Split& s) {
    const auto ms = std::llround(s.fraction * MSecsPerDay);
    return static_cast<int>(std::clamp<long long>(ms, 0, static_cast<long long>(MSecsPerDay) - 1));
}

double Span(TDateTime a, TDateTime b) {
    if (!std::isfinite(a) || !std::isfinite(b)) throw std::invalid_argument("The date-time value is not a number");
    return std::fabs(a - b) + HalfMilliSecond;
}

std::int64_t Truncate(double span) {
    if (!(span < 9.2e18)) return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(span);
}

}  // namespace

bool IsLeapYear(std::int64_t year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInAMonth(std::int64_t year, int month) {
    static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) throw std::invalid_argument("Invalid month " + std::to_string(month));
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

TDateTime EncodeDate(int year, int month, int day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInAMonth(year, month))
        throw std::invalid_argument(QStringLiteral("Invalid date %1-%2-%3")
                                        .arg(year, 4, 10, QLatin1Char('0'))
                                        .arg(month, 2, 10, QLatin1Char('0'))
                                        .arg(day, 2, 10, QLatin1Char('0'))
                                        .toStdString());
    return static_cast<double>(DaysFromCivil(year, month, day) + SerialOf1970);
}

TDateTime EncodeTime(int hour, int minute, int second, int msec) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 || msec > 999)
        throw std::invalid_argument(
            QStringLiteral("Invalid time %1:%2:%3.%4").arg(hour).arg(minute).arg(second).arg(msec).toStdString());
    return (((hour * 60 + minute) * 60 + second) * 1000 + msec) / MSecsPerDay;
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec) {
    return EncodeDate(year, month, day) + EncodeTime(hour, minute, second, msec);
}

void DecodeDate(TDateTime value, int& year, int& month, int& day) {
    const Civil c = CivilFromDays(SplitValue(value).day - SerialOf1970);
    if (c.year < std::numeric_limits<int>::min() || c.year > std::numeric_limits<int>::max())
        throw std::out_of_range("The year of the date-time value is out of range");
    year = static_cast<int>(c.year);
    month = c.month;
    day = c.day;
}

void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& msec) {
    const int ms = MillisecondOfDay(SplitValue(value));
    hour = ms / 3'600'000;
    minute = ms / 60'000 % 60;
    second = ms / 1000 % 60;
    msec = ms % 1000;
}

TDateTime DateOf(TDateTime value) { return static_cast<double>(SplitValue(value).day); }

TDateTime TimeOf(TDateTime value) { return std::max(0.0, SplitValue(value).fraction); }

TDateTime DateTimeFromQDate(const QDate& date) {
    if (!date.isValid()) throw std::invalid_argument("The date is not valid");
    return CheckResult(static_cast<double>(date.toJulianDay() - JulianDayOfZero));
}

TDateTime DateTimeFromQDateTime(const QDateTime& dateTime) {
    if (!dateTime.isValid()) throw std::invalid_argument("The date and time are not valid");
    return DateTimeFromQDate(dateTime.date()) + dateTime.time().msecsSinceStartOfDay() / MSecsPerDay;
}

QDate ToQDate(TDateTime value) {
    if (!std::isfinite(value) || std::fabs(value) > MaxDateTimeMagnitude) return {};
    return QDate::fromJulianDay(SplitValue(value).day + JulianDayOfZero);
}

QDateTime ToQDateTime(TDateTime value) {
    if (!std::isfinite(value) || std::fabs(value) > MaxDateTimeMagnitude) return {};
    const Split s = SplitValue(value);
    const QDate date = QDate::fromJulianDay(s.day + JulianDayOfZero);
    if (!date.isValid()) return {};
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(MillisecondOfDay(s)), Qt::LocalTime);
}

TDateTime IncDay(TDateTime value, std::int64_t n) {
    CheckValue(value);
    return CheckResult(value + static_cast<double>(n));
}

TDateTime IncMonth(TDateTime value, std::int64_t n) {
    const Split s = SplitValue(value);
    if (n > MaxMonthShift || n < -MaxMonthShift) throw std::out_of_range("The resulting date lies out of range");
    const Civil c = CivilFromDays(s.day - SerialOf1970);
    const std::int64_t months = c.year * 12 + (c.month - 1) + n;
    const std::int64_t year = FloorDiv<std::int64_t>(months, 12);
    const int month = static_cast<int>(months - year * 12) + 1;
    const int day = std::min(c.day, DaysInAMonth(year, month));
    return CheckResult(static_cast<double>(DaysFromCivil(year, month, day) + SerialOf1970) + s.fraction);
}

TDateTime IncYear(TDateTime value, std::int64_t n) {
    if (n > MaxMonthShift / 12 || n < -MaxMonthShift / 12)
        throw std::out_of_range("The resulting date lies out of range");
    return IncMonth(value, n * 12);
}

TDateShift::TDateShift(TDateTime value) : value_(value) {
    valid_ = std::isfinite(value) && std::fabs(value) <= MaxDateTimeMagnitude;
    if (!valid_) return;
    const Split s = SplitValue(value);
    serial_ = s.day;
    fraction_ = s.fraction;
    const Civil c = CivilFromDays(s.day - SerialOf1970);
    year_ = c.year;
    month_ = c.month;
    day_ = c.day;
}

// The same steps and checks as the three calls, in their order; only the
// conversions back to a calendar date are left out where the day is known.
TDateTime TDateShift::Shift(std::int64_t years, std::int64_t months, std::int64_t days) const {
    if (years > MaxMonthShift / 12 || years < -MaxMonthShift / 12) RefuseResult();
    if (!valid_) CheckValue(value_);

    // IncYear: the same month, the day lowered where it is shorter (29 February).
    Civil c{year_ + years, month_, day_};
    std::int64_t serial = serial_;
    if (years != 0) {
        c.day = std::min(day_, MonthLength(c.year, c.month));
        serial = DaysFromCivil(c.year, c.month, c.day) + SerialOf1970;
    }
    const TDateTime afterYears = CheckResult(static_cast<double>(serial) + fraction_);

    // IncMonth from that value, split again as IncMonth splits it.
    const Split s = SplitValue(afterYears);
    if (months > MaxMonthShift || months < -MaxMonthShift) RefuseResult();
    if (s.day != serial) c = CivilFromDays(s.day - SerialOf1970);
    serial = s.day;
    if (months != 0) {
        const std::int64_t total = c.year * 12 + (c.month - 1) + months;
        const std::int64_t year = FloorDiv<std::int64_t>(total, 12);
        const int month = static_cast<int>(total - year * 12) + 1;
        serial = DaysFromCivil(year, month, std::min(c.day, MonthLength(year, month))) + SerialOf1970;
    }
    const TDateTime afterMonths = CheckResult(static_cast<double>(serial) + s.fraction);

    return CheckResult(afterMonths + static_cast<double>(days));
}

std::int64_t DaysBetween(TDateTime a, TDateTime b) { return Truncate(Span(a, b)); }

std::int64_t MonthsBetween(TDateTime a, TDateTime b) { return Truncate(Span(a, b) / ApproxDaysPerMonth); }

std::int64_t YearsBetween(TDateTime a, TDateTime b) { return Truncate(Span(a, b) / ApproxDaysPerYear); }

}  // namespace ovintra::rtl
