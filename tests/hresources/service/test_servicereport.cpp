// The service report: the listed employees' service as of a chosen moment, in
// its window, exported to CSV and printed through the console.

#include "HistoryFixture.h"

#include "host/FileDialogs.h"
#include "host/HostTexts.h"
#include "hresources/data/HResourcesDMUnit.h"
#include "hresources/history/ServiceReportUnit.h"
#include "hresources/service/ServiceReport.h"
#include "platform/rtl/DateUtils.h"

#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QEvent>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

using namespace ovintra;
using namespace ovintra::hresources;
using namespace ovintra::hresources::hrtest;

namespace {

// Puts three employees in the database but lists two of them, so a test can tell a report on the
// open list from one on the whole table. Ana has earlier employment periods and Marko has none,
// which gives one row whose total exceeds its service here and one where both spans are equal.
class ServiceReportTest : public HistoryTest {
protected:
    void SetUp() override {
        HistoryTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The 42 seconds are deliberate: the window is expected to start at 10:00 exactly, so a
        // moment taken over with its seconds would show in the first test.
        SetNow(QDateTime(QDate(2023, 3, 14), QTime(10, 0, 42)));
        ana = AddEmployee("Ana", "Jović", QDate(2015, 3, 15), QDate(2015, 3, 15));
        AddPeriod(ana, QStringLiteral("Alfa"), QDate(2001, 9, 1), QDate(2005, 8, 31));
        AddPeriod(ana, QStringLiteral("Alfa"), QDate(2006, 1, 16), QDate(2008, 3, 15));
        // Stored between Ana and Marko, so the full report has this employee at index 1 and Marko
        // moves from index 1 to index 2.
        const int hidden = AddEmployee("Zoran", "Ilić", QDate(2010, 1, 1), QDate(2010, 1, 1));
        AddPeriod(hidden, QVariant(), QDate(2001, 1, 1), QDate(2001, 12, 31));
        // The comma in the last name shows whether the export quotes by its real separator: with
        // ';' between fields it needs no quotes.
        marko = AddEmployee("Marko", "Perić, ml.", QDate(2021, 1, 1), QDate(2021, 1, 1));
        // The report's listed employees come from this shared query, so it must be open before a
        // test creates the window.
        db::TZQuery& list = *HResourcesDM->EmployeeZQ;
        list.SetSQL(QStringList{
            QStringLiteral("SELECT e.*, (e.previousworkingyears + 0) AS WorkingYears"),
            QStringLiteral("FROM employee AS e LEFT JOIN workingstate AS ws ON e.workingstateid = ws.workingstateid"),
            QStringLiteral("WHERE e.employeeid IN (%1, %2)").arg(ana).arg(marko)});
        list.Open();
    }
    int ana = 0, marko = 0;
};

TEST_P(ServiceReportTest, ListedEmployeesAsOfNowToTheMinute) {
    QPointer<TServiceReportForm> form = new TServiceReportForm();
    form->show();
    EXPECT_EQ(form->AsOfEdit()->dateTime(), QDateTime(QDate(2023, 3, 14), QTime(10, 0)));
    const auto& rows = form->Model()->Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].id, ana);
    // From 2015-03-15, 7 years reach 2022-03-15, 11 months reach 2023-02-15 and 27 days reach
    // 2023-03-14.
    EXPECT_EQ(rows[0].atEmployer, (TServiceSpan{7, 11, 27}));
    // Earlier employment accounts for 6 years, 2 months and 1 day: added to 7, 11 and 27 that
    // gives 13 years, 13 months and 28 days, carried to 14, 1 and 28.
    EXPECT_EQ(rows[0].total, (TServiceSpan{14, 1, 28}));
    // 802 days and 10 hours: 2 years to 2023-01-01, 2 months to 2023-03-01, 13 days.
    EXPECT_EQ(rows[1].total, (TServiceSpan{2, 2, 13}));
    EXPECT_EQ(form->ReportGrid()->model()->rowCount(), 2);
    // Column 6 follows the code, two names and three employer columns, so it holds the total
    // years.
    EXPECT_EQ(form->ReportGrid()->model()->index(0, 6).data().toInt(), 14);

    form->AsOfEdit()->setDateTime(QDateTime(QDate(2022, 1, 1), QTime(7, 0)));
    // The new moment is applied through the button, after which the rows are fetched from the
    // model again.
    form->findChild<QPushButton*>(QStringLiteral("CalculateButton"))->click();
    // Marko started on 2021-01-01, so by 2022-01-01 exactly one year has passed and the 7 hours do
    // not make another day.
    EXPECT_EQ(form->Model()->Rows()[1].atEmployer, (TServiceSpan{1, 0, 0}));

    form->findChild<QPushButton*>(QStringLiteral("CloseButton"))->click();
    // No event loop runs in the test, so a deletion deferred by closing has to be delivered by
    // hand before the guarded pointer can turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
}

// Runs the calculation over both sources of employees at one moment and compares the people they
// share. A difference would mean that the source of the employee, and not the service, changed the
// result.
TEST_P(ServiceReportTest, ListedAndAllEmployeesAgree) {
    const double asOf = rtl::EncodeDateTime(2023, 3, 15, 12, 0);
    const auto listed = ServiceReport(Conn(), ListedEmployees(*HResourcesDM), asOf);
    const auto all = ServiceReport(Conn(), ReadServiceEmployees(Conn()), asOf, true);
    ASSERT_EQ(all.size(), 3u);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].total, all[0].total);
    // Marko is second in the list but third in the table, because Zoran's row lies between.
    EXPECT_EQ(listed[1].total, all[2].total);
    // 2001 summed alone is 1 year, 0 months, 1 day; from 2008-12-31 to noon of 2023-03-15.
    EXPECT_EQ(all[1].total, (TServiceSpan{14, 2, 15}));
}

TEST_P(ServiceReportTest, ExportsCsvWithByteOrderMark) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("staz.csv"));
    QString suggested;
    // Stands in for the save dialog: it keeps the suggested name for the check below and answers
    // with a path in the temporary folder, which is removed with its contents when the test ends.
    host::TScopedHook<host::TSaveDialogHook> save(host::SetSaveDialogHook, [&](const host::TSaveDialogRequest& r) {
        suggested = r.fileName;
        return path;
    });
    auto* form = new TServiceReportForm();
    form->findChild<QPushButton*>(QStringLiteral("ExportButton"))->click();
    EXPECT_TRUE(Boxes.empty());
    // The date in the name is that of the fixed clock, 2023-03-14.
    EXPECT_EQ(suggested, QStringLiteral("radni-staz-2023-03-14.csv"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    // Skips the three bytes of the mark checked above and compares the rest exactly, including
    // separators, line ends and the unquoted comma in Marko's last name.
    EXPECT_EQ(bytes.mid(3).toStdString(),
              QStringLiteral("Kod;Prezime;Ime;Godine kod poslodavca;Meseci kod poslodavca;Dani kod poslodavca;"
                             "Ukupno godina;Ukupno meseci;Ukupno dana\r\n"
                             "001;Jović;Ana;7;11;27;14;1;28\r\n"
                             "003;Perić, ml.;Marko;2;2;13;2;2;13\r\n")
                  .toStdString());

    // A file that cannot be written is reported, not passed over.
    host::TScopedHook<host::TSaveDialogHook> bad(host::SetSaveDialogHook, [&](const host::TSaveDialogRequest&) {
        // The parent folders are not created, so opening this path for writing fails.
        return dir.filePath(QStringLiteral("missing/folder/staz.csv"));
    });
    form->findChild<QPushButton*>(QStringLiteral("ExportButton"))->click();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].type, host::TMsgDlgType::Error);
    // The window was not closed, so the test deletes it itself.
    delete form;
}

// Covers two CSV forms that treat text starting like a formula differently. The first keeps each
// value unchanged and puts such text in quotes, while the window's form also puts an apostrophe
// before it.
TEST_P(ServiceReportTest, TheProgramsCsvKeepsFormulasExactButQuotedAndTheWindowsNeutralisesThem) {
    std::vector<TServiceReportRow> rows(2);
    // The spans keep their defaults, hence the zeros. The texts try the leading characters '-',
    // '=', '@', '+' and tab, and "-1" shows that a plain negative number stays unquoted.
    rows[0].code = "-1";
    rows[0].lastname = "=1+2";
    rows[0].firstname = "@Ana";
    rows[1].code = "002";
    rows[1].lastname = "+381 11";
    rows[1].firstname = "\tMarko";
    const QByteArray header =
        "code,lastname,firstname,employer_years,employer_months,employer_days,total_years,total_months,total_days\n";
    EXPECT_EQ(ServiceReportCsv(rows).toStdString(),
              (header + "-1,\"=1+2\",\"@Ana\",0,0,0,0,0,0\n002,\"+381 11\",\"\tMarko\",0,0,0,0,0,0\n").toStdString());

    // The window's export is for a spreadsheet.
    QTemporaryDir dir;
    host::TScopedHook<host::TSaveDialogHook> save(host::SetSaveDialogHook, [&](const host::TSaveDialogRequest&) {
        return dir.filePath(QStringLiteral("staz.csv"));
    });
    // This changes the table behind the open query, which still holds the old name, so the query
    // is closed and opened again before the window is created.
    Conn().ExecSQL(QStringLiteral("UPDATE employee SET lastname = '=SUM(A1)' WHERE employeeid = %1").arg(ana));
    HResourcesDM->EmployeeZQ->Close();
    HResourcesDM->EmployeeZQ->Open();
    auto* form = new TServiceReportForm();
    form->findChild<QPushButton*>(QStringLiteral("ExportButton"))->click();
    QFile file(dir.filePath(QStringLiteral("staz.csv")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The window's export reads like the list's: ';', the window's own titles, CRLF.
    const QByteArray written = file.readAll();
    EXPECT_TRUE(
        written.startsWith("\xEF\xBB\xBFKod;Prezime;Ime;Godine kod poslodavca;Meseci kod poslodavca;"
                           "Dani kod poslodavca;Ukupno godina;Ukupno meseci;Ukupno dana\r\n"))
        << written.left(120).toStdString();
    // The apostrophe sits inside the quotes, so a spreadsheet reads the cell as text and does not
    // evaluate the sum.
    EXPECT_TRUE(written.contains("\r\n001;\"'=SUM(A1)\";Ana;")) << "the list's lastname was not neutralised";
    delete form;
}

// Prints twice, once with success and once with failure, because the console's active grid is
// borrowed for the run and has to be returned on both paths.
TEST_P(ServiceReportTest, PrintsThroughTheConsoleAndGivesItsGridBack) {
    QTableView before;
    // A grid other than the report's is active beforehand, so both the switch during printing and
    // the return afterwards can be seen.
    Console->ActiveGrid = &before;
    auto* form = new TServiceReportForm();
    auto* print = form->findChild<QPushButton*>(QStringLiteral("PrintButton"));
    print->click();
    Console->Fail = true;
    print->click();
    // The failing run is recorded too, so two runs are expected but just one message box.
    ASSERT_EQ(Console->Runs.size(), 2u);
    EXPECT_EQ(Console->Runs[0].name, host::HostText(host::CMN_PRINT_WIZ_NAME));
    EXPECT_EQ(Console->Runs[0].params, QStringLiteral("title:Radni staž zaposlenih na dan 14.03.2023 10:00;header:"));
    EXPECT_EQ(Console->Runs[0].activeGrid, form->ReportGrid());
    // Checked after the failed run, so this also covers the path on which printing ends early.
    EXPECT_EQ(Console->ActiveGrid, &before);
    EXPECT_EQ(Boxes.size(), 1u) << "the failed print is shown";
    delete form;
}

// Parameterised tests run through an instantiation, so without this line the cases above would
// have no engine to run on.
OVINTRA_INSTANTIATE_ENGINES(ServiceReportTest);

}  // namespace
