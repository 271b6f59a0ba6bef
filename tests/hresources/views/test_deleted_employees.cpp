// "Obrisani zaposleni" through its real window on both engines: the deleted
// employees listed, one put back whole with its key, code and rows, a code or
// identity number taken meanwhile refused naming the holder with nothing
// written, the latest delete of one deleted twice, and where the command is.

#include "ChangeLogSupport.h"
#include "DetailFormFixture.h"
#include "ModalAnswer.h"
#include "host/ChangeLog.h"
#include "host/LoginCheck.h"
#include "hresources/changes/EmployeeAnonymise.h"
#include "hresources/changes/EmployeeRestore.h"
#include "hresources/data/EmployeeDelete.h"
#include "hresources/views/DeletedEmployeesUnit.h"
#include "hresources/views/EmployeeHistoryView.h"
#include "hresources/views/HResourcesViewerUnit.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

using namespace ovintra;
using namespace ovintra::hresources;
using hrtest::DeleteEmployeeRecorded;

namespace {

// Builds one employee, ana, with rows in every table the restore has to fill, deletes it and puts
// it back, through the window's button or by calling RestoreEmployee directly. SetUp keeps a text
// dump in `stored`, and a later Dump is compared with it to show that nothing was lost or altered.
// Most tests write the history with DeleteEmployeeRecorded, which lets them choose time and user,
// with this fixed time as the base. The last two switch on host::RecordChanges and run the
// module's own DeleteEmployee, so the history they read is what the program records.
const QDateTime kDeletedAt(QDate(2024, 3, 14), QTime(16, 45));

class DeletedEmployeesTest : public hrtest::DetailFormTest {
protected:
    void SetUp() override {
        DetailFormTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it is
        // checked here before the database is used.
        if (IsSkipped() || HasFatalFailure()) return;
        ana = AddEmployee("001", "Petrović", "1234567890123");
        Conn().ExecSQL("UPDATE employee SET email = 'ana@firma.rs', sex = 'f', children = 2 WHERE employeeid = :id",
                       {{"id", ana}});
        // With these two rows the employee owns six: two employers, one average, one card, one
        // login and one photo. Together with its own row that makes the seven changes counted in
        // the changelog tests, and six restored rows when the photo is missing.
        Conn().ExecSQL(
            "INSERT INTO employeepreviousworking (employeeid, employer, workingstartdate, workingenddate, "
            "relatedcompany) VALUES (:id, 'Alfa', :s, :e, 'Y'), (:id, 'Beta', :e, :e, 'N')",
            {{"id", ana}, {"s", QDate(2001, 9, 1)}, {"e", QDate(2005, 8, 31)}});
        Conn().ExecSQL(
            "INSERT INTO employeepreviousaveragevalue (employeeid, year, month, workinghours, workingvalue, "
            "workinghourprice) VALUES (:id, 2023, 12, 160, 1234.5, 7.715625)",
            {{"id", ana}});
        Conn().ExecSQL("INSERT INTO employeecard (employeeid, cardcode, name, active) VALUES (:id, 77, 'K1', 'Y')",
                       {{"id", ana}});
        // The two values fare differently: the restore brings the card's idstring back but leaves
        // the password empty.
        Conn().ExecSQL("INSERT INTO employeelogin (employeeid, password, idstring) VALUES (:id, 'hash', 'CARD-1')",
                       {{"id", ana}});
        // The photo is 300 bytes of 'x' so that later tests can recognise it in the history: by
        // its size, 300, and by its base64, where each group of three 'x' becomes eHh4.
        Conn().ExecSQL(
            "INSERT INTO binarydata (externalid, externaltable, datatype, data) VALUES (:id, 'employee', 'photo', "
            ":data)",
            {{"id", ana}, {"data", QByteArray(300, 'x')}});
        // Taken last, once every row exists; a row added after this line would make the
        // comparisons with Dump fail.
        stored = Dump();
    }

    // Every stored row of the employee and what it owns, as text: the login row
    // without its password, the photo with its bytes.
    QStringList Dump() {
        QStringList rows;
        // Only the previous employers have more than one row here, so that select needs an order
        // for two dumps to be comparable. The login select names its columns because the password
        // is not restored and would make every comparison fail.
        const std::pair<const char*, const char*> tables[] = {
            {"employee", "SELECT * FROM employee WHERE employeeid = :id"},
            {"employeepreviousworking", "SELECT * FROM employeepreviousworking WHERE employeeid = :id ORDER BY 1"},
            {"employeepreviousaveragevalue", "SELECT * FROM employeepreviousaveragevalue WHERE employeeid = :id"},
            {"employeecard", "SELECT * FROM employeecard WHERE employeeid = :id"},
            {"employeelogin", "SELECT employeeloginid, employeeid, idstring FROM employeelogin WHERE employeeid = :id"},
            {"binarydata", "SELECT * FROM binarydata WHERE externaltable = 'employee' AND externalid = :id"},
        };
        for (const auto& [table, select] : tables) {
            auto cursor = Conn().OpenCursor(QString::fromLatin1(select), {{"id", ana}});
            while (cursor->Next()) {
                // The table name leads each line, so a test can drop one table's rows by prefix,
                // as the photo test does with "binarydata|".
                QStringList cells{QString::fromLatin1(table)};
                for (int c = 0; c < cursor->ColumnCount(); ++c) {
                    const std::string_view t = cursor->Text(c);
                    // A null is written as the word NULL, so a column that comes back as an empty
                    // string instead of null shows up as a difference.
                    cells << (cursor->IsNull(c) ? QStringLiteral("NULL")
                                                : QString::fromUtf8(t.data(), qsizetype(t.size())));
                }
                rows << cells.join('|');
            }
        }
        return rows;
    }

    std::unique_ptr<TDeletedEmployeesForm> Window() {
        auto window = std::make_unique<TDeletedEmployeesForm>();
        // The unique_ptr owns the window. If closing also deleted it, the pointer would delete it
        // a second time.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->show();
        QApplication::processEvents();
        return window;
    }

    // Gives each row as its displayed cells joined by '|': name, code, who deleted it and when,
    // for example "Petrović Ana|001|marko|14.03.2024 16:45".
    static QStringList Listed(const TDeletedEmployeesForm& window) {
        QStringList lines;
        const QAbstractItemModel* model = window.DeletedGrid->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < model->columnCount(); ++column)
                cells << model->index(row, column).data().toString();
            lines << cells.join('|');
        }
        return lines;
    }

    int ana = 0;
    QStringList stored;
};

TEST_P(DeletedEmployeesTest, PutsTheEmployeeBackWholeWithItsKeyCodeAndRows) {
    const int other = AddEmployee("002", "Jović");
    // 3600 seconds before 16:45 is 15:45, so this delete is the older one and is expected second
    // in the list.
    DeleteEmployeeRecorded(Conn(), other, kDeletedAt.addSecs(-3600), "jelena");
    DeleteEmployeeRecorded(Conn(), ana, kDeletedAt);
    ASSERT_EQ(Count("SELECT COUNT(*) FROM employee"), 0);

    auto window = Window();
    EXPECT_EQ(window->windowTitle(), "Obrisani zaposleni");
    EXPECT_EQ(Listed(*window),
              (QStringList{"Petrović Ana|001|marko|14.03.2024 16:45", "Jović Ana|002|jelena|14.03.2024 15:45"}));
    EXPECT_EQ(window->NoteLabel->text(), "Obrisanih: 2");

    // The test selects no row itself: the button acts on the first one, Petrović. The fixture
    // answers Yes by default, so the question is followed by a second box with the result.
    window->RestoreButton->click();
    ASSERT_EQ(Boxes.size(), 2u) << BoxTexts().toStdString();
    EXPECT_EQ(Boxes[0].text, "Vratiti obrisanog zaposlenog Petrović Ana (001) sa svim njegovim podacima?");
    EXPECT_EQ(Boxes[1].text,
              "Zaposleni Petrović Ana (001) je vraćen. Istorija ne čuva, pa nije vraćeno: lozinka (postavite je "
              "ponovo).");
    EXPECT_EQ(Dump(), stored) << "the same key, code and values, with every row that belonged to it";
    // The login row with its card, but no password: none matches until one is set again.
    EXPECT_EQ(Text("SELECT password FROM employeelogin WHERE employeeid = " + QString::number(ana)), "");
    EXPECT_FALSE(host::VerifyEmployeeLogin(Conn(), ana, "hash"));
    EXPECT_EQ(host::FindEmployeeByCardId(Conn(), "CARD-1"), ana);
    // The open window has refreshed itself after the restore; only the other employee is left.
    EXPECT_EQ(Listed(*window), QStringList{"Jović Ana|002|jelena|14.03.2024 15:45"});

    // Its code and identity number are its own again: the rules accept them on its own row.
    OpenEmployee(ana);
    dm->EmployeeZQ->Edit();
    // A changed value gives Post something to store, so the rules run against the restored row.
    dm->EmployeeZQphone->SetAsString("011 123");
    EXPECT_NO_THROW(dm->EmployeeZQ->Post());
}

// A delete recorded before the photo's bytes were kept: the rest comes back, and
// the photo is named as not restored.
TEST_P(DeletedEmployeesTest, APhotoTheDeleteDidNotKeepIsNamedAsNotRestored) {
    DeleteEmployeeRecorded(Conn(), ana, kDeletedAt, "marko", false);
    // Called without the window, so no question is asked and the outcome can be read directly.
    const TRestoreOutcome outcome = RestoreEmployee(Conn(), ana);
    EXPECT_EQ(RestoreOutcomeText(outcome),
              "Zaposleni Petrović Ana (001) je vraćen. Istorija ne čuva, pa nije vraćeno: lozinka (postavite je "
              "ponovo); slika (učitajte je ponovo).");
    // The employee, two employers, the average, the card and the login; the photo would have been
    // the seventh.
    EXPECT_EQ(outcome.rows, 6);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM binarydata"), 0);
    QStringList withoutPhoto = stored;
    withoutPhoto.removeIf([](const QString& row) { return row.startsWith("binarydata|"); });
    EXPECT_EQ(Dump(), withoutPhoto);
}

TEST_P(DeletedEmployeesTest, AnsweringNoPutsNothingBack) {
    DeleteEmployeeRecorded(Conn(), ana, kDeletedAt);
    auto window = Window();
    // The message box hook answers with this value, so it has to be set before the click.
    Answer = host::TModalResult::No;
    window->RestoreButton->click();
    // No row was written, and the employee is still listed as deleted.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM employee"), 0);
    EXPECT_EQ(Listed(*window).size(), 1);
}

TEST_P(DeletedEmployeesTest, ACodeOrIdentityNumberTakenMeanwhileIsRefusedNamingTheHolder) {
    // Each case clashes in one value only: the first holder has the code 001 with another identity
    // number, the second has the identity number with the code 005. The refusal therefore has to
    // name the right field as well as the holder.
    struct Case {
        const char* code;
        const char* pid;
        const char* refusal;
    };
    const Case cases[] = {
        {"001", "999", "Zaposleni Petrović Ana (001) nije vraćen: Kod već ima zaposleni Marić Ana (001)."},
        {"005", "1234567890123", "Zaposleni Petrović Ana (001) nije vraćen: JMBG već ima zaposleni Marić Ana (005)."},
    };
    // One delete serves both cases, because a refused restore leaves the employee in the list.
    DeleteEmployeeRecorded(Conn(), ana, kDeletedAt);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const int holder = AddEmployee(c.code, "Marić", c.pid);
        // Drops the boxes of the previous case, so the count of two covers this question and this
        // refusal only.
        Boxes.clear();
        auto window = Window();
        window->RestoreButton->click();
        ASSERT_EQ(Boxes.size(), 2u) << BoxTexts().toStdString();
        EXPECT_EQ(Boxes[1].text, QString::fromUtf8(c.refusal));
        // The one employee is the holder just added; the deleted one has not come back.
        EXPECT_EQ(Count("SELECT COUNT(*) FROM employee"), 1) << "nothing written";
        EXPECT_EQ(Count("SELECT COUNT(*) FROM employeepreviousworking"), 0);
        EXPECT_EQ(Listed(*window).size(), 1) << "still deleted";
        // Removes the holder so that the next case clashes only with its own and again counts one
        // employee.
        Conn().ExecSQL("DELETE FROM employee WHERE employeeid = :id", {{"id", holder}});
    }
}

TEST_P(DeletedEmployeesTest, DeletedRestoredAndDeletedAgainComesBackFromTheLatestDelete) {
    DeleteEmployeeRecorded(Conn(), ana, kDeletedAt);
    RestoreEmployee(Conn(), ana);
    // The new last name and the missing employer Beta make the second delete differ from the
    // first, so the result shows which of the two was used.
    Conn().ExecSQL("UPDATE employee SET lastname = 'Novak' WHERE employeeid = :id", {{"id", ana}});
    Conn().ExecSQL("DELETE FROM employeepreviousworking WHERE employer = 'Beta'");
    DeleteEmployeeRecorded(Conn(), ana, kDeletedAt.addDays(1), "jelena");

    auto window = Window();
    // Two deletes are in the history, but the employee is listed once, with the later one: a day
    // after 14.03. at the same time.
    EXPECT_EQ(Listed(*window), QStringList{"Novak Ana|001|jelena|15.03.2024 16:45"});
    window->RestoreButton->click();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM employee WHERE lastname = 'Novak'"), 1) << BoxTexts().toStdString();
    // Only Alfa was left at the second delete. Restoring from the first would give two rows.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM employeepreviousworking"), 1);
    EXPECT_TRUE(Listed(*window).isEmpty());
    EXPECT_EQ(window->NoteLabel->text(), "Nema obrisanih zaposlenih.");
    // With an empty list there is nothing to restore, so the button is off.
    EXPECT_FALSE(window->RestoreButton->isEnabled());
}

TEST_P(DeletedEmployeesTest, FromTheListsPopupAndTheModulesCommands) {
    THResourcesViewerForm frame;
    frame.show();
    QAction* deleted = frame.ActionList->Find("DeletedEmployees");
    ASSERT_NE(deleted, nullptr) << "among the frame's commands, which the console's menu of the module shows";
    EXPECT_EQ(deleted->text(), "Obrisani zaposleni...");
    const QList<QAction*> menu = frame.PopupMenu->actions();
    const qsizetype at = menu.indexOf(frame.ServiceReport);
    // indexOf gives -1 for a missing action, and at + 1 would then silently compare the first
    // entry of the menu.
    ASSERT_GE(at, 0);
    EXPECT_EQ(menu.value(at + 1), deleted);

    DeleteEmployeeRecorded(Conn(), ana, kDeletedAt);
    QStringList seen;
    // Registered before the trigger, because the command shows the window modally and returns only
    // once it is closed. The lines are copied out while the window still exists.
    test::WhenModal([&](QWidget* modal) {
        auto* window = qobject_cast<TDeletedEmployeesForm*>(modal);
        ASSERT_NE(window, nullptr);
        seen = Listed(*window);
        window->close();
    });
    deleted->trigger();
    EXPECT_EQ(seen, QStringList{"Petrović Ana|001|marko|14.03.2024 16:45"});

    // A write: off with the list's commands, as in the picker.
    frame.EnableCommands(false);
    EXPECT_FALSE(deleted->isEnabled());
}

TEST_P(DeletedEmployeesTest, TheListsDeleteAndThePutBackAreRecordedEachAsOneChangeset) {
    // Switched on after SetUp has inserted its rows, so the changelog holds only what this test
    // does. The user name given here is the one expected in the window, in the log and on the
    // history page.
    host::RecordChanges(Conn(), 7, QStringLiteral("marko"));
    OpenEmployee(ana);
    // Works on the data module's current row, which OpenEmployee has just set.
    DeleteEmployee(*dm);
    ASSERT_EQ(Count("SELECT COUNT(*) FROM employee"), 0) << BoxTexts().toStdString();
    // The employee's row and every row that belonged to it, in the transaction of the delete.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM changelog WHERE kind = 'D'"), 7);
    // COUNT(DISTINCT) skips nulls, so an entry without a changeset counts under its own
    // changelogid. A result of 1 therefore means that all seven entries belong together.
    EXPECT_EQ(Count("SELECT COUNT(DISTINCT COALESCE(changeset, changelogid)) FROM changelog WHERE kind = 'D'"), 1);

    // Leaves only the window's own boxes in the texts printed on failure.
    Boxes.clear();
    auto window = Window();
    // When: the server's clock.
    ASSERT_EQ(Listed(*window).size(), 1);
    EXPECT_TRUE(Listed(*window).first().startsWith("Petrović Ana|001|marko|")) << Listed(*window).first().toStdString();
    window->RestoreButton->click();
    EXPECT_EQ(Dump(), stored) << BoxTexts().toStdString();
    EXPECT_EQ(Text("SELECT password FROM employeelogin WHERE employeeid = " + QString::number(ana)), "");
    // Put back as a restore, all in one changeset: the employee and the six rows that belonged to it,
    // the photo only by its size.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM changelog WHERE kind = 'R' AND username = 'marko'"), 7);
    EXPECT_EQ(Count("SELECT COUNT(DISTINCT COALESCE(changeset, changelogid)) FROM changelog WHERE kind = 'R'"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM changelog WHERE kind = 'R' AND employeeid = " + QString::number(ana)), 7);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM changelog WHERE kind = 'R' AND tablename = 'binarydata' AND changes LIKE "
                    "'%\"n_size\":300%' AND changes NOT LIKE '%o_data%'"),
              1);

    // The employee's page tells it.
    OpenEmployee(ana);
    ShowForm();
    auto* page = form->findChild<TEmployeeHistoryView*>("HistoryTS");
    form->PageControl->setCurrentWidget(page);
    QApplication::processEvents();
    const QAbstractItemModel* lines = page->HistoryGrid->model();
    ASSERT_GT(lines->rowCount(), 0);
    EXPECT_TRUE(lines->index(0, 2).data().toString().endsWith(": vraćanje"))
        << lines->index(0, 2).data().toString().toStdString();
    EXPECT_EQ(lines->index(0, 1).data().toString(), "marko");
}

// The photo's bytes the delete kept are the employee's personal data: an
// employee deleted, put back and then anonymised keeps none of them in the history.
TEST_P(DeletedEmployeesTest, AnAnonymisedEmployeesHistoryKeepsNoneOfThePhotoTheDeleteKept) {
    host::RecordChanges(Conn(), 7, QStringLiteral("marko"));
    OpenEmployee(ana);
    DeleteEmployee(*dm);
    // Proves that the delete did store the photo's bytes; without this the zero counts at the end
    // would also hold if they had never been kept.
    ASSERT_EQ(Count("SELECT COUNT(*) FROM changelog WHERE tablename = 'binarydata' AND changes LIKE '%o_data%'"), 1);
    RestoreEmployee(Conn(), ana);
    // Gives the employee an employment that ended before the date passed to AnonymiseEmployee, as
    // in the test of the anonymised row.
    Conn().ExecSQL("UPDATE employee SET workingfromdate = :f, workingtodate = :t, active = 'N' WHERE employeeid = :id",
                   {{"f", QDate(2015, 3, 15)}, {"t", QDate(2023, 6, 30)}, {"id", ana}});
    ASSERT_TRUE(AnonymiseEmployee(Conn(), ana, QDate(2024, 1, 10)).Changed());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM changelog WHERE changes LIKE '%o_data%'"), 0);
    // Looks for the content itself, so bytes kept under another field name would be found too.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM changelog WHERE changes LIKE '%eHh4eHh4%'"), 0) << "the photo's base64";
}

OVINTRA_INSTANTIATE_ENGINES(DeletedEmployeesTest);

}  // namespace
