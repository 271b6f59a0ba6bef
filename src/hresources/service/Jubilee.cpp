/*
 * Finds the day on which an employee's service reaches a jubilee and lists those days for a
 * period. JubileeDate estimates the day and lets ServiceSpan settle it, so the result agrees with
 * the service calculation. JubileeReport tries each employee against each entry of kJubileeYears
 * and sorts the hits, and JubileeReportCsv writes rows in the order it is given.
 */
#include "hresources/service/Jubilee.h"

#include "host/CsvField.h"
#include "platform/rtl/DateUtils.h"

#include <algorithm>
#include <cmath>

namespace ovintra::hresources {

namespace {

// The start date must be set, since it is read without a check; JubileeDate makes sure of it
// first.
int EmployerYears(const TServiceEmployee& employee, TDateTime day) {
    return ServiceSpan(day, *employee.workingfromdate, employee.previousWorking).Years;
}

}  // namespace

std::optional<QDate> JubileeDate(const TServiceEmployee& employee, int years) {
    if (!employee.workingfromdate || years <= 0) return std::nullopt;
    const TDateTime from = *employee.workingfromdate;
    const TServiceSpan& previous = employee.previousWorking;
    // Where the span starts counting; the day is then near `years` mean years on.
    const TDateTime anchor =
        rtl::IncDay(rtl::IncMonth(rtl::IncYear(from, -previous.Years), -previous.Months), -previous.Days);
    // Rounded up to a whole day: 10 years give 3652.5, so the search starts 3653 days after the
    // anchor.
    TDateTime day = anchor + std::ceil(365.25 * years);
    // The span itself decides the first day: a step back while it still reaches, forward while it does not.
    while (EmployerYears(employee, day - 1) >= years && day - 1 > anchor) day -= 1;
    while (EmployerYears(employee, day) < years) day += 1;
    // An employment that ended counts up to its end day and no further.
    const bool ended = employee.workingtodate && *employee.workingtodate != from;
    // An end date equal to the start means the employment is still open and sets no limit. A
    // jubilee on the end day itself still counts.
    if (ended && day > *employee.workingtodate) return std::nullopt;
    return rtl::ToQDate(day);
}

std::vector<TJubileeRow> JubileeReport(const std::vector<TServiceEmployee>& employees, QDate from, QDate to) {
    std::vector<TJubileeRow> rows;
    if (!from.isValid() || !to.isValid() || to < from) return rows;
    for (const TServiceEmployee& employee : employees) {
        for (const int years : kJubileeYears) {
            const std::optional<QDate> reached = JubileeDate(employee, years);
            if (!reached || *reached < from || *reached > to) continue;
            // The start date can be read here because JubileeDate gives no day without one.
            rows.push_back({employee.id, employee.code, employee.lastname, employee.firstname,
                            rtl::ToQDate(*employee.workingfromdate), years, *reached});
        }
    }
    // Names are compared by the rules of the user's locale, the code by plain string order as the
    // last resort.
    std::sort(rows.begin(), rows.end(), [](const TJubileeRow& a, const TJubileeRow& b) {
        if (a.reached != b.reached) return a.reached < b.reached;
        if (const int c = QString::localeAwareCompare(a.lastname, b.lastname)) return c < 0;
        if (const int c = QString::localeAwareCompare(a.firstname, b.firstname)) return c < 0;
        return a.code < b.code;
    });
    return rows;
}

QByteArray JubileeReportCsv(const std::vector<TJubileeRow>& rows) {
    // Only the texts need quoting; dates and numbers contain no comma and are written as they are.
    const auto field = [](const QString& value) {
        return host::CsvField(value, u',', host::TCsvReader::Program).toUtf8();
    };
    QByteArray csv;
    csv += "code,lastname,firstname,workingfromdate,years,reached\n";
    for (const TJubileeRow& r : rows)
        csv += field(r.code) + ',' + field(r.lastname) + ',' + field(r.firstname) + ',' +
               r.workingfromdate.toString(Qt::ISODate).toUtf8() + ',' + QByteArray::number(r.years) + ',' +
               r.reached.toString(Qt::ISODate).toUtf8() + '\n';
    return csv;
}

}  // namespace ovintra::hresources
