// "Jubilarne nagrade" in its window for the listed employees: the current year
// by default, a chosen period, the CSV export and printing through the console.

#include "HistoryFixture.h"
#include "host/FileDialogs.h"
#include "host/HostTexts.h"
#include "hresources/data/HResourcesDMUnit.h"
#include "hresources/history/JubileeReportUnit.h"

#include <QDateEdit>
#include <QFile>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

using namespace ovintra;
using namespace ovintra::hresources;
using namespace ovintra::hresources::hrtest;

namespace {

// Both tests start from a fixed clock and a list of two employees. A third is stored but left off
// the list, so the expected rows also prove that the report follows the list and not the employee
// table.
class JubileeReportTest : public HistoryTest {
protected:
    void SetUp() override {
        HistoryTest::SetUp();
        // A skip or fatal failure in the base SetUp leaves only that function, so it is checked
        // here before the data module is used.
        if (IsSkipped() || HasFatalFailure()) return;
        // Set before a form is made, because the form takes its default period from this clock: 10
        // May 2024 gives 1 January to 31 December 2024.
        SetNow(QDateTime(QDate(2024, 5, 10), QTime(9, 0)));
        // Ten years on 2024-03-15; five years from a related company make ten on 2024-06-01.
        const int ana = AddEmployee("Ana", "Jović", QDate(2014, 3, 15), QDate(2014, 3, 15));
        // The last argument is previous service in years. 1 June 2019 moved back five years is 1
        // June 2014, and 1 June 2024 lies 3653 days on, the first day past ten mean years (3652.5
        // days).
        const int marko = AddEmployee("Marko", "Perić", QDate(2019, 6, 1), QDate(2019, 6, 1), 5);
        // Not listed: out of the report though a jubilee falls in the year.
        AddEmployee("Zoran", "Ilić", QDate(2004, 7, 1), QDate(2004, 7, 1));
        db::TZQuery& list = *HResourcesDM->EmployeeZQ;
        list.SetSQL(QStringList{
            QStringLiteral("SELECT e.*, (e.previousworkingyears + 0) AS WorkingYears"),
            QStringLiteral("FROM employee AS e LEFT JOIN workingstate AS ws ON e.workingstateid = ws.workingstateid"),
            QStringLiteral("WHERE e.employeeid IN (%1, %2)").arg(ana).arg(marko)});
        list.Open();
    }
    // Rows in model order, cells as displayed, without the header; an empty table gives an empty
    // list.
    static QStringList Shown(const TJubileeReportForm& form) {
        QStringList rows;
        const QAbstractItemModel* model = form.ReportGrid()->model();
        for (int r = 0; r < model->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < model->columnCount(); ++c) cells << model->index(r, c).data().toString();
            rows << cells.join('|');
        }
        return rows;
    }
};

TEST_P(JubileeReportTest, TheListedEmployeesJubileesOfTheChosenPeriod) {
    auto* form = new TJubileeReportForm();
    EXPECT_EQ(form->FromEdit()->date(), QDate(2024, 1, 1));
    EXPECT_EQ(form->ToEdit()->date(), QDate(2024, 12, 31));
    // The rows are there before Calculate is clicked.
    EXPECT_EQ(Shown(*form),
              QStringList({"001|Jović|Ana|15.03.2014|10|15.03.2024", "002|Perić|Marko|01.06.2019|10|01.06.2024"}));

    form->FromEdit()->setDate(QDate(2024, 3, 16));
    form->findChild<QPushButton*>("CalculateButton")->click();
    EXPECT_EQ(Shown(*form), QStringList({"002|Perić|Marko|01.06.2019|10|01.06.2024"}));

    // A period that ends before it begins is refused with the reason, and shows nothing.
    form->ToEdit()->setDate(QDate(2024, 1, 1));
    // The start is still 16 March 2024 from the step above, so this period runs backwards.
    form->findChild<QPushButton*>("CalculateButton")->click();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_TRUE(Boxes[0].text.contains("16.03.2024")) << Boxes[0].text.toStdString();
    // The row of the earlier calculation must go too, or it would stand under dates it does not
    // belong to.
    EXPECT_TRUE(Shown(*form).isEmpty());
    delete form;
}

TEST_P(JubileeReportTest, ExportsCsvAndPrintsThroughTheConsole) {
    QTemporaryDir dir;
    QString suggested;
    // Answers in place of the save dialog and notes the name offered. Declared after the two
    // locals its lambda refers to, so it is destroyed before them.
    host::TScopedHook<host::TSaveDialogHook> save(host::SetSaveDialogHook, [&](const host::TSaveDialogRequest& r) {
        suggested = r.fileName;
        return dir.filePath("nagrade.csv");
    });
    auto* form = new TJubileeReportForm();
    form->findChild<QPushButton*>("ExportButton")->click();
    EXPECT_EQ(suggested, "jubilarne-nagrade-2024-01-01-2024-12-31.csv");
    QFile file(dir.filePath("nagrade.csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file is opened without the text flag, so the line ends are compared as written.
    EXPECT_EQ(file.readAll().toStdString(),
              "\xEF\xBB\xBF"
              "Kod;Prezime;Ime;Datum zaposlenja;Godina;Navršava\r\n"
              "001;Jović;Ana;15.03.2014;10;15.03.2024\r\n"
              "002;Perić;Marko;01.06.2019;10;01.06.2024\r\n");

    form->findChild<QPushButton*>("PrintButton")->click();
    ASSERT_EQ(Console->Runs.size(), 1u);
    EXPECT_EQ(Console->Runs[0].name, host::HostText(host::CMN_PRINT_WIZ_NAME));
    EXPECT_EQ(Console->Runs[0].params.toStdString(), "title:Jubilarne nagrade od 01.01.2024 do 31.12.2024;header:");
    // The printed grid is the very one on screen, not a copy.
    EXPECT_EQ(Console->Runs[0].activeGrid, form->ReportGrid());
    delete form;
}

OVINTRA_INSTANTIATE_ENGINES(JubileeReportTest);

}  // namespace
