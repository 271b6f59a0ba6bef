/*
 * Checks the length-of-service arithmetic on fixed dates, with no database and no system clock.
 * PeriodSpan turns one previous employment into years, months and days, and SumPreviousWorking
 * adds such spans row by row, either all of them or those that CountsForEmployer accepts.
 * ServiceSpan measures from a start moved back by earlier service to the end that EmployerEndDate
 * picks. LengthOfService joins these into service at the employer and in total, WholeWorkingYears
 * gives the list's single number, and WorkingYearsMessage puts six numbers into a text. The
 * current time is passed in as an argument, so the tests depend on no shared state or order.
 */
#include "hresources/service/ServiceCalc.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace ovintra::hresources;
using namespace ovintra::rtl;

namespace ovintra::hresources {
// Has to be in the namespace of TServiceSpan, where GoogleTest finds it by argument-dependent
// lookup; otherwise a failed comparison would print raw bytes.
void PrintTo(const TServiceSpan& s, std::ostream* os) {
    *os << "(" << s.Years << " y, " << s.Months << " m, " << s.Days << " d)";
}
}  // namespace ovintra::hresources

namespace {

TDateTime D(int y, int m, int d) { return EncodeDate(y, m, d); }

// For cases where the hour decides, such as a year that is complete only at 06:00.
TDateTime At(int y, int m, int d, int hour, int minute) { return EncodeDateTime(y, m, d, hour, minute); }

// No employer stands for a null column. The struct takes the related flag before the employer, the
// other way round from these parameters.
TPreviousPeriod Period(TDateTime start, TDateTime end, std::optional<QString> employer = std::nullopt,
                       bool related = false) {
    return {start, end, related, std::move(employer)};
}

bool NonNegative(const TServiceSpan& s) { return s.Years >= 0 && s.Months >= 0 && s.Days >= 0; }

}  // namespace

// Mean lengths of 365.25 and 30.4375 days decide how many years and months fit; these are then
// laid out on the calendar, and the days are the distance from there to the day after the end. In
// the reversed case 1 May and 2 March 2021 are 60 days apart, so one month fits; it leads to 1
// June, 91 days from 2 March.
TEST(ServiceCalc, PeriodSpanCountsTheEndDateAsWorked) {
    struct Case {
        TDateTime start, end;
        TServiceSpan expected;
    };
    const Case cases[] = {
        // 365 days are less than 365.25; eleven months end on 1 December
        {D(2021, 1, 1), D(2021, 12, 31), {0, 11, 31}},
        {D(2020, 1, 1), D(2020, 12, 31), {1, 0, 0}},
        // 60 days to 16 March are less than two months of 30.4375 days
        {D(2006, 1, 16), D(2008, 3, 15), {2, 1, 29}},
        // two mean months fit; two calendar months end one day beyond the end
        {D(2021, 7, 1), D(2021, 8, 30), {0, 2, 1}},
        {D(2001, 9, 1), D(2005, 8, 31), {4, 0, 0}},
        {D(2021, 3, 1), D(2021, 3, 1), {0, 0, 1}},
        // start after end: absolute distances
        {D(2021, 5, 1), D(2021, 3, 1), {0, 1, 91}},
        {D(1, 1, 1), D(9999, 12, 31), {9998, 11, 31}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PeriodSpan(c.start, c.end), c.expected) << ToQDate(c.start).toString(Qt::ISODate).toStdString();
}

// In the first case 28 February to 31 May is 92 days, so three months fit. They are counted with
// the previous month as 31 March plus 3 minus 1 months, which is 31 May itself and leaves 0 days.
TEST(ServiceCalc, ServiceSpanRecomputesTheAnchorFromTheStart) {
    // The start moved back by a month is 28 February; months counted from there
    // instead of from 31 March would end three days early.
    EXPECT_EQ(ServiceSpan(D(2021, 5, 31), D(2021, 3, 31), {0, 1, 0}), (TServiceSpan{0, 3, 0}));
    EXPECT_EQ(ServiceSpan(D(2021, 3, 31), D(2021, 3, 31), {0, 1, 0}), (TServiceSpan{0, 1, 0}));
    // The previous amount moves the start back: years, then months, then days.
    EXPECT_EQ(ServiceSpan(D(2023, 3, 14), D(2015, 3, 15), {6, 1, 29}), (TServiceSpan{14, 1, 28}));
}

// A related company counts whatever its name. Otherwise the employer must be null, empty or
// exactly one space; the text is not trimmed, so two spaces are a name like any other.
TEST(ServiceCalc, CountsForEmployer) {
    struct Case {
        std::optional<QString> employer;
        bool related;
        bool counts;
    };
    const Case cases[] = {
        {std::nullopt, false, true},
        {QString(), false, true},
        {QStringLiteral(""), false, true},
        {QStringLiteral(" "), false, true},
        {QStringLiteral("  "), false, false},
        {QStringLiteral("Drugi d.o.o."), false, false},
        {QStringLiteral("Drugi d.o.o."), true, true},
        {std::nullopt, true, true},
    };
    // The zero dates show that the period's length plays no part in the decision.
    for (const Case& c : cases)
        EXPECT_EQ(CountsForEmployer(Period(0, 0, c.employer, c.related)), c.counts)
            << (c.employer ? "'" + c.employer->toStdString() + "'" : "null") << " related " << c.related;
}

// After each row, 30 or more days pass 30 on to the months and 12 or more months pass 12 on to the
// years, once each. For a and b, 2 y 12 m 60 d becomes 3 y 1 m 30 d. A row that is filtered out
// adds nothing but still triggers the carry, so the result depends on the order and number of
// rows.
TEST(ServiceCalc, SumCarriesOncePerRowCountedOrNot) {
    const TPreviousPeriod a = Period(D(2006, 1, 16), D(2008, 3, 15));                                     // (2, 1, 29)
    const TPreviousPeriod b = Period(D(2021, 1, 1), D(2021, 12, 31), QStringLiteral(""));                 // (0, 11, 31)
    const TPreviousPeriod other = Period(D(2010, 1, 1), D(2010, 1, 31), QStringLiteral("Drugi d.o.o."));  // (0, 1, 0)
    const TPreviousPeriod otherRelated = Period(D(2010, 1, 1), D(2010, 1, 31), QStringLiteral("Drugi"), true);
    struct Case {
        const char* name;
        std::vector<TPreviousPeriod> rows;
        TServiceSpan all, forEmployer;
    };
    const Case cases[] = {
        {"no rows", {}, {0, 0, 0}, {0, 0, 0}},
        {"one common year", {b}, {1, 0, 1}, {1, 0, 1}},
        {"two periods", {Period(D(2001, 9, 1), D(2005, 8, 31)), a}, {6, 1, 29}, {6, 1, 29}},
        // 29 + 31 days: one carry leaves 30 days after the second row
        {"days left at 30", {a, b}, {3, 1, 30}, {3, 1, 30}},
        // the third row carries them on, even where it does not count
        {"carried by a later row", {a, b, other}, {3, 3, 0}, {3, 2, 0}},
        {"related company counts", {a, b, otherRelated}, {3, 3, 0}, {3, 3, 0}},
        {"order matters", {other, a, b}, {3, 2, 30}, {3, 1, 30}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SumPreviousWorking(c.rows), c.all) << c.name;
        EXPECT_EQ(SumPreviousWorking(c.rows, CountsForEmployer), c.forEmployer) << c.name;
    }
}

// An end equal to the start means still employed and gives now; otherwise the earlier of the end
// date and now is taken. No day is added to the end, unlike in PeriodSpan.
TEST(ServiceCalc, EmployerEndDateIsDecidedAfresh) {
    const TDateTime from = D(2015, 3, 15);
    const TDateTime now = At(2023, 3, 14, 10, 30);
    EXPECT_EQ(EmployerEndDate(from, from, now), now);                       // not ended
    EXPECT_EQ(EmployerEndDate(from, D(2020, 3, 14), now), D(2020, 3, 14));  // ended: the day itself
    EXPECT_EQ(EmployerEndDate(from, D(2030, 1, 1), now), now);              // ends in the future
    EXPECT_EQ(EmployerEndDate(from, At(2023, 3, 14, 10, 30), now), now);    // at now
}

// Each case: a fixed now, the employee's dates and previous service, the
// previous employment rows, and what the message and the list show.
TEST(ServiceCalc, LengthOfServiceEdgeCases) {
    // Together 6 y 1 m 29 d. The second employer is neither blank nor related, but the total sums
    // every row.
    const std::vector<TPreviousPeriod> twoPeriods = {Period(D(2001, 9, 1), D(2005, 8, 31)),
                                                     Period(D(2006, 1, 16), D(2008, 3, 15), QStringLiteral("Drugi"))};
    struct Case {
        const char* name;
        TDateTime now, from, to;
        TServiceSpan previous;
        std::vector<TPreviousPeriod> rows;
        TServiceSpan atEmployer, total;
        // Whole years without and with the previous service. Both are 0 when the end date differs
        // from the start.
        int wholeYears, wholeYearsForced;
    };
    const TDateTime hired2015 = D(2015, 3, 15);
    const TDateTime hired2021 = D(2021, 1, 1);
    // The first two cases hold the same 6 y 1 m 29 d, once as rows and once as previous service.
    // The results swap places, because previous service goes only into the time at the employer
    // and rows only into the total. In the reversed case the dates are 61 days apart, so two
    // months fit; they lead to 1 July, 122 days from 1 March.
    const Case cases[] = {
        {"hired 2015, two previous periods",
         At(2023, 3, 14, 10, 0),
         hired2015,
         hired2015,
         {0, 0, 0},
         twoPeriods,
         {7, 11, 27},
         {14, 1, 28},
         7,
         7},
        {"previous service typed in",
         At(2023, 3, 14, 10, 0),
         hired2015,
         hired2015,
         {6, 1, 29},
         {},
         {14, 1, 28},
         {7, 11, 27},
         7,
         14},
        {"one year on at 05:00",
         At(2022, 1, 1, 5, 0),
         hired2021,
         hired2021,
         {0, 0, 0},
         {},
         {0, 11, 31},
         {0, 11, 31},
         0,
         0},
        {"one year on at 07:00", At(2022, 1, 1, 7, 0), hired2021, hired2021, {0, 0, 0}, {}, {1, 0, 0}, {1, 0, 0}, 1, 1},
        {"end date in the future",
         At(2022, 1, 1, 7, 0),
         hired2021,
         D(2030, 1, 1),
         {0, 0, 0},
         {},
         {1, 0, 0},
         {1, 0, 0},
         0,
         0},
        {"ended: up to the end date itself",
         At(2023, 3, 14, 10, 0),
         hired2015,
         D(2020, 3, 14),
         {0, 0, 0},
         {},
         {4, 11, 28},
         {4, 11, 28},
         0,
         0},
        {"start after end",
         At(2023, 3, 14, 10, 0),
         D(2021, 5, 1),
         D(2021, 3, 1),
         {0, 0, 0},
         {},
         {0, 2, 122},
         {0, 2, 122},
         0,
         0},
        {"year 1 to 9999",
         At(9999, 12, 31, 23, 59),
         D(1, 1, 1),
         D(1, 1, 1),
         {0, 0, 0},
         {},
         {9998, 11, 30},
         {9998, 11, 30},
         9998,
         9998},
    };
    const QString format = QStringLiteral(
        "Zaposleni ima radni staž kod poslodavca:\r\n%d godine(a)\r\n%d meseca(i)\r\n%d dana\r\n\r\n"
        "Zaposleni ima ukupni radni staž:\r\n%d godine(a)\r\n%d meseca(i)\r\n%d dana");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TLengthOfService los = LengthOfService(c.from, c.to, c.previous, c.rows, c.now);
        EXPECT_EQ(los.atEmployer, c.atEmployer);
        EXPECT_EQ(los.total, c.total);
        const TServiceSpan p = c.previous;
        EXPECT_EQ(WholeWorkingYears(c.from, c.to, p.Years, p.Months, p.Days, false, c.now), c.wholeYears);
        EXPECT_EQ(WholeWorkingYears(c.from, c.to, p.Years, p.Months, p.Days, true, c.now), c.wholeYearsForced);
    }
    // The first case again, to check the order of the numbers in the finished text: employer
    // first, then total.
    const TLengthOfService first = LengthOfService(hired2015, hired2015, {}, twoPeriods, At(2023, 3, 14, 10, 0));
    EXPECT_EQ(
        WorkingYearsMessage(format, first.atEmployer, first.total),
        QStringLiteral("Zaposleni ima radni staž kod poslodavca:\r\n7 godine(a)\r\n11 meseca(i)\r\n27 dana\r\n\r\n"
                       "Zaposleni ima ukupni radni staž:\r\n14 godine(a)\r\n1 meseca(i)\r\n28 dana"));
}

// Extreme dates and previous service up to the limits of int must neither throw nor wrap into a
// negative number. Only the sign is checked, as exact values would mean nothing here.
TEST(ServiceCalc, FarAndNonsenseValuesStayNonNegative) {
    const TDateTime first = D(1, 1, 1);
    const TDateTime last = D(9999, 12, 31);
    const std::vector<TPreviousPeriod> rows = {Period(last, first), Period(first, last), Period(last, last)};
    const TServiceSpan previous[] = {
        {0, 0, 0}, {INT_MAX, INT_MAX, INT_MAX}, {INT_MIN, INT_MIN, INT_MIN}, {-5, 40, -400}};
    for (const TDateTime now : {first, last, At(2023, 3, 14, 10, 0)})
        for (const TDateTime from : {first, last})
            for (const TDateTime to : {from, first, last})
                for (const TServiceSpan& p : previous) {
                    SCOPED_TRACE(std::to_string(now) + " " + std::to_string(from) + " " + std::to_string(to));
                    TLengthOfService los;
                    // The result is declared outside the macro so that the checks below can use
                    // it.
                    ASSERT_NO_THROW(los = LengthOfService(from, to, p, rows, now));
                    EXPECT_TRUE(NonNegative(los.atEmployer));
                    EXPECT_TRUE(NonNegative(los.total));
                    // The option is on so that the extreme previous values enter this calculation
                    // too.
                    EXPECT_GE(WholeWorkingYears(from, to, p.Years, p.Months, p.Days, true, now), 0);
                }
    // A thousand reversed rows across the whole range strain the running sum, which gets just one
    // carry per row.
    EXPECT_TRUE(NonNegative(SumPreviousWorking(std::vector<TPreviousPeriod>(1000, Period(last, first)))));
}

// Exactly six %d are needed and are filled from left to right. A doubled percent sign becomes one,
// and other codes such as %s stay as they are. Five or seven places are refused with an exception
// instead of giving a partly filled message.
TEST(ServiceCalc, WorkingYearsMessageNeedsSixNumbers) {
    EXPECT_EQ(WorkingYearsMessage("%d/%d/%d 100%% %d/%d/%d %s %x", {1, 2, 3}, {4, 5, 6}), "1/2/3 100% 4/5/6 %s %x");
    for (const char* bad : {"%d %d %d %d %d", "%d %d %d %d %d %d %d", ""})
        EXPECT_THROW(WorkingYearsMessage(bad, {}, {}), std::invalid_argument) << bad;
}
