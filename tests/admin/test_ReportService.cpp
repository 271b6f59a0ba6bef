// ovintra-admin report service: every employee's service as CSV, on both engines.

#include "HostDatabaseFixture.h"
#include "TestDatabase.h"
#include "hostdb/DemoData.h"
#include "hostdb/SchemaInstall.h"

#include <gtest/gtest.h>

#include "AdminProcess.h"

#include <QProcess>
#include <QTemporaryDir>

using namespace ovintra;

namespace {

using test::Outcome;

// Fills the database with employees and their earlier employments, runs the service report at a
// fixed moment and reads the CSV it prints. One test compares the whole text for hand-computed
// dates, another checks only row count and number ranges over generated employees. The remaining
// tests cover calls that must fail, with exit code 2 for bad arguments and 1 for a database that
// is not there. The environment can be replaced per call, which the default database path test
// needs.
Outcome admin(const QStringList& args, const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    return test::RunAdmin(args, {}, env);
}

const QString kHeader = QStringLiteral(
    "code,lastname,firstname,employer_years,employer_months,employer_days,total_years,total_months,total_days\n");

class AdminReportService : public test::HostReferenceDataTest {
protected:
    // Returns the new row's id, which AddPeriod needs to attach earlier employments; it must be
    // read before another insert on the connection.
    int AddEmployee(const QString& code, const QString& last, const QString& first, QDate from, QDate to) {
        conn->ExecSQL(
            "INSERT INTO employee (code, firstname, lastname, communitycode, contracttype, workingfromdate, "
            "workingtodate, startworkingdate) VALUES (:code, :first, :last, '1', 'Neodređeno', :from, :to, :from)",
            {{"code", code}, {"first", first}, {"last", last}, {"from", from}, {"to", to}});
        return static_cast<int>(conn->GetLastInsertID());
    }
    // The employer is a QVariant so that a period can also be stored with a NULL employer, as
    // Ana's second one is.
    void AddPeriod(int id, const QVariant& employer, QDate start, QDate end) {
        conn->ExecSQL(
            "INSERT INTO employeepreviousworking (employeeid, employer, workingstartdate, workingenddate) "
            "VALUES (:id, :e, :s, :f)",
            {{"id", id}, {"e", employer}, {"s", start}, {"f", end}});
    }
};

TEST_P(AdminReportService, PrintsEveryEmployeeAsCsv) {
    const int ana = AddEmployee("001", "Jović", "Ana", QDate(2015, 3, 15), QDate(2015, 3, 15));
    AddPeriod(ana, QStringLiteral("Alfa"), QDate(2001, 9, 1), QDate(2005, 8, 31));
    AddPeriod(ana, QVariant(), QDate(2006, 1, 16), QDate(2008, 3, 15));
    AddEmployee("002", "Perić, ml.", "Marko \"Mare\"", QDate(2021, 1, 1), QDate(2021, 1, 1));

    struct Case {
        const char* asOf;
        const char* rows;
    };
    // Seven hours decide the second case: 365 days and 7 hours are about 365.29 days, past 365.25,
    // so 002 goes from 0,11,31 to 1,0,0 while Ana's figures stay. The third case is a day short of
    // Ana's eighth year with the employer: 7 years to 2022-03-15, 11 months to 2023-02-15, then 27
    // days.
    const Case cases[] = {
        // A date alone is the start of the day: 365 days, not yet a year of 365.25. In
        // total Ana counts from 2009-01-17: 12 years to 2021-01-17, 11 months to
        // 2021-12-17, 15 days.
        {"2022-01-01", "001,Jović,Ana,6,9,17,12,11,15\n002,\"Perić, ml.\",\"Marko \"\"Mare\"\"\",0,11,31,0,11,31\n"},
        {"2022-01-01T07:00", "001,Jović,Ana,6,9,17,12,11,15\n002,\"Perić, ml.\",\"Marko \"\"Mare\"\"\",1,0,0,1,0,0\n"},
        {"2023-03-14T10:00",
         "001,Jović,Ana,7,11,27,14,1,28\n002,\"Perić, ml.\",\"Marko \"\"Mare\"\"\",2,2,13,2,2,13\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asOf);
        const Outcome r = admin({"report", "service", "--as-of", c.asOf, "--database", url()});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_EQ(r.out.toStdString(), (kHeader + QString::fromUtf8(c.rows)).toStdString());
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    }
}

TEST_P(AdminReportService, DemoEmployeesAllListedAndNeverNegative) {
    hostdb::FillDemoData(*conn, 300, 7);
    const Outcome r = admin({"report", "service", "--as-of", "2024-06-30", "--database", url()});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
    // The header and one line for each of the 300 employees.
    ASSERT_EQ(lines.size(), 301);
    for (const QString& line : lines.mid(1)) {
        // The six numbers are taken from the end of the line, because a comma inside a quoted name
        // would shift fields counted from the front.
        const QStringList numbers = line.split(u',').mid(line.split(u',').size() - 6);
        for (const QString& n : numbers) {
            bool ok = false;
            // toInt returns 0 for text that is no number, which would pass this check, so ok is
            // tested as well.
            EXPECT_GE(n.toInt(&ok), 0) << line.toStdString();
            EXPECT_TRUE(ok) << line.toStdString();
        }
    }
}

OVINTRA_INSTANTIATE_ENGINES(AdminReportService);

TEST(AdminReportServiceUsage, BadArgumentsExitWithTwoAndSayWhy) {
    // Month 13 and hour 25 have the right shape but are out of range, so both the date and the
    // time part must be checked.
    const QStringList cases[] = {
        {"report"},
        {"report", "salaries", "--as-of", "2024-01-01", "--database", "sqlite::memory:"},
        {"report", "service", "--database", "sqlite::memory:"},
        {"report", "service", "--as-of", "2024-13-01", "--database", "sqlite::memory:"},
        {"report", "service", "--as-of", "2024-01-01T25:00", "--database", "sqlite::memory:"},
        {"report", "service", "--as-of", "14.03.2024", "--database", "sqlite::memory:"},
        {"report", "service", "extra", "--as-of", "2024-01-01", "--database", "sqlite::memory:"},
    };
    test::ExpectUsageErrors(cases);
}

TEST(AdminReportServiceUsage, MissingDatabaseFileIsNotCreated) {
    QTemporaryDir dir;
    const QString path = dir.filePath("none.db");
    // The arguments are valid here, so the failure is exit code 1 and not the 2 of a usage error.
    const Outcome r = admin({"report", "service", "--as-of", "2024-01-01", "--database", "sqlite:" + path});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(path)) << r.err.toStdString();
    // SQLite creates a missing file when opened with its default flags; a report must not leave an
    // empty database behind.
    EXPECT_FALSE(QFile::exists(path));

    // Without --database the console's embedded database is read; here there is none.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Points the data directory into the temporary one, so the test never reads the database of
    // whoever runs it.
    env.insert("XDG_DATA_HOME", dir.filePath("data"));
    const Outcome d = admin({"report", "service", "--as-of", "2024-01-01"}, env);
    EXPECT_EQ(d.code, 1);
    EXPECT_TRUE(d.err.contains(dir.filePath("data/ovintra/ovintra.db"))) << d.err.toStdString();
}

}  // namespace
