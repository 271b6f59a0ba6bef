#pragma once

// Jubilee awards ("Jubilarne nagrade"): the day an employee's years at the
// employer reach 10, 20, 30, 35 or 40. Years at the employer are those of the
// service span the "Radni staž" message shows first: from the start of the
// employment moved back by the employee's own previous service (which holds
// the related companies' periods when the clerk summed them in), counted in
// mean years of 365.25 days. So a jubilee can fall a day after the calendar
// anniversary, and that day is the one the service calculation gives.

#include "hresources/service/ServiceCalc.h"
#include "hresources/service/ServiceReport.h"
#include "platform/Export.h"

#include <QByteArray>
#include <QDate>

#include <optional>
#include <vector>

namespace ovintra::hresources {

inline constexpr int kJubileeYears[] = {10, 20, 30, 35, 40};

// The first day the employee's years at the employer are `years` or more, or
// nullopt when the employment ends before it (an end date set apart from the
// start date and before that day) or never started.
OV_EXPORT std::optional<QDate> JubileeDate(const TServiceEmployee& employee, int years);

struct TJubileeRow {
    std::int64_t id = 0;
    QString code;
    QString lastname;
    QString firstname;
    QDate workingfromdate;
    int years = 0;
    QDate reached;
};

// Every jubilee the employees reach from `from` to `to`, both days included,
// by the day reached, then last name, first name and code; an employee with
// two jubilees in the period has two rows.
OV_EXPORT std::vector<TJubileeRow> JubileeReport(const std::vector<TServiceEmployee>& employees, QDate from, QDate to);

// Header code,lastname,firstname,workingfromdate,years,reached (dates as
// yyyy-MM-dd), one line per row; for programs, quoted as ServiceReportCsv.
OV_EXPORT QByteArray JubileeReportCsv(const std::vector<TJubileeRow>& rows);

}  // namespace ovintra::hresources
