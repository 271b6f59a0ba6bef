/*
 * Calculates lengths of service as years, months and days, and puts them into the message text.
 * ServiceSpan is the core: it moves the start back by the previous service and measures from there
 * to an end day. SumPreviousWorking adds up earlier employments measured the same way, and
 * LengthOfService combines both into the service at the employer and in total. Nothing here reads
 * the clock or the database; the caller passes the current time in.
 */
#include "hresources/service/ServiceCalc.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace ovintra::hresources {

using namespace rtl;

namespace {

// Values beyond the range of int stop at its limits instead of wrapping round.
int Saturate(std::int64_t v) {
    return static_cast<int>(
        std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

TServiceSpan ServiceSpan(TDateTime E, TDateTime S, TServiceSpan previous) {
    // Always from S itself: a chained anchor would drift where IncMonth lowers
    // the day at a month's end.
    const TDateShift from(S);
    // With S 2010-05-10, 2 years and 3 months of previous service and E 2020-05-20, the first
    // anchor is 2008-02-10 and gives 12 years. The next, 2020-02-10, gives 3 months, and the last,
    // 2020-05-10, gives 10 days.
    const auto anchor = [&](std::int64_t y, std::int64_t m) {
        return from.Shift(y - previous.Years, m - previous.Months, -static_cast<std::int64_t>(previous.Days));
    };
    const std::int64_t Y = YearsBetween(E, anchor(0, 0));
    const std::int64_t M = MonthsBetween(E, anchor(Y, 0));
    const std::int64_t D = DaysBetween(E, anchor(Y, M));
    return {Saturate(Y), Saturate(M), Saturate(D)};
}

TServiceSpan PeriodSpan(TDateTime workingstartdate, TDateTime workingenddate) {
    // The end day was worked too, so the span runs to the day after: 1 to 31 January is one month
    // and 0 days.
    return ServiceSpan(IncDay(workingenddate, 1), workingstartdate);
}

bool CountsForEmployer(const TPreviousPeriod& period) {
    // Only an empty name or exactly one space counts as blank; a related company counts whatever
    // its name.
    return period.relatedCompany || !period.employer || period.employer->isEmpty() ||
           *period.employer == QLatin1String(" ");
}

TServiceSpan SumPreviousWorking(const std::vector<TPreviousPeriod>& periods, const TPeriodFilter& counts) {
    std::int64_t years = 0, months = 0, days = 0;
    for (const TPreviousPeriod& period : periods) {
        if (!counts || counts(period)) {
            const TServiceSpan span = PeriodSpan(period.start, period.end);
            years += span.Years;
            months += span.Months;
            days += span.Days;
        }
        // A month is taken as 30 days here: 11 months 25 days plus 20 days becomes 12 months 15
        // days, and the next check makes that 1 year 0 months 15 days. The days must come first,
        // so that a carried month can complete a year.
        if (days >= 30) {
            days -= 30;
            ++months;
        }
        if (months >= 12) {
            months -= 12;
            ++years;
        }
    }
    return {Saturate(years), Saturate(months), Saturate(days)};
}

TDateTime EmployerEndDate(TDateTime workingfromdate, TDateTime workingtodate, TDateTime now) {
    // Equal dates mean that no end is set. Otherwise the earlier of the end date and now applies,
    // so an end in the future adds no service yet.
    if (workingtodate == workingfromdate) return now;
    return now >= workingtodate ? workingtodate : now;
}

TLengthOfService LengthOfService(TDateTime workingfromdate, TDateTime workingtodate, TServiceSpan previousWorking,
                                 const std::vector<TPreviousPeriod>& periods, TDateTime now) {
    TLengthOfService result;
    result.total =
        ServiceSpan(EmployerEndDate(workingfromdate, workingtodate, now), workingfromdate, SumPreviousWorking(periods));
    result.atEmployer =
        ServiceSpan(EmployerEndDate(workingfromdate, workingtodate, now), workingfromdate, previousWorking);
    return result;
}

int WholeWorkingYears(TDateTime workingfromdate, TDateTime workingtodate, int previousworkingyears,
                      int previousworkingmonths, int previousworkingdays, bool force, TDateTime now) {
    // An employee with an end date of their own gets 0, even when that date is still to come.
    if (workingtodate != workingfromdate) return 0;
    // Without force the previous service is left out: a start on 2015-06-01 with 3 previous years
    // gives 5 on 2020-07-01, and 8 with force.
    if (!force) return Saturate(YearsBetween(now, workingfromdate));
    const TDateTime start =
        TDateShift(workingfromdate)
            .Shift(-static_cast<std::int64_t>(previousworkingyears), -static_cast<std::int64_t>(previousworkingmonths),
                   -static_cast<std::int64_t>(previousworkingdays));
    return Saturate(YearsBetween(now, start));
}

QString WorkingYearsMessage(const QString& format, TServiceSpan atEmployer, TServiceSpan total) {
    const int values[] = {atEmployer.Years, atEmployer.Months, atEmployer.Days, total.Years, total.Months, total.Days};
    constexpr int count = sizeof values / sizeof values[0];
    QString out;
    int used = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        // A lone "%" at the end sees a null character here and is copied as it stands.
        const QChar next = i + 1 < format.size() ? format[i + 1] : QChar();
        if (c == u'%' && next == u'd') {
            // A seventh "%d" still raises the count before the loop stops, so the check below
            // rejects too many placeholders as well as too few.
            if (used++ >= count) break;
            out += QString::number(values[used - 1]);
            ++i;
        } else if (c == u'%' && next == u'%') {
            out += u'%';
            ++i;
        } else {
            out += c;
        }
    }
    if (used != count)
        throw std::invalid_argument(("The length-of-service message needs six \"%d\": " + format).toStdString());
    return out;
}

}  // namespace ovintra::hresources
