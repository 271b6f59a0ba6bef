// The employee list through its real frame on both engines: columns and
// commands, what add, edit, delete and the double-click do, the CSV and Excel
// exports (the workbook read back by an independent reader),
// printing through the console, the remembered columns and the count.

#include "ViewsFixture.h"
#include "XlsxRead.h"
#include "host/FileDialogs.h"
#include "host/HostTexts.h"
#include "host/TCustomViewerForm.h"
#include "hresources/data/HResourcesDMUnit.h"
#include "hresources/history/ServiceReportUnit.h"
#include "hresources/views/GetEmployeeUnit.h"
#include "hresources/views/HResourcesNavigatorUnit.h"
#include "hresources/views/HResourcesViewerUnit.h"
#include "hresources/views/ListSettings.h"
#include "platform/db/TZConnection.h"
#include "platform/widgets/TDBGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <memory>
#include <optional>

#include <gmock/gmock.h>

using namespace ovintra;
using namespace ovintra::hresources;

namespace {

// Triggers the actions of the employee list and checks what reaches the database, the message
// boxes, the written files and the stored settings. SetUp shows one frame on the shared dataset
// EmployeeZQ; Search fills that dataset through a navigator, so a test stores its employees first
// and searches after. Message boxes are collected in Boxes and answered with Answer, and save
// dialogs by scoped hooks. WhenModal handles modal forms and has to be set before the trigger,
// which returns after the form has closed. Belongings counts what AddBelongings stored, to show
// whether a delete took the related rows.
class ViewerTest : public viewtest::ViewsTest {
protected:
    void SetUp() override {
        ViewsTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Built without a parent, so this pointer is the owner. The frame is sized and shown
        // because the mouse tests need real cell positions.
        frame = std::make_unique<THResourcesViewerForm>();
        frame->resize(1200, 400);
        frame->show();
    }
    void TearDown() override {
        frame.reset();
        ViewsTest::TearDown();
    }
    // Loads every employee as the search does.
    void Search() {
        THResourcesNavigatorForm navigator;
        navigator.FindButton->click();
    }
    // The titles of the visible columns, left to right.
    QStringList VisibleTitles(const THResourcesViewerForm& form) {
        QStringList titles;
        const QHeaderView* header = form.DBG->horizontalHeader();
        for (int visual = 0; visual < header->count(); ++visual) {
            const int logical = header->logicalIndex(visual);
            if (!header->isSectionHidden(logical))
                titles << form.DBG->model()->headerData(logical, Qt::Horizontal).toString();
        }
        return titles;
    }
    // Rectangle of the row's leftmost cell in viewport coordinates, which a click on the viewport
    // needs. Rows count from 0 in the list's sorted order.
    QRect RowRect(int row) {
        const QModelIndex index = frame->DBG->model()->index(row, frame->DBG->horizontalHeader()->logicalIndex(0));
        return frame->DBG->visualRect(index);
    }

    // Rows of every table that belongs to an employee: previous employment and
    // earnings, a card row, the login with a bound card and a photo.
    void AddBelongings(int employee, const QString& card) {
        const db::Params id{{"id", employee}};
        Conn().ExecSQL(
            "INSERT INTO employeepreviousworking (employeeid, employer, workingstartdate, workingenddate) "
            "VALUES (:id, 'Firma', '2010-01-01', '2012-01-01')",
            id);
        Conn().ExecSQL("INSERT INTO employeepreviousaveragevalue (employeeid, year, month) VALUES (:id, 2019, 5)", id);
        Conn().ExecSQL("INSERT INTO employeecard (employeeid, cardcode) VALUES (:id, 11)", id);
        Conn().ExecSQL("INSERT INTO employeelogin (employeeid, password, idstring) VALUES (:id, 'x', :card)",
                       {{"id", employee}, {"card", card}});
        Conn().ExecSQL(
            "INSERT INTO binarydata (externalid, externaltable, datatype, data) "
            "VALUES (:id, 'employee', 'im', 'jpeg')",
            id);
    }
    int Belongings(int employee) {
        int rows = 0;
        for (const char* table :
             {"employeepreviousworking", "employeepreviousaveragevalue", "employeecard", "employeelogin"})
            rows += Count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE employeeid = %2").arg(table).arg(employee));
        // Photos are tied to their owner by table name and external id, so the loop over
        // employeeid cannot count them. After AddBelongings the sum is 5: four from the loop and
        // one from here.
        return rows + Count(QStringLiteral("SELECT COUNT(*) FROM binarydata WHERE externaltable = 'employee' AND "
                                           "externalid = %1")
                                .arg(employee));
    }

    std::unique_ptr<THResourcesViewerForm> frame;
};

// The full set of visible titles in screen order. The last one depends on the working-years
// option, so a test that compares with this list turns the option on first.
const QStringList kTitles{"Prezime",
                          "Ime",
                          "Kod",
                          "JMBG",
                          "Opis",
                          "Adresa",
                          "Grad",
                          "Telefon",
                          "Račun u banci",
                          "Tip ugovora",
                          "Radno mesto",
                          "Organizaciona jed.",
                          "Pod organ. jed.",
                          "Godine staža"};

TEST_P(ViewerTest, ColumnsCommandsToolBarAndMenu) {
    SetCalculateWorkingYears(true);  // "Godine staža" shows only with the option
    // SetUp has already built the frame, so a later change of the option must be applied to it
    // explicitly.
    frame->ApplyWorkingYearsOption();
    HResourcesDM->EmployeeZQ->Open();  // the design-time query: no employee, every field
    EXPECT_EQ(VisibleTitles(*frame), kTitles);
    EXPECT_EQ(frame->DBG->DataSource(), HResourcesDM->EmployeeDS);

    struct Command {
        QAction* action;
        const char* name;
        const char* caption;
        QKeySequence shortcut;
    };
    const Command commands[] = {
        {frame->EmployeeAdd, "EmployeeAdd", "Dodaj", QKeySequence(Qt::CTRL | Qt::Key_Insert)},
        {frame->EmployeeEdit, "EmployeeEdit", "Uredi", QKeySequence(Qt::CTRL | Qt::Key_Return)},
        {frame->EmployeeDelete, "EmployeeDelete", "Izbriši", QKeySequence(Qt::CTRL | Qt::Key_Delete)},
        {frame->TransportZones, "TransportZones", "Zone prevoza", QKeySequence()},
        {frame->ServiceReport, "ServiceReport", "Radni staž zaposlenih", QKeySequence()},
        {frame->EmployeeOptions, "EmployeeOptions", "Opcije", QKeySequence()},
        {frame->ImportCSV, "ImportCSV", "Uvoz iz CSV...", QKeySequence()},
    };
    for (const Command& c : commands) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(frame->ActionList->Find(c.name), c.action);
        EXPECT_EQ(c.action->text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(c.action->shortcut(), c.shortcut);
        EXPECT_FALSE(c.action->icon().isNull());
    }
    // Turns an action list into names, with "-" for a separator, so that one comparison covers
    // content, order and grouping.
    auto names = [](const QList<QAction*>& actions) {
        QStringList out;
        for (QAction* a : actions) out << (a->isSeparator() ? "-" : a->objectName());
        return out;
    };
    EXPECT_EQ(names(frame->ActionTB->actions()),
              QStringList({"EmployeeAdd", "EmployeeEdit", "EmployeeDelete", "-", "TransportZones", "ServiceReport",
                           "JubileeReport", "-", "EmployeeOptions"}));
    EXPECT_EQ(names(frame->PopupMenu->actions()),
              QStringList({"EmployeeAdd", "EmployeeEdit", "EmployeeDelete", "EmployeeHistory", "-", "TransportZones",
                           "ServiceReport", "DeletedEmployees", "JubileeReport", "-", "EmployeeOptions", "-",
                           "ColumnsVisibility", "-", "ExportCSV", "ExportXLSX", "ImportCSV", "PrintList"}));

    // The column choice and the exports leave the employees unchanged, so they must stay usable
    // when the commands are switched off.
    frame->EnableCommands(false);
    EXPECT_FALSE(frame->EmployeeAdd->isEnabled());
    EXPECT_TRUE(frame->ColumnsVisibility->isEnabled());
    EXPECT_TRUE(frame->ExportCSV->isEnabled());
    EXPECT_TRUE(frame->ExportXLSX->isEnabled());
}

TEST_P(ViewerTest, EditAndDeleteDoNothingOnAClosedOrEmptyList) {
    Employee("Petrović", "Ana", "001");
    viewtest::TModalCloser closer;
    // The first round runs on a closed dataset, the second on one opened with its design-time
    // query. That query finds nobody although an employee is stored, so the list is then open and
    // empty.
    for (bool open : {false, true}) {
        if (open) HResourcesDM->EmployeeZQ->Open();
        frame->EmployeeEdit->trigger();
        frame->EmployeeDelete->trigger();
        // Lets the event loop run, so that a form opened with a delay would still be noticed by
        // closer.
        QTest::qWait(30);
    }
    EXPECT_TRUE(closer.Closed.isEmpty());
    EXPECT_TRUE(Boxes.empty());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM employee"), 1);
}

TEST_P(ViewerTest, AddOpensAClosedListAndTheDetailFormOnTheNewRow) {
    Answer = host::TModalResult::No;  // the form's question on closing: discard the new row
    ASSERT_FALSE(HResourcesDM->EmployeeZQ->Active());
    // Starts with a value the test does not expect, so a form that did not open fails the check
    // below.
    db::TDataSetState stateInForm = db::TDataSetState::dsInactive;
    QString form;
    viewtest::WhenModal([&](QWidget* modal) {
        stateInForm = HResourcesDM->EmployeeZQ->State();
        form = modal->metaObject()->className();
        modal->close();
    });
    frame->EmployeeAdd->trigger();
    EXPECT_TRUE(HResourcesDM->EmployeeZQ->Active());
    // The list was closed, so adding opened the design-time query, whose condition on employeeid
    // -1 matches nobody. The new row needs no search before it.
    EXPECT_TRUE(HResourcesDM->EmployeeZQ->SQL().contains("e.employeeid = -1"));
    EXPECT_EQ(stateInForm, db::TDataSetState::dsInsert);
    EXPECT_TRUE(form.endsWith("THResourcesDetailForm")) << form.toStdString();
}

TEST_P(ViewerTest, DoubleClickOnARowEditsItAndOnATitleDoesNothing) {
    Employee("Petrović", "Ana", "001");
    Employee("Marić", "Ivan", "002");
    Search();
    {
        // The inner block ends closer before WhenModal is set; otherwise both would act on the
        // form that the next double-click opens.
        viewtest::TModalCloser closer;
        QHeaderView* header = frame->DBG->horizontalHeader();
        QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(0) + 5, 5));
        QTest::qWait(50);
        EXPECT_TRUE(closer.Closed.isEmpty());
    }
    QString editedCode;
    viewtest::WhenModal([&](QWidget* modal) {
        editedCode = HResourcesDM->EmployeeZQcode->AsString();
        modal->close();
    });
    QTest::mouseDClick(frame->DBG->viewport(), Qt::LeftButton, {}, RowRect(1).center());
    EXPECT_EQ(editedCode, "001");  // sorted: Marić, then Petrović
}

TEST_P(ViewerTest, DeleteNamesTheEmployeeAndTakesEverythingThatBelongsToIt) {
    const int marko = Employee("Petrović", "Marko", "001");
    const int ivan = Employee("Marić", "Ivan", "002");
    AddBelongings(marko, "A1B2");
    AddBelongings(ivan, "C3D4");
    Search();
    // After a search the first row is current, here 002, so the employee to delete has to be
    // chosen explicitly.
    ASSERT_TRUE(HResourcesDM->EmployeeZQ->Locate("code", "001"));
    EXPECT_EQ(frame->StatusLabel->text(), "Zaposlenih: 2");

    // The refusal comes first: with No as the answer neither the employee nor the related rows may
    // go, and the same frame must then still be able to delete.
    Answer = host::TModalResult::No;
    frame->EmployeeDelete->trigger();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].type, host::TMsgDlgType::Confirmation);
    EXPECT_EQ(Boxes[0].text, "Obrisati zaposlenog Petrović Marko (001)?");
    EXPECT_EQ(Boxes[0].buttons, host::TMsgDlgButtons::YesNo);
    // With No as the default button, pressing Enter out of habit deletes nothing.
    EXPECT_EQ(Boxes[0].defaultButton, host::TModalResult::No);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM employee"), 2);
    EXPECT_EQ(Belongings(marko), 5);

    Answer = host::TModalResult::Yes;
    frame->EmployeeDelete->trigger();
    EXPECT_EQ(Boxes.size(), 2u) << "one question, no second one from the dataset";
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM employee WHERE employeeid = %1").arg(marko)), 0);
    EXPECT_EQ(Belongings(marko), 0);
    EXPECT_EQ(Belongings(ivan), 5) << "another employee's rows stay";
    EXPECT_EQ(frame->StatusLabel->text(), "Zaposlenih: 1");
    // The card is free again.
    const int ana = Employee("Anić", "Ana", "003");
    // A1B2 was bound to the deleted employee's login, so this insert would fail if that login row
    // were still there.
    EXPECT_NO_THROW(Conn().ExecSQL(
        "INSERT INTO employeelogin (employeeid, password, idstring) VALUES (:id, 'x', 'A1B2')", {{"id", ana}}));
}

TEST_P(ViewerTest, ARefusedEmployeeDeleteKeepsEverythingThatBelongsToIt) {
    const int marko = Employee("Petrović", "Marko", "001");
    AddBelongings(marko, "A1B2");
    Search();
    // Another user's program removed the employee row alone meanwhile.
    Conn().ExecSQL(QStringLiteral("DELETE FROM employee WHERE employeeid = %1").arg(marko));
    Answer = host::TModalResult::Yes;
    frame->EmployeeDelete->trigger();
    // The first box is the confirmation. The delete then finds no employee row to remove, and the
    // second box reports that as an error.
    ASSERT_EQ(Boxes.size(), 2u);
    EXPECT_EQ(Boxes[1].type, host::TMsgDlgType::Error);
    EXPECT_EQ(Belongings(marko), 5) << "rolled back with the refused employee delete";
    // A transaction left open after the error would take in later statements on the same
    // connection.
    EXPECT_FALSE(Conn().InTransaction());
}

TEST_P(ViewerTest, AnEmployeeChangedMeanwhileIsDeletedWithItsRowsOnlyWhenTheUserSaysSo) {
    const int marko = Employee("Petrović", "Marko", "001");
    AddBelongings(marko, "A1B2");
    Search();
    // Changes the row behind the loaded list, so the values the list holds no longer match the
    // table when the delete comes.
    Conn().ExecSQL(QStringLiteral("UPDATE employee SET phone = '011 555' WHERE employeeid = %1").arg(marko));
    Answer = host::TModalResult::Yes;  // delete, and delete all the same
    frame->EmployeeDelete->trigger();
    // One Answer serves both questions: the confirmation, then the warning that shows the phone
    // number stored meanwhile.
    ASSERT_EQ(Boxes.size(), 2u);
    EXPECT_EQ(Boxes[1].type, host::TMsgDlgType::Warning);
    EXPECT_THAT(Boxes[1].text.toStdString(), testing::HasSubstr("011 555"));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM employee WHERE employeeid = %1").arg(marko)), 0);
    EXPECT_EQ(Belongings(marko), 0);
    EXPECT_FALSE(Conn().InTransaction());
}

TEST_P(ViewerTest, ExportWritesTheVisibleColumnsAndRowsAsUtf8WithBom) {
    Employee("Đurić", "Šćepan", "001", {{"city", "Niš"}, {"address", "Kralja Petra 1; stan 3"}});
    Employee("O\"Brien", "Žana", "002", {{"city", "Čačak"}});
    Search();
    // The file follows the grid's visibility, so this leaves it four columns. Their order comes
    // from the grid and not from the names listed here.
    for (int i = 0; i < frame->DBG->ColumnCount(); ++i)
        frame->DBG->SetColumnVisible(
            i, QStringList({"lastname", "firstname", "address", "city"}).contains(frame->DBG->Column(i).FieldName));
    QTemporaryDir dir;
    QString asked;
    // Takes the place of the save dialog while it is in scope. The returned name has no extension;
    // the export adds .csv, as the file opened below shows.
    host::TScopedHook<host::TSaveDialogHook> dialog(host::SetSaveDialogHook, [&](const host::TSaveDialogRequest& r) {
        asked = r.filter;
        return dir.filePath("spisak");
    });
    frame->ExportCSV->trigger();
    EXPECT_TRUE(asked.contains("*.csv"));
    QFile file(dir.filePath("spisak.csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    // The three bytes of the mark are cut off first. A field holding the separator is quoted, a
    // quote inside a field is doubled, so O"Brien becomes "O""Brien", and the missing address
    // leaves nothing between two semicolons.
    EXPECT_EQ(QString::fromUtf8(bytes.mid(3)),
              "Prezime;Ime;Adresa;Grad\r\n"
              "Đurić;Šćepan;\"Kralja Petra 1; stan 3\";Niš\r\n"
              "\"O\"\"Brien\";Žana;;Čačak\r\n");
    EXPECT_TRUE(Boxes.empty());

    // Cancelled: nothing written. Unwritable: a clear error.
    host::TScopedHook<host::TSaveDialogHook> cancel(host::SetSaveDialogHook,
                                                    [](const host::TSaveDialogRequest&) { return QString(); });
    // An empty path is what the dialog gives on Cancel. The hook set last is the one in force,
    // although the first is still in scope.
    frame->ExportCSV->trigger();
    EXPECT_TRUE(Boxes.empty());
    host::TScopedHook<host::TSaveDialogHook> bad(
        host::SetSaveDialogHook, [&](const host::TSaveDialogRequest&) { return dir.filePath("missing/folder/x.csv"); });
    frame->ExportCSV->trigger();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].type, host::TMsgDlgType::Error);
    EXPECT_FALSE(QFile::exists(dir.filePath("missing/folder/x.csv")));
}

TEST_P(ViewerTest, ExportNeutralisesWhatASpreadsheetWouldRunAsAFormula) {
    // The two rows cover a leading =, @, minus, plus, tab and carriage return. The code -12 and
    // the city +381 are plain numbers that must pass unchanged.
    Employee("=HYPERLINK(\"http://x\";\"klik\")", "@Ana", "-12", {{"address", "\t=1"}, {"city", "-2+3"}});
    Employee("Marić", "-", "7", {{"address", "\r=cmd|' /C calc'!A0"}, {"city", "+381"}});
    Search();
    for (int i = 0; i < frame->DBG->ColumnCount(); ++i)
        frame->DBG->SetColumnVisible(i, QStringList({"code", "lastname", "firstname", "address", "city"})
                                            .contains(frame->DBG->Column(i).FieldName));
    QTemporaryDir dir;
    host::TScopedHook<host::TSaveDialogHook> dialog(
        host::SetSaveDialogHook, [&](const host::TSaveDialogRequest&) { return dir.filePath("f.csv"); });
    frame->ExportCSV->trigger();
    QFile file(dir.filePath("f.csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll().mid(3)).split("\r\n");
    // Four parts: the title line, two employees and the empty piece after the last line end. The
    // lone carriage return in an address does not split its row, since the cut is made at \r\n.
    ASSERT_EQ(lines.size(), 4) << lines.join("|").toStdString();
    // Plain numbers stay numbers; the rest gets the apostrophe a spreadsheet shows as text.
    EXPECT_EQ(lines[0].toStdString(), "Prezime;Ime;Kod;Adresa;Grad");
    // The code -12 goes out bare, while -2+3 begins the same way but is no number, so it gets the
    // apostrophe and the quotes.
    EXPECT_EQ(lines[1].toStdString(),
              "\"'=HYPERLINK(\"\"http://x\"\";\"\"klik\"\")\";\"'@Ana\";-12;\"'\t=1\";\"'-2+3\"");
    EXPECT_EQ(lines[2].toStdString(), "Marić;\"'-\";7;\"'\r=cmd|' /C calc'!A0\";+381");
    EXPECT_TRUE(Boxes.empty());
}

TEST_P(ViewerTest, WritesTheVisibleColumnsWithTypedCells) {
    // Hired 2014-01-01 and still employed: 10 whole years on the test's day (2024-03-15).
    Employee("Đurić", "Šćepan", "007",
             {{"personalidentificator", "0101990710001"},
              {"workingfromdate", QDate(2014, 1, 1)},
              {"workingtodate", QDate(2014, 1, 1)},
              {"city", "Niš"}});
    // No identity number or dates are given, so the fixture's own values reach the sheet: P010 and
    // 4 years. The city is set to null to get an empty cell.
    Employee("=HYPERLINK(\"http://x\";\"klik\")", "Ana", "010", {{"city", QVariant()}});
    SetCalculateWorkingYears(true);
    frame->ApplyWorkingYearsOption();
    Search();
    for (int i = 0; i < frame->DBG->ColumnCount(); ++i)
        frame->DBG->SetColumnVisible(
            i, QStringList({"lastname", "firstname", "code", "personalidentificator", "city", "WorkingYears"})
                   .contains(frame->DBG->Column(i).FieldName));

    QTemporaryDir dir;
    QString asked;
    {
        // The hook ends with this block, once the export has run and the file name is no longer
        // asked for.
        host::TScopedHook<host::TSaveDialogHook> dialog(host::SetSaveDialogHook,
                                                        [&](const host::TSaveDialogRequest& r) {
                                                            asked = r.filter;
                                                            return dir.filePath("spisak");
                                                        });
        frame->ExportXLSX->trigger();
    }
    EXPECT_TRUE(asked.contains("*.xlsx")) << asked.toStdString();
    EXPECT_TRUE(Boxes.empty());
    const test::XlsxSheet sheet = test::ReadXlsx(dir.filePath("spisak.xlsx"));
    ASSERT_TRUE(sheet.error.isEmpty()) << sheet.error.toStdString();
    EXPECT_EQ(sheet.sheetNames, QStringList{"Zaposleni"});
    ASSERT_EQ(sheet.rows.size(), 3u);

    // Joins a cell's type and value: "s:007" is text, "n:10" a number, and ":" a cell with
    // neither. A code written as a number would therefore fail the comparison even if its digits
    // were right.
    auto texts = [](const std::vector<test::XlsxCell>& row) {
        QStringList out;
        for (const test::XlsxCell& c : row) out << c.type + ":" + c.value;
        return out;
    };
    EXPECT_EQ(texts(sheet.rows[0]), QStringList({"s:Prezime", "s:Ime", "s:Kod", "s:JMBG", "s:Grad", "s:Godine staža"}));
    // Codes and identity numbers keep their leading zeros as text; the years are a number;
    // text that looks like a formula stays text; a null place is an empty cell.
    EXPECT_EQ(texts(sheet.rows[1]),
              QStringList({"s:=HYPERLINK(\"http://x\";\"klik\")", "s:Ana", "s:010", "s:P010", ":", "n:4"}));
    EXPECT_EQ(texts(sheet.rows[2]), QStringList({"s:Đurić", "s:Šćepan", "s:007", "s:0101990710001", "s:Niš", "n:10"}));
    // A2 is the first cell that scrolls, so the title row stays in view.
    EXPECT_EQ(sheet.freezePanes, "A2");
    EXPECT_TRUE(sheet.titlesBold);
    ASSERT_EQ(sheet.widths.size(), 6u);
    // The formula-like name is the widest text: its column is wider than the first name's.
    EXPECT_GT(sheet.widths[0], sheet.widths[1]);
    // Column 3 holds the identity numbers, and the longer of the two has 13 digits, so a narrower
    // column could not show it whole.
    EXPECT_GE(sheet.widths[3], 13.0);
}

TEST_P(ViewerTest, AFailedOrCancelledExportLeavesTheFileAsItWas) {
    Employee("Petrović", "Ana", "001");
    Search();
    QTemporaryDir dir;
    const QString kept = dir.filePath("postoji.xlsx");
    {
        // The block closes the file, so the old content is on disk before an export meets it.
        QFile file(kept);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("staro");
    }
    auto exportTo = [this](const QString& path) {
        host::TScopedHook<host::TSaveDialogHook> dialog(host::SetSaveDialogHook,
                                                        [&](const host::TSaveDialogRequest&) { return path; });
        frame->ExportXLSX->trigger();
    };
    // An empty path stands for Cancel, and it must end without a box, unlike the unwritable path
    // that follows.
    exportTo(QString());
    EXPECT_TRUE(Boxes.empty());
    exportTo(dir.filePath("nema/fascikle/x.xlsx"));
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].type, host::TMsgDlgType::Error);
    EXPECT_TRUE(Boxes[0].text.contains("x.xlsx")) << Boxes[0].text.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("nema/fascikle/x.xlsx")));

    // Replaced whole: the old bytes are gone and no part file is left beside it.
    exportTo(kept);
    const test::XlsxSheet sheet = test::ReadXlsx(kept);
    ASSERT_TRUE(sheet.error.isEmpty()) << sheet.error.toStdString();
    EXPECT_EQ(sheet.rows.size(), 2u);
    // Hidden files are listed too, so a leftover temporary file with a leading dot would also be
    // seen.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"postoji.xlsx"});
}

TEST_P(ViewerTest, PrintGoesThroughTheConsolesWizardOnTheList) {
    Employee("Petrović", "Ana", "001");
    Search();
    frame->PrintList->trigger();
    ASSERT_EQ(console->RunModuleCalls.size(), 1);
    EXPECT_EQ(console->RunModuleCalls[0],
              host::HostText(host::CMN_PRINT_WIZ_NAME) + "|title:Spisak zaposlenih;header:");
    // The grid must not stay set after the wizard has run, as the frame that owns it can be gone
    // before the console next looks at it.
    EXPECT_EQ(console->ActiveGrid, nullptr);
}

TEST_P(ViewerTest, ServiceReportOpensOnTheListedEmployees) {
    Employee("Petrović", "Ana", "001");
    Employee("Marić", "Ivan", "002");
    Search();
    Employee("Zorić", "Mila", "003");  // stored after the search: not listed
    QString form;
    QStringList codes;
    viewtest::WhenModal([&](QWidget* modal) {
        form = modal->metaObject()->className();
        // The cast gives null for another form, which leaves codes empty instead of failing inside
        // the handler. The codes are copied before the close, because the form may not outlive it.
        if (auto* report = qobject_cast<TServiceReportForm*>(modal))
            for (const TServiceReportRow& row : report->Model()->Rows()) codes << row.code;
        modal->close();
    });
    frame->ServiceReport->trigger();
    EXPECT_TRUE(form.endsWith("TServiceReportForm")) << form.toStdString();
    codes.sort();
    EXPECT_EQ(codes, QStringList({"001", "002"}));
    EXPECT_TRUE(Boxes.empty());
}

TEST_P(ViewerTest, ColumnsAndWidthsAreRememberedPerUser) {
    SetCalculateWorkingYears(true);  // "Godine staža" shows only with the option
    frame->ApplyWorkingYearsOption();
    // The user hides "Telefon" through the column choice and widens "Prezime".
    viewtest::WhenModal([](QWidget* modal) {
        modal->findChild<QCheckBox*>("phoneCB")->setChecked(false);
        modal->findChild<QPushButton*>("OKButton")->click();
    });
    frame->ColumnsVisibility->trigger();
    // The group ends in the user's number, here 7. The value is a visible flag followed by a
    // width, so the hidden column is stored as 0,0.
    EXPECT_EQ(Setting("HResources.List.7", "phone").toString(), "0,0");
    frame->DBG->Column(0).Width = 180;
    // Hiding the list is what stores the changed width; the next line finds it in the settings
    // while the frame still exists.
    frame->hide();
    EXPECT_EQ(Setting("HResources.List.7", "lastname").toString(), "1,180");

    HResourcesDM->EmployeeZQ->Open();
    THResourcesViewerForm again;
    again.show();
    EXPECT_FALSE(again.DBG->Column(again.DBG->ColumnIndexOf("phone")).Visible);
    EXPECT_EQ(again.DBG->Column(0).Width, 180);
    // Compares the width on screen as well as the column's property, since a restored property
    // alone would not show that the grid took it over.
    EXPECT_EQ(again.DBG->columnWidth(again.DBG->horizontalHeader()->logicalIndex(0)), 180);
    QStringList expected = kTitles;
    expected.removeAll("Telefon");
    EXPECT_EQ(VisibleTitles(again), expected);

    // Another user has the columns as they come; an unreadable value is passed over.
    console->Security->CurrentUserId = 8;
    // Frames created from here on read the group of user 8. Its single entry holds no numbers, and
    // the city column must keep its default instead of vanishing.
    ListSettingsStore().WriteString("HResources.List.8", "city", "x,y");
    THResourcesViewerForm other;
    other.show();
    EXPECT_EQ(VisibleTitles(other), kTitles);
}

TEST_P(ViewerTest, TheOptionDecidesWorkingYearsAndTheUsersChoiceAppliesWhileItIsOn) {
    const auto shown = [](const THResourcesViewerForm& list) {
        return list.DBG->Column(list.DBG->ColumnIndexOf("WorkingYears")).Visible;
    };
    // Opens the column choice and confirms it. Without a value the box is left alone, which tests
    // that OK by itself does not record the column hidden by the option as a choice. The value is
    // captured by copy, so the handler does not depend on the parameter.
    const auto choose = [](THResourcesViewerForm& list, std::optional<bool> show) {
        viewtest::WhenModal([show](QWidget* modal) {
            if (show) modal->findChild<QCheckBox*>("WorkingYearsCB")->setChecked(*show);
            modal->findChild<QPushButton*>("OKButton")->click();
        });
        list.ColumnsVisibility->trigger();
    };
    // Keeps the flag and the comma, so "1,180" gives "1,", and the width plays no part in the
    // comparison.
    const auto stored = [this] { return Setting("HResources.List.7", "WorkingYears").toString().left(2); };
    // Off: hidden, and neither leaving the list nor the column choice stores that as the user's.
    SetCalculateWorkingYears(false);
    {
        THResourcesViewerForm list;
        list.show();
        EXPECT_FALSE(shown(list));
        choose(list, std::nullopt);
        EXPECT_FALSE(shown(list));
        list.hide();
    }
    // The option hid the column, yet the stored flag says visible. A stored 0 would keep the
    // column hidden after the option is switched on.
    EXPECT_EQ(stored(), "1,");
    // On: it comes back; the user hides it.
    SetCalculateWorkingYears(true);
    {
        THResourcesViewerForm list;
        list.show();
        EXPECT_TRUE(shown(list));
        choose(list, false);
        EXPECT_FALSE(shown(list));
    }
    EXPECT_EQ(stored(), "0,");
    // Off and on again: the user's choice stands.
    SetCalculateWorkingYears(false);
    {
        THResourcesViewerForm list;
        list.show();
        EXPECT_FALSE(shown(list));
    }
    SetCalculateWorkingYears(true);
    THResourcesViewerForm list;
    list.show();
    EXPECT_FALSE(shown(list));
    choose(list, true);
    EXPECT_TRUE(shown(list));
    EXPECT_EQ(stored(), "1,");
}

// The picker has a viewer of its own with the settings group HResources.Picker, so hiding a column
// there must leave the group of the console's list without an entry for it.
TEST_P(ViewerTest, ThePickersListAndTheConsolesListKeepTheirColumnsApart) {
    TGetEmployeeForm picker;
    picker.show();
    viewtest::WhenModal([](QWidget* modal) {
        modal->findChild<QCheckBox*>("phoneCB")->setChecked(false);
        modal->findChild<QPushButton*>("OKButton")->click();
    });
    picker.FViewer->ColumnsVisibility->trigger();
    picker.hide();
    EXPECT_EQ(Setting("HResources.Picker.7", "phone").toString(), "0,0");
    EXPECT_FALSE(Setting("HResources.List.7", "phone").isValid());

    // This local hides the fixture's member of the same name for the rest of the test.
    THResourcesViewerForm console;
    console.show();
    EXPECT_TRUE(console.DBG->Column(console.DBG->ColumnIndexOf("phone")).Visible);
    // A second picker reads the stored choice back, which shows that the separate group is used
    // for loading and not just for saving.
    TGetEmployeeForm again;
    again.show();
    EXPECT_FALSE(again.FViewer->DBG->Column(again.FViewer->DBG->ColumnIndexOf("phone")).Visible);
}

// GoogleTest runs TEST_P bodies for the parameters a suite is instantiated with, so the tests
// above depend on this line to run.
OVINTRA_INSTANTIATE_ENGINES(ViewerTest);

}  // namespace
