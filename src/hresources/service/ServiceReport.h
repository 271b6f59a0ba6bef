#pragma once

// The HR office's report of length of service: for each employee the service at
// the employer and in total as of one moment, computed by ServiceCalc exactly as
// the "Radni staž" message computes it, and its CSV form. Needs only the
// database connection, so the admin tool builds it in as well.

#include "hresources/service/ServiceCalc.h"
#include "platform/Export.h"
#include "platform/db/TZConnection.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace ovintra::hresources {

// What the report reads of an employee's row.
struct TServiceEmployee {
    std::int64_t id = 0;
    QString code;
    QString lastname;
    QString firstname;
    std::optional<TDateTime> workingfromdate;
    std::optional<TDateTime> workingtodate;
    TServiceSpan previousWorking;
};

struct TServiceReportRow {
    std::int64_t id = 0;
    QString code;
    QString lastname;
    QString firstname;
    TServiceSpan atEmployer;
    TServiceSpan total;
};

// Every employee, in key order.
OV_EXPORT std::vector<TServiceEmployee> ReadServiceEmployees(db::TZConnection& conn);

// The previous employment of the given employees (of every employee with
// `all`), one list per employee in the order of `employees`, each in key order,
// which is the order the previous-employment dataset fetches them in.
OV_EXPORT std::vector<std::vector<TPreviousPeriod>> ReadPreviousPeriods(db::TZConnection& conn,
                                                                        const std::vector<TServiceEmployee>& employees,
                                                                        bool all = false);

// One employee's line. An employee without a start date has no service; an end
// date that is missing counts as not ended.
OV_EXPORT TServiceReportRow ServiceReportRow(const TServiceEmployee& employee,
                                             const std::vector<TPreviousPeriod>& periods, TDateTime asOf);

// The report for the given employees, in their order; `all` says they are every
// employee, so the previous employment is read in one pass.
OV_EXPORT std::vector<TServiceReportRow> ServiceReport(db::TZConnection& conn,
                                                       const std::vector<TServiceEmployee>& employees, TDateTime asOf,
                                                       bool all = false);

// Header row code,lastname,firstname,employer_years,employer_months,
// employer_days,total_years,total_months,total_days, then one line per row, for
// programs: UTF-8, lines ending in "\n", fields quoted where they hold a comma,
// a quote or a line break or begin as a formula, every value exact
// (host/CsvField.h). The window's export is the list's, for spreadsheets.
OV_EXPORT QByteArray ServiceReportCsv(const std::vector<TServiceReportRow>& rows);

}  // namespace ovintra::hresources
