/*
 * Reads employees with their previous employment and works out each one's service at the employer
 * and in total, as rows or as CSV. ServiceReport has two ways to the same rows: for all employees
 * in key order it walks the period table once beside the list, otherwise ReadPreviousPeriods first
 * gathers the periods per employee. Both end in ReportRow, so the figures do not depend on the way
 * taken. ReadServiceEmployees delivers the key order that the single walk needs.
 */
#include "hresources/service/ServiceReport.h"

#include "host/CsvField.h"
#include "platform/rtl/DateUtils.h"

#include <QStringList>

#include <algorithm>
#include <unordered_map>

namespace ovintra::hresources {

namespace {

// Limits the length of one IN list: 1200 employees are read in three queries of 500, 500 and 200
// keys.
constexpr std::size_t kIdsPerQuery = 500;

// Converts the cursor's bytes into a string of its own, so the value outlives the move to the next
// row. Null gives a null string.
QString Text(const db::Cursor& cursor, int column) {
    if (cursor.IsNull(column)) return {};
    const std::string_view text = cursor.Text(column);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A null column and an invalid date both come back as no day, so callers have a single case to
// handle.
std::optional<TDateTime> Day(const db::Cursor& cursor, int column) {
    if (cursor.IsNull(column)) return std::nullopt;
    const QDate date = cursor.Date(column);
    if (!date.isValid()) return std::nullopt;
    return rtl::DateTimeFromQDate(date);
}

int Small(const db::Cursor& cursor, int column) {
    return cursor.IsNull(column) ? 0 : static_cast<int>(cursor.Int64(column));
}

// Only the first letter decides, in either case; null and empty text mean no.
bool YesNo(const db::Cursor& cursor, int column) {
    if (cursor.IsNull(column)) return false;
    const std::string_view text = cursor.Text(column);
    return !text.empty() && (text.front() == 'Y' || text.front() == 'y');
}

// Adds the rows of one query to the lists in out, where position gives an employee's index by key.
// Rows of employees not in position are passed over.
void ReadPeriods(db::TZConnection& conn, const QString& where,
                 const std::unordered_map<std::int64_t, std::size_t>& position,
                 std::vector<std::vector<TPreviousPeriod>>& out) {
    auto cursor =
        conn.OpenCursor(QStringLiteral("SELECT employeeid, workingstartdate, workingenddate, relatedcompany, employer "
                                       "FROM employeepreviousworking ") +
                        where + QStringLiteral(" ORDER BY employeeid, employeepreviousworkingid"));
    std::int64_t lastId = 0;
    std::vector<TPreviousPeriod>* list = nullptr;
    while (cursor->Next()) {
        const std::int64_t id = cursor->Int64(0);
        // The rows come ordered by employee, so the lookup is made only when the key changes. A
        // null list also forces it, which covers the first row whatever its key.
        if (!list || id != lastId) {
            const auto found = position.find(id);
            // The pointer stays valid across rows because out itself is never resized here; only
            // its inner lists grow.
            list = found == position.end() ? nullptr : &out[found->second];
            lastId = id;
            if (!list) continue;
        }
        // The columns are required; a missing date takes the other one, and a
        // period without either is no period.
        const auto start = Day(*cursor, 1);
        const auto end = Day(*cursor, 2);
        if (!start && !end) continue;
        TPreviousPeriod period;
        period.start = start ? *start : *end;
        period.end = end ? *end : *start;
        period.relatedCompany = YesNo(*cursor, 3);
        // Null must stay apart from an empty name, so the field is filled only when the column has
        // a value.
        if (!cursor->IsNull(4)) period.employer = Text(*cursor, 4);
        list->push_back(std::move(period));
    }
}

// LengthOfService, made once for a report's many rows: the two spans share
// their end and start, so when the employee's own previous service equals the
// sum of the periods (no periods and none recorded, most often) the total is
// the same span and is not measured twice.
TServiceReportRow ReportRow(const TServiceEmployee& employee, const std::vector<TPreviousPeriod>& periods,
                            TDateTime asOf) {
    TServiceReportRow row{employee.id, employee.code, employee.lastname, employee.firstname, {}, {}};
    // Without a start date there is nothing to measure, and the row keeps its zero spans.
    if (!employee.workingfromdate) return row;
    const TDateTime from = *employee.workingfromdate;
    // A missing end date is passed as the start date, which EmployerEndDate takes as not ended, so
    // the service runs to asOf.
    const TDateTime end = EmployerEndDate(from, employee.workingtodate.value_or(from), asOf);
    // No filter is given, so periods at every employer go into the total.
    const TServiceSpan sum = SumPreviousWorking(periods);
    row.atEmployer = ServiceSpan(end, from, employee.previousWorking);
    row.total = sum == employee.previousWorking ? row.atEmployer : ServiceSpan(end, from, sum);
    return row;
}

// Every employee in key order: the periods, in the same order, are walked once
// beside them and each employee's line is made as soon as its periods are read.
std::vector<TServiceReportRow> ServiceReportInKeyOrder(db::TZConnection& conn,
                                                       const std::vector<TServiceEmployee>& employees, TDateTime asOf) {
    std::vector<TServiceReportRow> rows;
    rows.reserve(employees.size());
    // The total counts every period, and the service at the employer comes from
    // the employee's own columns, so the employer's name is not needed here.
    auto cursor = conn.OpenCursor(
        QStringLiteral("SELECT employeeid, workingstartdate, workingenddate FROM employeepreviousworking "
                       "ORDER BY employeeid, employeepreviousworkingid"));
    // Tells whether the cursor stands on a row, and is tested before each read of a column.
    bool more = cursor->Next();
    std::vector<TPreviousPeriod> periods;
    for (const TServiceEmployee& employee : employees) {
        // The list is reused for the next employee, so the previous one's periods must go first.
        periods.clear();
        while (more && cursor->Int64(0) < employee.id) more = cursor->Next();
        // Smaller keys have been skipped just before: with employees 3 and 7 and periods of 3, 5
        // and 7, the row of 5 is dropped. The cursor moves in the loop header, so a row left by
        // continue is still passed.
        for (; more && cursor->Int64(0) == employee.id; more = cursor->Next()) {
            const auto start = Day(*cursor, 1);
            const auto end = Day(*cursor, 2);
            if (!start && !end) continue;
            TPreviousPeriod period;
            period.start = start ? *start : *end;
            period.end = end ? *end : *start;
            periods.push_back(std::move(period));
        }
        rows.push_back(ReportRow(employee, periods, asOf));
    }
    return rows;
}

}  // namespace

// The order by key matters beyond looks: it lets ServiceReport read all periods in one walk.
std::vector<TServiceEmployee> ReadServiceEmployees(db::TZConnection& conn) {
    auto cursor = conn.OpenCursor(QStringLiteral(
        "SELECT employeeid, code, lastname, firstname, workingfromdate, workingtodate, previousworkingyears, "
        "previousworkingmonths, previousworkingdays FROM employee ORDER BY employeeid"));
    std::vector<TServiceEmployee> employees;
    while (cursor->Next()) {
        TServiceEmployee e;
        e.id = cursor->Int64(0);
        e.code = Text(*cursor, 1);
        e.lastname = Text(*cursor, 2);
        e.firstname = Text(*cursor, 3);
        e.workingfromdate = Day(*cursor, 4);
        e.workingtodate = Day(*cursor, 5);
        e.previousWorking = {Small(*cursor, 6), Small(*cursor, 7), Small(*cursor, 8)};
        employees.push_back(std::move(e));
    }
    return employees;
}

// The result runs parallel to employees, with an empty list for anyone without periods. With all
// set the whole table is read in one query; otherwise only the listed keys are asked for, and an
// empty list runs no query.
std::vector<std::vector<TPreviousPeriod>> ReadPreviousPeriods(db::TZConnection& conn,
                                                              const std::vector<TServiceEmployee>& employees,
                                                              bool all) {
    std::vector<std::vector<TPreviousPeriod>> periods(employees.size());
    std::unordered_map<std::int64_t, std::size_t> position;
    position.reserve(employees.size());
    // emplace keeps the first index for a key, so an employee listed twice gets the periods at the
    // first place only.
    for (std::size_t i = 0; i < employees.size(); ++i) position.emplace(employees[i].id, i);
    if (all) {
        ReadPeriods(conn, QString(), position, periods);
        return periods;
    }
    // Integer keys only, never text, go into the statement.
    for (std::size_t from = 0; from < employees.size(); from += kIdsPerQuery) {
        const std::size_t to = std::min(employees.size(), from + kIdsPerQuery);
        QStringList ids;
        ids.reserve(static_cast<qsizetype>(to - from));
        for (std::size_t i = from; i < to; ++i) ids << QString::number(employees[i].id);
        ReadPeriods(conn, QStringLiteral("WHERE employeeid IN (") + ids.join(u',') + u')', position, periods);
    }
    return periods;
}

TServiceReportRow ServiceReportRow(const TServiceEmployee& employee, const std::vector<TPreviousPeriod>& periods,
                                   TDateTime asOf) {
    return ReportRow(employee, periods, asOf);
}

std::vector<TServiceReportRow> ServiceReport(db::TZConnection& conn, const std::vector<TServiceEmployee>& employees,
                                             TDateTime asOf, bool all) {
    const auto byKey = [](const TServiceEmployee& a, const TServiceEmployee& b) { return a.id < b.id; };
    // The walk only moves forward, so a list out of key order would miss periods; such a list
    // takes the gathering way below.
    if (all && std::is_sorted(employees.begin(), employees.end(), byKey))
        return ServiceReportInKeyOrder(conn, employees, asOf);
    const auto periods = ReadPreviousPeriods(conn, employees, all);
    std::vector<TServiceReportRow> rows;
    rows.reserve(employees.size());
    // Both vectors share one index, so employee i is paired with its own periods.
    for (std::size_t i = 0; i < employees.size(); ++i) rows.push_back(ReportRow(employees[i], periods[i], asOf));
    return rows;
}

QByteArray ServiceReportCsv(const std::vector<TServiceReportRow>& rows) {
    const auto field = [](const QString& value) {
        return host::CsvField(value, u',', host::TCsvReader::Program).toUtf8();
    };
    QByteArray csv;
    // A rough size to save reallocations, 4864 bytes for 100 rows; longer rows simply make the
    // buffer grow.
    csv.reserve(static_cast<qsizetype>(64 + rows.size() * 48));
    csv +=
        "code,lastname,firstname,employer_years,employer_months,employer_days,total_years,total_months,"
        "total_days\n";
    for (const TServiceReportRow& r : rows) {
        csv += field(r.code) + ',' + field(r.lastname) + ',' + field(r.firstname);
        // The order of these six values must match the header line above.
        for (int value :
             {r.atEmployer.Years, r.atEmployer.Months, r.atEmployer.Days, r.total.Years, r.total.Months, r.total.Days})
            csv += ',' + QByteArray::number(value);
        csv += '\n';
    }
    return csv;
}

}  // namespace ovintra::hresources
