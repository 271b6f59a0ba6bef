// Jubilee awards on the service calculation alone: the day each jubilee is
// reached, in mean years of 365.25 days from the start moved back by the
// employee's own previous service, and which fall within a period.

#include "hresources/service/Jubilee.h"
#include "platform/rtl/DateUtils.h"

#include <gtest/gtest.h>

using namespace ovintra;
using namespace ovintra::hresources;

namespace {

TServiceEmployee Employee(const char* code, QDate from, QDate to = {}, TServiceSpan previous = {}) {
    TServiceEmployee e;
    e.id = QString::fromLatin1(code).toInt();
    e.code = QString::fromLatin1(code);
    e.lastname = QStringLiteral("Prezime") + e.code;
    e.firstname = QStringLiteral("Ime");
    e.workingfromdate = rtl::DateTimeFromQDate(from);
    // Not ended: the end date equals the start date, as a new employee gets.
    e.workingtodate = rtl::DateTimeFromQDate(to.isValid() ? to : from);
    e.previousWorking = previous;
    return e;
}

TEST(Jubilee, TheDayEachJubileeIsReached) {
    struct Case {
        const char* what;
        TServiceEmployee employee;
        int years;
        QDate reached;  // invalid: never reached
    };
    const Case cases[] = {
        {"ten years to the day", Employee("1", QDate(2014, 3, 15)), 10, QDate(2024, 3, 15)},
        // Ten mean years are 3652.5 days: with only two leap days between, the day after the anniversary.
        {"day after the anniversary", Employee("2", QDate(2004, 7, 1)), 10, QDate(2014, 7, 2)},
        {"twenty years exactly 7305 days", Employee("2", QDate(2004, 7, 1)), 20, QDate(2024, 7, 1)},
        // A leap-day hire has no anniversary in common years: 3653 days on is 1 March.
        {"leap day hire", Employee("3", QDate(2016, 2, 29)), 10, QDate(2026, 3, 1)},
        {"leap day hire, twenty", Employee("3", QDate(2016, 2, 29)), 20, QDate(2036, 2, 29)},
        {"thirty-five years", Employee("4", QDate(1990, 1, 1)), 35, QDate(2025, 1, 1)},
        {"forty years", Employee("4", QDate(1990, 1, 1)), 40, QDate(2030, 1, 1)},
        // Previous service the clerk summed in (related companies) counts towards the employer's years.
        {"previous service counts", Employee("5", QDate(2019, 6, 1), {}, {5, 0, 0}), 10, QDate(2024, 6, 1)},
        {"previous years, months and days", Employee("5", QDate(2019, 6, 1), {}, {4, 11, 29}), 10, QDate(2024, 6, 2)},
        // An employment that ended counts to its last day.
        {"ended the day before", Employee("6", QDate(2014, 3, 15), QDate(2024, 3, 14)), 10, QDate()},
        {"ended on the day", Employee("6", QDate(2014, 3, 15), QDate(2024, 3, 15)), 10, QDate(2024, 3, 15)},
        {"ends in the future", Employee("6", QDate(2014, 3, 15), QDate(2030, 1, 1)), 10, QDate(2024, 3, 15)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<QDate> reached = JubileeDate(c.employee, c.years);
        if (!c.reached.isValid()) {
            EXPECT_FALSE(reached.has_value()) << reached->toString(Qt::ISODate).toStdString();
            continue;
        }
        ASSERT_TRUE(reached.has_value());
        EXPECT_EQ(reached->toString(Qt::ISODate).toStdString(), c.reached.toString(Qt::ISODate).toStdString());
        // The day the "Radni staž" message would first show those years, and not the day before.
        const TDateTime day = rtl::DateTimeFromQDate(*reached);
        EXPECT_EQ(ServiceSpan(day, *c.employee.workingfromdate, c.employee.previousWorking).Years, c.years);
        EXPECT_EQ(ServiceSpan(day - 1, *c.employee.workingfromdate, c.employee.previousWorking).Years, c.years - 1);
    }
    TServiceEmployee never = Employee("7", QDate(2000, 1, 1));
    never.workingfromdate.reset();
    EXPECT_FALSE(JubileeDate(never, 10).has_value());
}

TEST(Jubilee, ThePeriodIncludesBothDaysAndListsEveryJubileeInIt) {
    const std::vector<TServiceEmployee> employees = {
        Employee("1", QDate(2014, 3, 15)),                      // 10 on 2024-03-15
        Employee("2", QDate(2004, 7, 1)),                       // 10 on 2014-07-02, 20 on 2024-07-01
        Employee("6", QDate(2014, 3, 15), QDate(2024, 3, 14)),  // left a day too early
        Employee("8", QDate(2023, 1, 1)),                       // no jubilee for years
    };
    struct Case {
        QDate from, to;
        const char* rows;  // code:years:reached, by the day reached
    };
    const Case cases[] = {
        {QDate(2024, 3, 15), QDate(2024, 12, 31), "1:10:2024-03-15 2:20:2024-07-01"},
        {QDate(2024, 3, 16), QDate(2024, 6, 30), ""},
        {QDate(2024, 1, 1), QDate(2024, 3, 14), ""},
        {QDate(2024, 7, 1), QDate(2024, 7, 1), "2:20:2024-07-01"},
        {QDate(2014, 1, 1), QDate(2024, 12, 31), "2:10:2014-07-02 1:10:2024-03-15 2:20:2024-07-01"},
        {QDate(2024, 12, 31), QDate(2024, 1, 1), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.toString(Qt::ISODate).toStdString() + " " + c.to.toString(Qt::ISODate).toStdString());
        QStringList rows;
        for (const TJubileeRow& r : JubileeReport(employees, c.from, c.to))
            rows << r.code + ":" + QString::number(r.years) + ":" + r.reached.toString(Qt::ISODate);
        EXPECT_EQ(rows.join(' ').toStdString(), c.rows);
    }
}

TEST(Jubilee, CsvForProgramsKeepsAFormulaExactButQuoted) {
    TServiceEmployee e = Employee("1", QDate(2014, 3, 15));
    e.lastname = QStringLiteral("=Perić, ml.");
    const auto rows = JubileeReport({e}, QDate(2024, 1, 1), QDate(2024, 12, 31));
    EXPECT_EQ(JubileeReportCsv(rows).toStdString(),
              "code,lastname,firstname,workingfromdate,years,reached\n"
              "1,\"=Perić, ml.\",Ime,2014-03-15,10,2024-03-15\n");
}

}  // namespace
