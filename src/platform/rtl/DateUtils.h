#pragma once

// Date-time values as the desktop runtimes keep them: a double counting days
// since 1899-12-30, the fraction being the time of day, and the calendar
// arithmetic the length-of-service calculation is built on.
//
// Unlike the classic runtimes, values before 1899-12-30 are plain continuous
// numbers as well (-0.75 is 1899-12-29 06:00), so differences stay elapsed time.
// Years are proleptic Gregorian with astronomical numbering (year 0 exists)
// in DecodeDate; EncodeDate takes the years 1 to 9999.
//
// Bad input (an impossible date, a non-finite value, a value of more than
// 10^15 days) raises std::invalid_argument or std::out_of_range.

#include "platform/Export.h"

#include <QDate>
#include <QDateTime>

#include <cstdint>

namespace ovintra::rtl {

using TDateTime = double;

inline constexpr double HoursPerDay = 24;
inline constexpr double MinsPerDay = 24 * 60;
inline constexpr double SecsPerDay = 24 * 60 * 60;
inline constexpr double MSecsPerDay = 24 * 60 * 60 * 1000;
// The mean month and year used by MonthsBetween and YearsBetween.
inline constexpr double ApproxDaysPerMonth = 30.4375;
inline constexpr double ApproxDaysPerYear = 365.25;
// Magnitude limit of values the calendar functions accept.
inline constexpr double MaxDateTimeMagnitude = 1e15;

OV_EXPORT bool IsLeapYear(std::int64_t year);
// 28 to 31; month 1 to 12.
OV_EXPORT int DaysInAMonth(std::int64_t year, int month);

// Year 1 to 9999, month 1 to 12, a day that month has.
OV_EXPORT TDateTime EncodeDate(int year, int month, int day);
// A fraction of a day; hour 0 to 23, minute and second 0 to 59, msec 0 to 999.
OV_EXPORT TDateTime EncodeTime(int hour, int minute, int second = 0, int msec = 0);
OV_EXPORT TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second = 0, int msec = 0);
OV_EXPORT void DecodeDate(TDateTime value, int& year, int& month, int& day);
// Hours to milliseconds of the time of day, the milliseconds rounded.
OV_EXPORT void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& msec);

// The day at midnight, and the time of day alone (0 <= TimeOf < 1).
OV_EXPORT TDateTime DateOf(TDateTime value);
OV_EXPORT TDateTime TimeOf(TDateTime value);

// A null or invalid QDate raises std::invalid_argument.
OV_EXPORT TDateTime DateTimeFromQDate(const QDate& date);
// The value's own date and time fields, read as wall time; the time zone is not consulted.
OV_EXPORT TDateTime DateTimeFromQDateTime(const QDateTime& dateTime);
// An invalid QDate/QDateTime for values that are not finite or outside QDate's range.
OV_EXPORT QDate ToQDate(TDateTime value);
// Local time, to the millisecond.
OV_EXPORT QDateTime ToQDateTime(TDateTime value);

// value plus n days; the time of day stays.
OV_EXPORT TDateTime IncDay(TDateTime value, std::int64_t n);
// The month moved by n, the year carrying in both directions; the day of the
// month is lowered to the target month's last day when that month is shorter;
// the time of day stays.
OV_EXPORT TDateTime IncMonth(TDateTime value, std::int64_t n);
// IncMonth by 12 * n.
OV_EXPORT TDateTime IncYear(TDateTime value, std::int64_t n);

// Several shifts of one value, each by years, then months, then days: the
// results and errors of IncDay(IncMonth(IncYear(value, years), months), days),
// with the value's calendar date worked out once for all of them.
class OV_EXPORT TDateShift {
public:
    explicit TDateShift(TDateTime value);
    TDateTime Shift(std::int64_t years, std::int64_t months, std::int64_t days) const;

private:
    TDateTime value_;
    bool valid_ = false;       // a value IncMonth accepts
    std::int64_t serial_ = 0;  // the day, as SplitValue gives it
    double fraction_ = 0;
    std::int64_t year_ = 0;
    int month_ = 1;
    int day_ = 1;
};

// The absolute difference including fractions of a day, truncated; in days, in
// months of 30.4375 days and in years of 365.25 days. Symmetric and never
// negative. Half a millisecond is added before truncating, so that values a
// whole number of days apart are not undercounted by rounding of the doubles.
OV_EXPORT std::int64_t DaysBetween(TDateTime a, TDateTime b);
OV_EXPORT std::int64_t MonthsBetween(TDateTime a, TDateTime b);
OV_EXPORT std::int64_t YearsBetween(TDateTime a, TDateTime b);

}  // namespace ovintra::rtl
