// ovintra-admin report jubilee: the jubilee awards of a period as CSV, on both engines.

#include "HostDatabaseFixture.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include "AdminProcess.h"

using namespace ovintra;

namespace {

using test::Outcome;

// Inserts employees straight into the database, runs the admin command on that database's URL and
// compares exit code and CSV text. One set of rows serves two runs whose periods differ by a day
// at the end, so the last jubilee falls inside the first and outside the second. The usage cases
// need no employees and stay outside the fixture.
class AdminReportJubilee : public test::HostReferenceDataTest {
protected:
    // The same date as from and to stands for an employment without an end: 001 to 003 pass it so
    // and are still listed years later.
    void AddEmployee(const QString& code, const QString& last, QDate from, QDate to, int previousYears = 0) {
        conn->ExecSQL(
            "INSERT INTO employee (code, firstname, lastname, communitycode, contracttype, workingfromdate, "
            "workingtodate, startworkingdate, previousworkingyears) VALUES (:code, 'Ime', :last, '1', 'Neodređeno', "
            ":from, :to, :from, :py)",
            {{"code", code}, {"last", last}, {"from", from}, {"to", to}, {"py", previousYears}});
    }
};

TEST_P(AdminReportJubilee, ListsTheJubileesOfThePeriodByDay) {
    AddEmployee("001", "Jović", QDate(2014, 3, 15), QDate(2014, 3, 15));
    AddEmployee("002", "Perić, ml.", QDate(2019, 6, 1), QDate(2019, 6, 1), 5);  // five years at a related company
    AddEmployee("003", "Ilić", QDate(2016, 2, 29), QDate(2016, 2, 29));         // 10 on 2026-03-01
    AddEmployee("004", "Otišla", QDate(2014, 1, 1), QDate(2023, 12, 31));       // left before her tenth
    const Outcome r =
        test::RunAdmin({"report", "jubilee", "--from", "2024-01-01", "--to", "2026-03-01", "--database", url()});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.toStdString(),
              "code,lastname,firstname,workingfromdate,years,reached\n"
              "001,Jović,Ime,2014-03-15,10,2024-03-15\n"
              "002,\"Perić, ml.\",Ime,2019-06-01,10,2024-06-01\n"
              "003,Ilić,Ime,2016-02-29,10,2026-03-01\n");
    // 2026 has no 29 February, so the ten years from 2016-02-29 are full on 1 March and a period
    // ending a day earlier must leave 003 out.
    const Outcome before =
        test::RunAdmin({"report", "jubilee", "--from", "2024-01-01", "--to", "2026-02-28", "--database", url()});
    ASSERT_EQ(before.code, 0) << before.err.toStdString();
    EXPECT_FALSE(before.out.contains("003,"));
}

OVINTRA_INSTANTIATE_ENGINES(AdminReportJubilee);

TEST(AdminReportJubileeUsage, BadPeriodsExitWithTwo) {
    // In order: no end, no start, a day that does not exist, a day-first date, and an end before
    // the start.
    const QStringList cases[] = {
        {"report", "jubilee", "--from", "2024-01-01", "--database", "sqlite::memory:"},
        {"report", "jubilee", "--to", "2024-01-01", "--database", "sqlite::memory:"},
        {"report", "jubilee", "--from", "2024-02-30", "--to", "2024-12-31", "--database", "sqlite::memory:"},
        {"report", "jubilee", "--from", "01.01.2024", "--to", "2024-12-31", "--database", "sqlite::memory:"},
        {"report", "jubilee", "--from", "2024-12-31", "--to", "2024-01-01", "--database", "sqlite::memory:"},
    };
    test::ExpectUsageErrors(cases);
}

}  // namespace
