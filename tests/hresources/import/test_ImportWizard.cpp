// "Uvoz iz CSV" through its real window: the file, its first rows and columns,
// the dry run's problems in a grid, the import, a stop that stores nothing, and
// the command in the list's pop-up menu.

#include "ViewsFixture.h"
#include "host/FileDialogs.h"
#include "host/Hooks.h"
#include "hresources/data/HResourcesDMUnit.h"
#include "hresources/import/ImportWizard.h"
#include "hresources/views/HResourcesViewerUnit.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>

using namespace ovintra;
using namespace ovintra::hresources;
using ::testing::HasSubstr;

namespace {

// The tests press the wizard's own buttons and read its labels and grids, then count the employees
// to see whether anything was really stored. CheckFile takes a wizard to the dry run's result,
// where most of them begin.
class ImportWizardTest : public viewtest::ViewsTest {
protected:
    // The name is the same each time, so a second call in one test would replace the first file.
    // The file is closed when the function returns, which makes sure the text is on disk before
    // the wizard reads it.
    QString File(const QString& text) {
        const QString path = dir.filePath(QStringLiteral("zaposleni.csv"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        return path;
    }
    // The wizard on the dry run's page for the file.
    void CheckFile(TImportWizard& wizard, const QString& text) {
        // The path has to be set first, because Next is off without a file. An ASSERT that fails
        // here leaves only this helper, not the test that called it.
        wizard.FileEdit->setText(File(text));
        wizard.NextButton->click();
        ASSERT_EQ(wizard.Pages->currentIndex(), TImportWizard::PreviewPage);
        wizard.NextButton->click();
        ASSERT_EQ(wizard.Pages->currentIndex(), TImportWizard::CheckPage);
    }
    int Employees() { return Count("SELECT COUNT(*) FROM employee"); }
    static QString Cell(const QTableWidget* grid, int row, int column) {
        // The grid gives a null for a cell that was never filled or lies outside it. Returning an
        // empty text makes the comparison fail without ending the whole program.
        const QTableWidgetItem* item = grid->item(row, column);
        return item ? item->text() : QString();
    }
    // Deleted with the fixture, along with the files written into it.
    QTemporaryDir dir;
};

// Both rows are good; only the fifth column, Napomena, is unknown to the import. The tests rely on
// its place as the last column and on Perić being the second row.
const QString kGood = QStringLiteral(
    "Prezime;Ime;JMBG;Šifra opš.;Napomena\r\n"
    "Jović;Ana;0101990710011;101;prva\r\n"
    "Perić;Marko;0202990710022;101;\r\n");

// Goes forward, back and forward again: the first dry run is refused for the unknown column, the
// second passes once that column is left out, and only then can the import be pressed.
TEST_P(ImportWizardTest, FromTheFileThroughTheDryRunToTheImport) {
    TImportWizard wizard;
    wizard.show();
    EXPECT_FALSE(wizard.NextButton->isEnabled());
    CheckFile(wizard, kGood);
    // The unknown column refuses the file until it is left out.
    ASSERT_EQ(wizard.ProblemsGrid->rowCount(), 1);
    // The unknown column is reported once, for the header's row 1, and not again for each
    // employee.
    EXPECT_EQ(Cell(wizard.ProblemsGrid, 0, 0), "1");
    EXPECT_EQ(Cell(wizard.ProblemsGrid, 0, 1), "Napomena");
    EXPECT_THAT(Cell(wizard.ProblemsGrid, 0, 3).toStdString(), HasSubstr("Nepoznata kolona"));
    EXPECT_FALSE(wizard.ImportButton->isEnabled());
    EXPECT_EQ(Employees(), 0);

    wizard.BackButton->click();
    ASSERT_EQ(wizard.Pages->currentIndex(), TImportWizard::PreviewPage);
    EXPECT_THAT(wizard.FileInfoLabel->text().toStdString(), HasSubstr("UTF-8"));
    // The preview counts employees only, so the header is not among its rows and index 1 is the
    // second employee. The columns grid has one row for each of the file's five columns.
    ASSERT_EQ(wizard.PreviewGrid->rowCount(), 2);
    EXPECT_EQ(Cell(wizard.PreviewGrid, 1, 0), "Perić");
    ASSERT_EQ(wizard.ColumnsGrid->rowCount(), 5);
    EXPECT_THAT(Cell(wizard.ColumnsGrid, 0, 1).toStdString(), HasSubstr("Prezime"));
    // The number in the name counts columns from 0: Prezime is 0, so Napomena is 4.
    auto* leaveOut = wizard.findChild<QCheckBox*>(QStringLiteral("LeaveOut4"));
    ASSERT_NE(leaveOut, nullptr);
    leaveOut->setChecked(true);
    // Next runs the dry run again with the new choice, and the old problem must be gone from the
    // grid. Nothing is stored yet.
    wizard.NextButton->click();
    EXPECT_EQ(wizard.ProblemsGrid->rowCount(), 0);
    EXPECT_THAT(wizard.SummaryLabel->text().toStdString(), HasSubstr("novih: 2"));
    ASSERT_TRUE(wizard.ImportButton->isEnabled());
    EXPECT_EQ(Employees(), 0);

    // The click returns only when the import is over, so the result can be checked straight away.
    wizard.ImportButton->click();
    EXPECT_TRUE(wizard.Imported());
    EXPECT_EQ(Employees(), 2);
    EXPECT_THAT(wizard.SummaryLabel->text().toStdString(), HasSubstr("Svi redovi su upisani"));
    // Import and Back are both off once the file is stored, so this window cannot send it a second
    // time.
    EXPECT_FALSE(wizard.ImportButton->isEnabled());
    EXPECT_FALSE(wizard.BackButton->isEnabled());
}

// The file has one problem in row 2 and two in row 3. The grid lists them in that order, with the
// bad date before the empty Prezime.
TEST_P(ImportWizardTest, ProblemsAreShownInTheGridAndSaved) {
    Employee("Stari", "Sava", "001");
    TImportWizard wizard;
    wizard.show();
    CheckFile(wizard, QStringLiteral("Prezime;Ime;JMBG;Šifra opš.;Datum rođenja\r\n"
                                     "Jović;Ana;P001;101;01.02.1990\r\n"
                                     ";Iva;0303990710033;101;32.01.1990\r\n"));
    ASSERT_EQ(wizard.ProblemsGrid->rowCount(), 3);
    EXPECT_EQ(Cell(wizard.ProblemsGrid, 0, 0), "2");
    EXPECT_THAT(Cell(wizard.ProblemsGrid, 0, 3).toStdString(), HasSubstr("Stari Sava (001)"));
    EXPECT_EQ(Cell(wizard.ProblemsGrid, 1, 1), "Datum rođenja");
    EXPECT_EQ(Cell(wizard.ProblemsGrid, 1, 2), "32.01.1990");
    EXPECT_EQ(Cell(wizard.ProblemsGrid, 2, 1), "Prezime");
    EXPECT_FALSE(wizard.ImportButton->isEnabled());

    const QString saved = dir.filePath(QStringLiteral("greske.csv"));
    // The hook answers in place of the save dialog, which would otherwise wait for a user. It has
    // to be set before the button is clicked, and it is taken off again at the end of the test.
    host::TScopedHook<host::TSaveDialogHook> dialog(host::SetSaveDialogHook,
                                                    [&](const host::TSaveDialogRequest&) { return saved; });
    ASSERT_TRUE(wizard.SaveProblemsButton->isEnabled());
    wizard.SaveProblemsButton->click();
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // The heading and the start of the first problem are matched as one text, which also checks
    // the separator, the line ending and that nothing stands between them.
    EXPECT_THAT(text.toStdString(), HasSubstr("Red;Kolona;Vrednost;Greška\r\n2;JMBG;P001;"));
    EXPECT_EQ(Employees(), 1);
}

// The window must stay open after a stop, say that the import was stopped, and turn its button
// from Prekini back into Zatvori.
TEST_P(ImportWizardTest, StoppedImportStoresNothing) {
    TImportWizard wizard;
    wizard.show();
    CheckFile(wizard, QStringLiteral("Prezime;Ime;JMBG;Šifra opš.\r\nJović;Ana;0101990710011;101\r\n"));
    ASSERT_TRUE(wizard.ImportButton->isEnabled());
    // Pressed while the run reports its progress.
    QTimer::singleShot(0, &wizard, [&] {
        EXPECT_EQ(wizard.CancelButton->text(), "Prekini");
        wizard.CancelButton->click();
    });
    // The timer set above can fire only when events are handled, and this click does not return
    // before the import ends. The stop is therefore pressed only if the wizard handles events
    // during the run.
    wizard.ImportButton->click();
    EXPECT_FALSE(wizard.Imported());
    EXPECT_TRUE(wizard.isVisible());
    EXPECT_EQ(Employees(), 0);
    EXPECT_THAT(wizard.SummaryLabel->text().toStdString(), HasSubstr("prekinut"));
    EXPECT_EQ(wizard.CancelButton->text(), "Zatvori");
}

// Once it commits the import cannot be stopped: the window says it is saving and
// its stop is off; Escape then is not heard and the file is stored.
TEST_P(ImportWizardTest, WhileSavingTheStopIsOffAndTheWindowSaysSo) {
    TImportWizard wizard;
    wizard.show();
    CheckFile(wizard, QStringLiteral("Prezime;Ime;JMBG;Šifra opš.\r\nJović;Ana;0101990710011;101\r\n"));
    ASSERT_TRUE(wizard.ImportButton->isEnabled());
    // Shows that the saving text was really seen; without it the checks inside the timer could be
    // passed over unnoticed.
    bool saving = false;
    QTimer watch;
    // With an interval of 0 the timer fires whenever the wizard handles events during the import.
    // It ignores the earlier stages and acts only while the label starts with "Snimanje".
    QObject::connect(&watch, &QTimer::timeout, &wizard, [&] {
        if (!wizard.SummaryLabel->text().startsWith(QStringLiteral("Snimanje"))) return;
        saving = true;
        EXPECT_FALSE(wizard.CancelButton->isEnabled());
        EXPECT_THAT(wizard.SummaryLabel->text().toStdString(), HasSubstr("ne može prekinuti"));
        // Escape is sent while the stop is off, and the window must neither close nor give up the
        // import.
        QTest::keyClick(&wizard, Qt::Key_Escape);
    });
    // Started just before the click and stopped right after it, so that it watches this import
    // only.
    watch.start(0);
    wizard.ImportButton->click();
    watch.stop();
    EXPECT_TRUE(saving);
    EXPECT_TRUE(wizard.Imported());
    EXPECT_EQ(Employees(), 1);
    EXPECT_TRUE(wizard.isVisible());
    // The button that was off during saving is usable again, now as the one that closes the
    // window.
    EXPECT_TRUE(wizard.CancelButton->isEnabled());
    EXPECT_EQ(wizard.CancelButton->text(), "Zatvori");
}

// With the commands switched off the import is disabled as well, since it changes data, while the
// export, which only reads, stays available.
TEST_P(ImportWizardTest, TheListsPopupOffersItAsACommand) {
    THResourcesViewerForm viewer;
    ASSERT_NE(viewer.ImportCSV, nullptr);
    EXPECT_EQ(viewer.ImportCSV->text(), "Uvoz iz CSV...");
    EXPECT_TRUE(viewer.PopupMenu->actions().contains(viewer.ImportCSV));
    viewer.EnableCommands(false);
    EXPECT_FALSE(viewer.ImportCSV->isEnabled());
    EXPECT_TRUE(viewer.ExportCSV->isEnabled());
}

// The wizard's tests run on SQLite alone.
OVINTRA_INSTANTIATE_SQLITE(ImportWizardTest);

}  // namespace
