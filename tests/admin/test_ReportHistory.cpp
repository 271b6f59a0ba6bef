// ovintra-admin report history: the change history as CSV, on both engines, for
// everyone, one employee (also a deleted one) and a period.

#include "ChangeLogSupport.h"
#include "HostDatabaseFixture.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include "AdminProcess.h"

using namespace ovintra;
using hresources::hrtest::AddEntry;
using test::Outcome;

namespace {

// Starts every successful report, also a filtered one. The last field tells how to read `old` and
// `new`: as text, as sizes in place of the data, or as a secret whose values stay blank.
const QString kHeader =
    QStringLiteral("changelogid,changeset,changedat,username,employeeid,code,table,rowkey,kind,column,old,new,form\n");

// `SetUp` writes five log entries on four successive days, and the expected lines below depend on
// their order: the entries are numbered 1 to 5 as they are added. The tests only read, through
// `Report`.
class AdminReportHistory : public test::HostDatabaseTest {
protected:
    void SetUp() override {
        HostDatabaseTest::SetUp();
        // A skip or fatal failure in the base class only leaves the base's own `SetUp`, so it has
        // to be asked for here before `conn` is used.
        if (IsSkipped() || HasFatalFailure()) return;
        conn->ExecSQL(
            "INSERT INTO employee (code, firstname, lastname, communitycode, contracttype, workingfromdate, "
            "workingtodate, startworkingdate) VALUES ('001', 'Ana', 'Jović', '1', 'Neodređeno', :d, :d, :d)",
            {{"d", QDate(2020, 1, 1)}});
        ana = conn->GetLastInsertID();
        const QDateTime day(QDate(2024, 3, 14), QTime(10, 30));
        // One entry with two columns gives two lines. The comma in "Perić, ml." and the leading
        // "=" of "=1+1" are both expected in quotes, and the null old value as an empty field.
        AddEntry(*conn, {day, "marko", "employee", ana, ana, "U",
                         R"([{"c":"lastname","o":"Perić, ml.","n":"Jović"},{"c":"phone","o":null,"n":"=1+1"}])"});
        // Someone deleted since: a delete set of the employee's row and one that belonged to it.
        const auto set = AddEntry(
            *conn, {day.addDays(1), "jelena", "employeelogin", 41, 77, "D", R"([{"c":"password","changed":true}])"});
        // Passing `set` puts this entry in the change set of the one before, so entries 2 and 3
        // both show set 2. Employee 77 has no row any more; the code 003 can come only from this
        // entry, yet the login's line must show it too.
        AddEntry(*conn, {day.addDays(1), "jelena", "employee", 77, 77, "D",
                         R"([{"c":"employeeid","o":"77"},{"c":"code","o":"003"},{"c":"lastname","o":"Zorić"}])", set});
        AddEntry(*conn,
                 {day.addDays(2), "marko", "binarydata", 5, ana, "U", R"([{"c":"data","o_size":10,"n_size":20}])"});
        // Employee 0 means that the change belongs to nobody: the report leaves both the id and
        // the code empty.
        AddEntry(*conn,
                 {day.addDays(3), "marko", "employeetransportzone", 2, 0, "I", R"([{"c":"name","n":"Zona A"}])"});
    }
    // The list is a copy, so the caller's arguments stay unchanged. "history" is prepended first
    // and "report" then goes before it.
    Outcome Report(QStringList args) {
        args.prepend("history");
        args.prepend("report");
        args << "--database" << url();
        return test::RunAdmin(args);
    }
    // The id the database gave the one living employee, needed to build the expected lines.
    std::int64_t ana = 0;
};

TEST_P(AdminReportHistory, PrintsTheEntriesOldestFirstOneLinePerColumn) {
    const QString a = QString::number(ana);
    const QString all = "1,1,2024-03-14 10:30:00,marko," + a + ",001,employee," + a +
                        ",U,lastname,\"Perić, ml.\",Jović,text\n" + "1,1,2024-03-14 10:30:00,marko," + a +
                        ",001,employee," + a + ",U,phone,,\"=1+1\",text\n" +
                        "2,2,2024-03-15 10:30:00,jelena,77,003,employeelogin,41,D,password,,,secret\n" +
                        "3,2,2024-03-15 10:30:00,jelena,77,003,employee,77,D,employeeid,77,,text\n" +
                        "3,2,2024-03-15 10:30:00,jelena,77,003,employee,77,D,code,003,,text\n" +
                        "3,2,2024-03-15 10:30:00,jelena,77,003,employee,77,D,lastname,Zorić,,text\n" +
                        "4,4,2024-03-16 10:30:00,marko," + a + ",001,binarydata,5,U,data,10,20,size\n" +
                        "5,5,2024-03-17 10:30:00,marko,,,employeetransportzone,2,I,name,,Zona A,text\n";
    const Outcome r = Report({});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.toStdString(), (kHeader + all).toStdString());
    // Standard output is meant to be the CSV alone, and a successful run has nothing to say beside
    // it.
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();

    struct Case {
        QStringList args;
        QList<int> lines;  // of `all`, 0-based
    };
    const Case cases[] = {
        {{"--employee", "001"}, {0, 1, 6}},
        // A deleted employee is found by the code it had.
        {{"--employee", "003"}, {2, 3, 4, 5}},
        {{"--since", "2024-03-15", "--until", "2024-03-16"}, {2, 3, 4, 5, 6}},
        {{"--since", "2024-03-14T10:31"}, {2, 3, 4, 5, 6, 7}},
        {{"--employee", "001", "--until", "2024-03-16T10:30"}, {0, 1}},
    };
    // The text ends in a line break, which would leave an empty last piece. The breaks lost in the
    // split are put back when `expected` is built.
    const QStringList allLines = all.split('\n', Qt::SkipEmptyParts);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        QString expected = kHeader;
        for (int line : c.lines) expected += allLines[line] + '\n';
        const Outcome o = Report(c.args);
        ASSERT_EQ(o.code, 0) << o.err.toStdString();
        EXPECT_EQ(o.out.toStdString(), expected.toStdString());
    }
}

TEST_P(AdminReportHistory, AnUnknownCodeFailsAndSaysSo) {
    const Outcome r = Report({"--employee", "999"});
    EXPECT_EQ(r.code, 1);
    // Not even the header may be printed, so a failed report cannot be taken for an empty one.
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(r.err.contains("nema zaposlenog sa kodom 999")) << r.err.toStdString();
}

OVINTRA_INSTANTIATE_ENGINES(AdminReportHistory);

TEST(AdminReportHistoryUsage, BadArgumentsExitWithTwoAndSayWhy) {
    // In turn: a date not in ISO form, a day that does not exist, a blank code, and `--employee`
    // given to a report that does not take it.
    const QStringList cases[] = {
        {"report", "history", "--since", "15.03.2024", "--database", "sqlite::memory:"},
        {"report", "history", "--until", "2024-02-30", "--database", "sqlite::memory:"},
        {"report", "history", "--employee", " ", "--database", "sqlite::memory:"},
        {"report", "service", "--as-of", "2024-01-01", "--employee", "001", "--database", "sqlite::memory:"},
    };
    test::ExpectUsageErrors(cases);
}

}  // namespace
