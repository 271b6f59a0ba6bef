/*
 * Checks arithmetic on TDateTime, a count of days from 1899-12-30 whose fraction is the time of
 * day. The tests go from encoding and decoding through the increments to the differences between
 * two values, and end by comparing TDateShift with the chain of increments it stands in for. Most
 * are tables run through one loop, with a trace naming the failing row. Results are often compared
 * as text to the millisecond, while checks where the last bit matters compare the doubles
 * themselves.
 */
#include "platform/rtl/DateUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <typeinfo>

using namespace ovintra::rtl;

namespace {

// Holds the numbers as given, possible date or not; it is EncodeDate that refuses the bad ones.
struct Ymd {
    int y, m, d;
};

// Goes through the library's own decoding, so its rounding to the millisecond is part of what gets
// compared. It shows a wrong day or time readably, but hides differences too small to change the
// millisecond.
std::string Text(TDateTime t) {
    int y, m, d, h, n, s, ms;
    DecodeDate(t, y, m, d);
    DecodeTime(t, h, n, s, ms);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", y, m, d, h, n, s, ms);
    return buf;
}

// Midnight at the start of the date. It throws for dates that EncodeDate refuses, so it works only
// for years 1 to 9999.
TDateTime D(Ymd v) { return EncodeDate(v.y, v.m, v.d); }

}  // namespace

TEST(DateUtils, EncodesTheClassicSerialNumbers) {
    struct Case {
        Ymd date;
        double serial;
    };
    // Day 0 is 30 December 1899, so 31 December is 1 and 1 January 1900 is 2. Earlier dates are
    // negative.
    const Case cases[] = {
        {{1899, 12, 30}, 0},   {{1899, 12, 29}, -1}, {{1900, 1, 1}, 2},         {{2000, 1, 1}, 36526},
        {{2021, 1, 1}, 44197}, {{1, 1, 1}, -693593}, {{9999, 12, 31}, 2958465}, {{1600, 2, 29}, -109512},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.serial);
        // Exact equality is right here, because whole numbers of this size have exact doubles.
        EXPECT_EQ(D(c.date), c.serial);
        int y, m, d;
        DecodeDate(c.serial, y, m, d);
        EXPECT_EQ(y, c.date.y);
        EXPECT_EQ(m, c.date.m);
        EXPECT_EQ(d, c.date.d);
        const QDate q(c.date.y, c.date.m, c.date.d);
        EXPECT_EQ(DateTimeFromQDate(q), c.serial);
        EXPECT_EQ(ToQDate(c.serial), q);
        // 0.99 of a day is 23:45:36, still the same date. For negative serials this demands
        // rounding down: -1 + 0.99 = -0.01 belongs to day -1, while cutting off the fraction would
        // give day 0.
        EXPECT_EQ(ToQDate(c.serial + 0.99), q);
    }
}

TEST(DateUtils, RefusesImpossibleDatesAndTimes) {
    // 1900 is divisible by 100 but not by 400, so it has no 29 February, whereas 2000 has one.
    // Years 0 and 10000 lie just outside the accepted range.
    const Ymd bad[] = {{2021, 2, 29}, {1900, 2, 29}, {2021, 4, 31}, {2021, 13, 1},
                       {2021, 0, 1},  {2021, 1, 0},  {0, 1, 1},     {10000, 1, 1}};
    for (const Ymd& b : bad)
        EXPECT_THROW(EncodeDate(b.y, b.m, b.d), std::invalid_argument) << b.y << "-" << b.m << "-" << b.d;
    EXPECT_NO_THROW(EncodeDate(2000, 2, 29));
    // 24, 60 and 1000 are each the first value too large for their field; none may carry over into
    // the next unit.
    EXPECT_THROW(EncodeTime(24, 0), std::invalid_argument);
    EXPECT_THROW(EncodeTime(0, 60), std::invalid_argument);
    EXPECT_THROW(EncodeTime(0, 0, 0, 1000), std::invalid_argument);
    EXPECT_THROW(DateTimeFromQDate(QDate()), std::invalid_argument);
    EXPECT_THROW(DateTimeFromQDateTime(QDateTime()), std::invalid_argument);
}

TEST(DateUtils, TimeOfDayAndQtConversions) {
    const TDateTime t = EncodeDateTime(2021, 3, 14, 7, 30, 15, 250);
    EXPECT_EQ(Text(t), "2021-03-14 07:30:15.250");
    EXPECT_EQ(DateOf(t), D({2021, 3, 14}));
    // 07:30:15.25 is 27015.25 s, about 0.31268 of a day. The tolerance of 1e-9 day is under a
    // tenth of a millisecond.
    EXPECT_NEAR(TimeOf(t), (7 * 3600 + 30 * 60 + 15.25) / SecsPerDay, 1e-9);

    const QDateTime q = ToQDateTime(t);
    EXPECT_EQ(q.date(), QDate(2021, 3, 14));
    EXPECT_EQ(q.time(), QTime(7, 30, 15, 250));
    EXPECT_EQ(q.timeSpec(), Qt::LocalTime);
    EXPECT_NEAR(DateTimeFromQDateTime(q), t, 1e-9);
    EXPECT_EQ(Text(DateTimeFromQDateTime(QDateTime(QDate(2023, 3, 14), QTime(23, 59, 59, 999)))),
              "2023-03-14 23:59:59.999");

    // Before day zero the value runs on continuously: the time of day stays positive.
    EXPECT_EQ(DateOf(-0.75), -1);
    // -0.75 is day -1 plus 0.25, which is six in the morning of 29 December, not a negative time
    // on day 0.
    EXPECT_DOUBLE_EQ(TimeOf(-0.75), 0.25);
    EXPECT_EQ(Text(-0.75), "1899-12-29 06:00:00.000");
    EXPECT_EQ(ToQDateTime(-0.75), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));

    // A hair before midnight is that midnight, not the day before.
    const TDateTime almost = D({2021, 3, 15}) - 1e-10;
    // 1e-10 day is about 9 microseconds, less than half a millisecond, so date and time must both
    // round up. Rounding only the time would give midnight of the wrong day.
    EXPECT_EQ(DateOf(almost), D({2021, 3, 15}));
    EXPECT_EQ(Text(almost), "2021-03-15 00:00:00.000");
    EXPECT_EQ(ToQDate(almost), QDate(2021, 3, 15));
    // One millisecond before is still the day before.
    EXPECT_EQ(Text(D({2021, 3, 15}) - 1 / MSecsPerDay), "2021-03-14 23:59:59.999");

    // The conversions to Qt types report unusable values through an invalid result, whereas the
    // increments further down throw for them.
    EXPECT_FALSE(ToQDate(std::nan("")).isValid());
    EXPECT_FALSE(ToQDateTime(HUGE_VAL).isValid());
    EXPECT_FALSE(ToQDate(2e15).isValid());
}

TEST(DateUtils, IncMonthLowersTheDayAndCarriesTheYear) {
    struct Case {
        Ymd from;
        int n;
        Ymd expected;
    };
    // The day is lowered only when the target month is too short, and never raised to a month's
    // end: 31 May plus 1 gives 30 June. The long spans cover the whole range: 119987 = 9998 * 12 +
    // 11 months lead from January of year 1 to December of 9999.
    const Case cases[] = {
        {{2021, 1, 31}, 1, {2021, 2, 28}},     {{2020, 1, 31}, 1, {2020, 2, 29}},
        {{2020, 3, 31}, -1, {2020, 2, 29}},    {{2021, 3, 31}, -1, {2021, 2, 28}},
        {{2021, 5, 31}, 1, {2021, 6, 30}},     {{2021, 5, 31}, 0, {2021, 5, 31}},
        {{2021, 11, 15}, 2, {2022, 1, 15}},    {{2021, 1, 15}, -1, {2020, 12, 15}},
        {{2021, 1, 15}, -13, {2019, 12, 15}},  {{2021, 12, 31}, 14, {2023, 2, 28}},
        {{2021, 12, 31}, -12, {2020, 12, 31}}, {{2020, 2, 29}, 12, {2021, 2, 28}},
        {{2020, 2, 29}, 48, {2024, 2, 29}},    {{2020, 2, 29}, -1200, {1920, 2, 29}},
        {{1900, 1, 31}, 1, {1900, 2, 28}},     {{2000, 1, 31}, 1, {2000, 2, 29}},
        {{1, 1, 1}, 119987, {9999, 12, 1}},    {{9999, 12, 31}, -119987, {1, 1, 31}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Text(D(c.from)) + " by " + std::to_string(c.n));
        EXPECT_EQ(Text(IncMonth(D(c.from), c.n)), Text(D(c.expected)));
        // A whole number of years must give the same result through IncYear: 48 months from
        // 2020-02-29 equal 4 years, both ending on 2024-02-29.
        if (c.n % 12 == 0) {
            EXPECT_EQ(IncYear(D(c.from), c.n / 12), D(c.expected));
        }
    }
}

TEST(DateUtils, IncrementsKeepTheTimeOfDay) {
    const TDateTime t = EncodeDateTime(2020, 2, 29, 7, 30);
    EXPECT_EQ(Text(IncDay(t, 1)), "2020-03-01 07:30:00.000");
    // 29 February is the 60th day of 2020, so going back 60 days lands on the last day of 2019.
    EXPECT_EQ(Text(IncDay(t, -60)), "2019-12-31 07:30:00.000");
    EXPECT_EQ(Text(IncMonth(t, -3)), "2019-11-29 07:30:00.000");
    EXPECT_EQ(Text(IncYear(t, 1)), "2021-02-28 07:30:00.000");
    EXPECT_EQ(Text(IncYear(t, -4)), "2016-02-29 07:30:00.000");
    // 07:30 is 0.3125 of a day, which binary holds exactly, so no tolerance is needed.
    EXPECT_EQ(TimeOf(IncMonth(t, 25)), TimeOf(t));
    EXPECT_EQ(Text(IncMonth(-0.75, 1)), "1900-01-29 06:00:00.000");
}

TEST(DateUtils, FarDatesStayCalculable) {
    int y, m, d;
    // Decoded into numbers instead of compared with D, because EncodeDate refuses years outside 1
    // to 9999 while the increments may go beyond them.
    DecodeDate(IncYear(D({1, 3, 1}), -10), y, m, d);
    EXPECT_EQ(y, -9);  // astronomical numbering: year 0 precedes year 1
    EXPECT_EQ(m, 3);
    DecodeDate(IncMonth(D({1, 1, 31}), -11), y, m, d);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(m, 2);
    EXPECT_EQ(d, 29);  // year 0 is a leap year
    DecodeDate(IncYear(D({9999, 12, 31}), 10), y, m, d);
    EXPECT_EQ(y, 10009);
    EXPECT_EQ(IncDay(D({9999, 12, 31}), 1), 2958466);

    EXPECT_THROW(IncMonth(1.1e15, 1), std::out_of_range);
    EXPECT_THROW(IncYear(0, 4'000'000'000'000), std::out_of_range);
    EXPECT_THROW(IncMonth(9e14, 10'000'000'000'000), std::out_of_range);
    // 9e14 + 2e14 is 1.1e15, the magnitude already refused above as a starting value. Finite
    // values that are too large raise out_of_range; values that are not finite raise
    // invalid_argument.
    EXPECT_THROW(IncDay(9e14, 200'000'000'000'000), std::out_of_range);
    EXPECT_THROW(IncMonth(std::nan(""), 1), std::invalid_argument);
    EXPECT_THROW(DaysBetween(HUGE_VAL, 0), std::invalid_argument);
}

TEST(DateUtils, BetweenIsAbsoluteTruncatedAndSymmetric) {
    struct Case {
        TDateTime a, b;
        std::int64_t days, months, years;
    };
    const TDateTime jan2021 = D({2021, 1, 1});
    // Months and years are counted in mean lengths of 30.4375 and 365.25 days, not by the
    // calendar. From 2021-01-01 to 2022-01-01 05:00 is 365.21 days, so 0 years and 11 months; at
    // 07:00 it is 365.29 days, so 1 year and 12 months.
    const Case cases[] = {
        {jan2021, jan2021, 0, 0, 0},
        {jan2021, EncodeDateTime(2021, 1, 2, 11, 59), 1, 0, 0},
        {EncodeDateTime(2021, 1, 1, 12, 0), EncodeDateTime(2021, 1, 2, 11, 59), 0, 0, 0},
        {jan2021, EncodeDateTime(2022, 1, 1, 5, 0), 365, 11, 0},
        {jan2021, EncodeDateTime(2022, 1, 1, 7, 0), 365, 12, 1},
        {D({2020, 1, 1}), D({2021, 1, 1}), 366, 12, 1},
        {D({2021, 7, 1}), D({2021, 8, 30}), 60, 1, 0},
        {jan2021, jan2021 + 60.875, 60, 2, 0},            // exactly two mean months
        {jan2021, jan2021 + 60.875 - 1e-3, 60, 1, 0},     // 86 s short of them
        {D({2001, 9, 1}), D({2005, 9, 1}), 1461, 48, 4},  // exactly four mean years
        {D({1, 1, 1}), D({9999, 12, 31}), 3652058, 119985, 9998},
        {-0.75, 0.5, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Text(c.a) + " / " + Text(c.b));
        EXPECT_EQ(DaysBetween(c.a, c.b), c.days);
        // Each count is asked for in both orders, as the sign of the difference must not matter.
        EXPECT_EQ(DaysBetween(c.b, c.a), c.days);
        EXPECT_EQ(MonthsBetween(c.a, c.b), c.months);
        EXPECT_EQ(MonthsBetween(c.b, c.a), c.months);
        EXPECT_EQ(YearsBetween(c.a, c.b), c.years);
        EXPECT_EQ(YearsBetween(c.b, c.a), c.years);
    }
}

// The doubles of two times a whole number of days apart rarely differ by that
// number exactly; the count must not drop a day because of it.
TEST(DateUtils, WholeDaysApartAtEveryMinuteCountInFull) {
    // Failures are summed over the 10080 combinations of minute and span, so a defect gives one
    // figure instead of thousands of messages.
    int undercounted = 0;
    int overcounted = 0;
    for (int minute = 0; minute < 24 * 60; ++minute) {
        for (const int days : {1, 30, 31, 365, 366, 1461, 36525}) {
            const TDateTime a = EncodeDateTime(2021, 1, 1, minute / 60, minute % 60);
            const TDateTime b = IncDay(a, days);
            // The same moment as b, but added up in another order, so its last bits may differ
            // from those of b.
            const TDateTime c = EncodeDate(2021, 1, 1) + days + EncodeTime(minute / 60, minute % 60);
            undercounted += DaysBetween(a, b) != days || DaysBetween(c, a) != days;
            // The other side of the tolerance: a span one full millisecond short must lose the
            // day, so the rounding cannot simply be made more generous.
            overcounted += DaysBetween(a, b - 1 / MSecsPerDay) != days - 1;
        }
    }
    EXPECT_EQ(undercounted, 0);
    EXPECT_EQ(overcounted, 0);

    double tenth = 0;
    for (int i = 0; i < 10; ++i) tenth += 0.1;  // 0.9999999999999999
    EXPECT_EQ(DaysBetween(44197.5, 44197.5 + tenth), 1);
    // 1e-9 day is less than 0.1 ms, so this still counts as a whole day.
    EXPECT_EQ(DaysBetween(44197.25, 44198.25 - 1e-9), 1);
}

namespace {

// A value, or the type of the exception raised instead of one.
struct Outcome {
    // Stays 0 when an exception was raised, so two failures compare equal exactly when their types
    // match.
    TDateTime value = 0;
    std::string error;

    // Compares the doubles without a tolerance, since a difference in the last bit is what the
    // test looks for.
    bool operator==(const Outcome&) const = default;
};

// Turns a standard exception into data, so that a call that throws can be compared like one that
// returns. The message text is left out of the comparison.
template <class F>
Outcome OutcomeOf(F&& f) {
    try {
        return {f(), {}};
    } catch (const std::exception& e) {
        // Because e is a reference to a polymorphic type, typeid gives the type actually thrown,
        // which tells out_of_range from invalid_argument.
        return {0, typeid(e).name()};
    }
}

std::string Describe(const Outcome& o) {
    if (!o.error.empty()) return "raises " + o.error;
    char buf[40];
    // Seventeen significant digits are enough to tell any two different doubles apart, so a
    // last-bit difference shows in the failure message.
    std::snprintf(buf, sizeof buf, "%.17g", o.value);
    return buf;
}

}  // namespace

// The shift replaces the chain of three calls in the length-of-service
// calculation; any difference, in a result's last bit or in the error raised,
// would change a stored or reported figure.
TEST(DateUtils, ShiftMatchesTheChainedIncrements) {
    // About 5.8e-9 day. The factors 0.8 and 1.2 in the table put values just inside and just
    // outside the zone that rounds up to midnight.
    const double halfMs = 0.5 / MSecsPerDay;
    const TDateTime values[] = {
        D({2021, 1, 31}),
        D({2021, 3, 31}),
        D({2021, 4, 30}),
        D({2020, 12, 31}),
        D({2021, 2, 28}),
        D({2020, 2, 29}),
        D({2000, 2, 29}),
        D({1900, 2, 28}),
        D({1, 1, 1}),
        D({9999, 12, 31}),
        EncodeDateTime(2020, 2, 29, 7, 30),
        EncodeDateTime(2021, 1, 31, 23, 59, 59, 999),
        // Within half a millisecond before midnight: the next day's; just beyond it: its own.
        D({2020, 3, 1}) - 0.8 * halfMs,
        D({2021, 2, 1}) - 0.8 * halfMs,
        D({2021, 2, 1}) - 1.2 * halfMs,
        D({2020, 2, 29}) - 0.8 * halfMs,
        0,
        -0.75,
        -1 - 0.8 * halfMs,
        -693593.25,
        // The range limits and beyond them.
        MaxDateTimeMagnitude,
        -MaxDateTimeMagnitude,
        9e14 + 0.5,
        MaxDateTimeMagnitude * 1.0000001,
        std::nan(""),
        HUGE_VAL,
        -HUGE_VAL,
    };
    // The whole years that fit into 40'000'000'000'000 months, rounded down to 3'333'333'333'333.
    // One year more makes 40'000'000'000'008 months and passes the limit.
    const std::int64_t maxYears = 40'000'000'000'000 / 12;
    struct Shift {
        std::int64_t years, months, days;
    };
    const Shift shifts[] = {
        {0, 0, 0},
        {1, 0, 0},
        {-1, 0, 0},
        {4, 0, 0},
        {-100, 0, 0},
        {0, 1, 0},
        {0, -1, 0},
        {0, 13, 0},
        {0, -25, 0},
        {0, 0, 1},
        {0, 0, -1},
        {0, 0, 29},
        {1, 1, 1},
        {-1, -1, -1},
        {3, -14, 29},
        {-4, 48, -1},
        {25, 11, 30},
        {-38, -7, -15},
        {7999, 11, 30},
        {-8000, 0, 0},
        {0, 119987, 0},
        // Past the limits of the year, the month count and the resulting value.
        {maxYears, 0, 0},
        {maxYears + 1, 0, 0},
        {-maxYears - 1, 0, 0},
        {2'700'000'000'000, 0, 0},
        {0, 40'000'000'000'000, 0},
        {0, 40'000'000'000'001, 0},
        {0, -40'000'000'000'001, 0},
        {0, 0, 200'000'000'000'000},
        {0, 0, -2'000'000'000'000'000},
        {1, 0, 100'000'000'000'000},
    };

    int results = 0;
    int outOfRange = 0;
    int invalid = 0;
    for (const TDateTime value : values) {
        // Built once per value and outside OutcomeOf, so construction must not throw even for NaN
        // or infinity; the error has to come from Shift.
        const TDateShift shift(value);
        for (const Shift& s : shifts) {
            char trace[120];
            std::snprintf(trace, sizeof trace, "%.17g by %lld y %lld m %lld d", value, static_cast<long long>(s.years),
                          static_cast<long long>(s.months), static_cast<long long>(s.days));
            SCOPED_TRACE(trace);
            const Outcome chained =
                OutcomeOf([&] { return IncDay(IncMonth(IncYear(value, s.years), s.months), s.days); });
            const Outcome shifted = OutcomeOf([&] { return shift.Shift(s.years, s.months, s.days); });
            EXPECT_EQ(Describe(shifted), Describe(chained));
            EXPECT_TRUE(shifted == chained);
            // Counted from the chain, the reference side. The lower bounds after the loops keep
            // the comparison from passing on a table that yields hardly anything but errors.
            results += chained.error.empty();
            outOfRange += chained.error == typeid(std::out_of_range).name();
            invalid += chained.error == typeid(std::invalid_argument).name();
        }
    }
    // Every kind of outcome was compared, not only one.
    EXPECT_GT(results, 300);
    EXPECT_GT(outOfRange, 50);
    EXPECT_GT(invalid, 50);

    // One shift object answers many shifts alike, whatever it answered before.
    const TDateShift leap(EncodeDateTime(2020, 2, 29, 7, 30));
    // The failing shift comes first on purpose: it must leave nothing behind that changes the
    // answers after it.
    EXPECT_THROW(leap.Shift(maxYears + 1, 0, 0), std::out_of_range);
    EXPECT_EQ(Text(leap.Shift(1, 0, 0)), "2021-02-28 07:30:00.000");
    // 2020-02-29 plus 4 years is 2024-02-29, minus 12 months is 2023-02-28, plus 1 day is
    // 2023-03-01.
    EXPECT_EQ(Text(leap.Shift(4, -12, 1)), "2023-03-01 07:30:00.000");
    EXPECT_EQ(Text(leap.Shift(0, 0, 0)), "2020-02-29 07:30:00.000");
}
