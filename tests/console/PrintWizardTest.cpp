/*
 * Covers the way from a title and header text to printed pages: parsing the parameters, laying out
 * a grid or a whole document as PDF, and telling the user in a message box what was cut or could
 * not be written. Most tests build the form directly on a local grid, call ExportPdf and read the
 * file back as text or page sizes. One goes the long way, through a main window, the console's
 * active grid and RunModule. Tests that need the PDF's text are skipped where pdftotext is not
 * installed.
 */
#include "ConsoleTestSupport.h"
#include "ModalAnswer.h"

#include "console/MainWindow.h"
#include "console/PrintParams.h"
#include "console/PrintWizard.h"
#include "host/FileDialogs.h"
#include "host/HostTexts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTableView>
#include <QTextDocument>
#include <QTimer>

using namespace ovintra;
using namespace ovintra::console;
using namespace ovintra::console::test;

TEST(PrintParams, ParsesTheTitleTolerantly) {
    struct Case {
        const char* text;
        const char* title;
        const char* header;
    };
    // The header begins at the last "header:" marker, so semicolons and earlier markers stay in
    // the title: "title:a;header:b;header:c" gives the title "a;header:b" and the header "c". The
    // markers are also accepted in capitals, and a text without any marker is taken whole as the
    // title.
    const Case cases[] = {
        {"title:Ana Marić - Prethodni radni staž;header:", "Ana Marić - Prethodni radni staž", ""},
        {"title:Plata; mart;header:", "Plata; mart", ""},
        {"title:a;header:b;header:c", "a;header:b", "c"},
        {"TITLE:Veliko;HEADER:Zaglavlje", "Veliko", "Zaglavlje"},
        {"title:bez zaglavlja", "bez zaglavlja", ""},
        {"Samo tekst", "Samo tekst", ""},
        {"title:;header:", "", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const PrintParams params = ParsePrintParams(QString::fromUtf8(c.text));
        EXPECT_EQ(params.title, QString::fromUtf8(c.title));
        EXPECT_EQ(params.header, QString::fromUtf8(c.header));
    }
}

namespace {

// findExecutable returns an empty string when the program is not on the search path.
bool HavePdfTools() { return !QStandardPaths::findExecutable("pdftotext").isEmpty(); }

}  // namespace

TEST(PrintWizard, WritesTheActiveGridAsShownToPdf) {
    if (!HavePdfTools()) GTEST_SKIP() << "pdftotext is not installed";
    MessageRecorder boxes;
    auto console = NewConsole();
    ASSERT_TRUE(console->Loader().Load(CONSOLE_TEST_STANDIN, console.get()));
    TMainWindow window(*console);
    window.show();
    window.AddLoadedModules();
    QTableView* grid = console->GetActiveGrid();
    ASSERT_NE(grid, nullptr);
    // What the user changed on screen is what is printed: a moved column, a hidden row.
    grid->horizontalHeader()->moveSection(3, 0);
    // Rows count from zero, so this hides "003", Željko. The section moved above is logical column
    // 3, Mesto, which now stands before Šifra on screen.
    grid->setRowHidden(2, true);

    // The name has no extension on purpose: the file is read back as grid.pdf, so the suffix has
    // to be added on the way from the save dialog to the disk.
    const QString pdf = QDir(ScratchDir()).filePath("grid");
    host::TScopedHook<host::TSaveDialogHook> save(host::SetSaveDialogHook,
                                                  [&](const host::TSaveDialogRequest&) { return pdf; });
    // The wizard's window once RunModule has opened it: to PDF, then closed.
    ovintra::test::WhenModal([](QWidget* modal) {
        auto* form = qobject_cast<TPrintWizardForm*>(modal);
        ASSERT_NE(form, nullptr);
        form->findChild<QPushButton*>("PdfButton")->click();
        form->findChild<QPushButton*>("CloseButton")->click();
    });
    // The wizard is modal and holds this call until it is closed, so the callback had to be set up
    // first. When the call returns, the PDF has been written. The semicolon inside the title must
    // not end it.
    console->RunModule(host::HostText(host::CMN_PRINT_WIZ_NAME), "title:Spisak; zaposlenih;header:Probno zaglavlje");
    EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Texts().toStdString();

    const QString text = PdfText(pdf + ".pdf");
    ASSERT_FALSE(text.isEmpty());
    EXPECT_TRUE(text.contains("Spisak; zaposlenih"));
    EXPECT_TRUE(text.contains("Probno zaglavlje"));
    // The order of the headings in the extracted text stands for their order on paper.
    EXPECT_LT(text.indexOf("Mesto"), text.indexOf("Šifra")) << text.toStdString();
    // The module itself hides this column, and its cells all begin with "skriveno-", so neither
    // the heading nor a value may appear.
    EXPECT_FALSE(text.contains("Interni")) << "a hidden column was printed";
    EXPECT_FALSE(text.contains("skriveno"));
    EXPECT_FALSE(text.contains("Željko")) << "a hidden row was printed";
    const QStringList names = {"Đorđe", "Ana", "Milica", "Ćirilo", "Jelena", "Nikola", "Marija"};
    // indexOf gives -1 for a name that is missing, and last starts at -1, so a missing name fails
    // the same comparison as one out of order. A name at position 0 would still pass.
    qsizetype last = -1;
    for (const QString& name : names) {
        const qsizetype at = text.indexOf(name);
        EXPECT_GT(at, last) << name.toStdString() << " missing or out of order\n" << text.toStdString();
        last = at;
    }
    // The window outlives this line, so it is detached from the modules before the console shuts
    // down.
    window.DetachModules();
    console->Shutdown();
}

TEST(PrintWizard, PrintsEveryRowOfALongGridOnSeveralPages) {
    if (!HavePdfTools()) GTEST_SKIP() << "pdftotext is not installed";
    QStandardItemModel model(0, 2);
    model.setHorizontalHeaderLabels({"Broj", "Opis"});
    // The closing # keeps the numbers apart: without it a search for R1 would also be satisfied by
    // R10 or R100, and a lost row could go unnoticed.
    for (int i = 1; i <= 300; ++i)
        model.appendRow(
            {new QStandardItem(QString("R%1#").arg(i)), new QStandardItem("red broj " + QString::number(i))});
    QTableView grid;
    grid.setModel(&model);
    // No console is needed here: the form takes the grid and the already parsed title and header
    // directly.
    TPrintWizardForm form(&grid, {"Dugačka lista", {}});
    const QString pdf = QDir(ScratchDir()).filePath("long.pdf");
    ASSERT_TRUE(form.ExportPdf(pdf));
    EXPECT_GE(PdfPages(pdf), 3);
    const QString text = PdfText(pdf);
    for (int i = 1; i <= 300; ++i) ASSERT_TRUE(text.contains(QString("R%1#").arg(i))) << i;
    EXPECT_EQ(text.count("Dugačka lista"), 1) << "the title belongs to the first page";
    // The cells read "red broj" and a number, so "Opis" can only come from a heading, and its
    // count is the number of times the headings were printed.
    EXPECT_GE(text.count("Opis"), 3) << "every page repeats the column headings";
}

TEST(PrintWizard, AGridTooWideForPortraitIsPrintedLandscape) {
    if (!HavePdfTools()) GTEST_SKIP() << "pdftotext is not installed";
    struct Case {
        int columns;
        bool landscape;
    };
    MessageRecorder boxes;  // fourteen long captions may still be cut, which is said in a box
    for (const Case c : {Case{3, false}, Case{14, true}}) {
        // The cells stay empty, so it is the captions that make the table wide: three of them
        // still fit upright paper, fourteen do not.
        QStandardItemModel model(5, c.columns);
        for (int col = 0; col < c.columns; ++col)
            model.setHeaderData(col, Qt::Horizontal, QString("Kolona sa dugim nazivom %1").arg(col));
        QTableView grid;
        grid.setModel(&model);
        TPrintWizardForm form(&grid, {"Široka tabela", {}});
        const QString pdf = QDir(ScratchDir()).filePath(QString("wide-%1.pdf").arg(c.columns));
        ASSERT_TRUE(form.ExportPdf(pdf));
        // Both cases use one comparison: a page wider than high is landscape, so three columns
        // expect false and fourteen expect true.
        EXPECT_EQ(PdfPageWidth(pdf) > PdfPageHeight(pdf), c.landscape) << c.columns << " columns";
    }
}

// The list's fourteen columns with the longest values the demo data holds: on A4
// landscape every identity number, phone and account is printed whole.
TEST(PrintWizard, TheListWithItsLongestValuesPrintsEveryValueWhole) {
    if (!HavePdfTools()) GTEST_SKIP() << "pdftotext is not installed";
    const QStringList titles = {"Prezime",
                                "Ime",
                                "Šifra",
                                "JMBG",
                                "Radno stanje",
                                "Adresa",
                                "Mesto",
                                "Telefon",
                                "Račun",
                                "Vrsta ugovora",
                                "Zanimanje",
                                "Organizaciona jedinica",
                                "Organizaciona podjedinica",
                                "Godine staža"};
    const QStringList longest = {"Milovanović",
                                 "Aleksandra",
                                 "0001",
                                 "0101961723338",
                                 "Porodiljsko odsustvo",
                                 "Bulevar oslobođenja 121",
                                 "Smederevska Palanka",
                                 "062/838-5718",
                                 "185-0000098278819-08",
                                 "Neodređeno",
                                 "Referent za ljudske resurse",
                                 "Ljudski resursi",
                                 "Kabinet direktora",
                                 "38"};
    QStandardItemModel model(0, int(titles.size()));
    model.setHorizontalHeaderLabels(titles);
    for (int r = 0; r < 30; ++r) {
        QList<QStandardItem*> row;
        for (const QString& value : longest) row << new QStandardItem(value);
        // Column 3 gets its own thirteen-digit number in each row, from 2802963714250 to
        // 2802963714279, so that every row can be looked for separately. The other columns repeat
        // the same value thirty times and are checked by counting.
        row[3]->setText(QString::number(2802963714250LL + r));
        model.appendRow(row);
    }
    QTableView grid;
    grid.setModel(&model);
    MessageRecorder boxes;
    TPrintWizardForm form(&grid, {"Spisak zaposlenih", {}});
    const QString pdf = QDir(ScratchDir()).filePath("longest.pdf");
    ASSERT_TRUE(form.ExportPdf(pdf));
    // A cut text is announced in a box, so an empty recorder means that the wizard reported no
    // loss. The search for the ellipsis below checks the same on the paper itself.
    EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Texts().toStdString();
    EXPECT_GT(PdfPageWidth(pdf), PdfPageHeight(pdf));
    const QString text = PdfText(pdf);
    EXPECT_FALSE(text.contains(u'…')) << text.toStdString();
    for (int r = 0; r < 30; ++r) EXPECT_TRUE(text.contains(QString::number(2802963714250LL + r))) << r;
    EXPECT_EQ(text.count("185-0000098278819-08"), 30) << text.toStdString();
    EXPECT_EQ(text.count("062/838-5718"), 30);
}

// Wider than landscape paper even on two lines in the smallest type: the texts are
// cut, and the user is told which columns lost text.
TEST(PrintWizard, ColumnsThatCannotFitAreNamedWhenCut) {
    if (!HavePdfTools()) GTEST_SKIP() << "pdftotext is not installed";
    QStandardItemModel model(3, 24);
    for (int col = 0; col < 24; ++col) {
        model.setHeaderData(col, Qt::Horizontal, QString("K%1").arg(col));
        // Each value is a single word without a space, so wrapping between words cannot make the
        // column narrower.
        for (int row = 0; row < 3; ++row) model.setData(model.index(row, col), QString("Nedeljivavrednost%1").arg(col));
    }
    QTableView grid;
    grid.setModel(&model);
    MessageRecorder boxes;
    TPrintWizardForm form(&grid, {"Preširoka", {}});
    const QString pdf = QDir(ScratchDir()).filePath("cut.pdf");
    // Cutting is not a failure: the file is written and the call returns true, with the loss told
    // in an information box.
    ASSERT_TRUE(form.ExportPdf(pdf));
    // One box covers all the cut columns, listing their headings separated by commas, rather than
    // one box for each column.
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes().front().type, host::TMsgDlgType::Information);
    EXPECT_TRUE(boxes.Texts().contains("K0, K1")) << boxes.Texts().toStdString();
    EXPECT_GT(PdfPageWidth(pdf), PdfPageHeight(pdf));
}

TEST(PrintWizard, TheSummaryCountsInSerbian) {
    struct Case {
        int rows, columns;
        const char* text;
    };
    // The noun follows the last digit, except for the teens: 22 takes "reda" like 2, but 12 takes
    // "redova" like 5. For columns the form for one and the form for many are both "kolona", so 21
    // and 11 read alike while 3 gives "kolone".
    for (const Case c : {Case{1, 1, "Tabela: 1 red, 1 kolona."}, Case{2, 3, "Tabela: 2 reda, 3 kolone."},
                         Case{5, 11, "Tabela: 5 redova, 11 kolona."}, Case{22, 21, "Tabela: 22 reda, 21 kolona."},
                         Case{12, 14, "Tabela: 12 redova, 14 kolona."}}) {
        QStandardItemModel model(c.rows, c.columns);
        QTableView grid;
        grid.setModel(&model);
        TPrintWizardForm form(&grid, {"x", {}});
        EXPECT_EQ(form.findChild<QLabel*>("SummaryLabel")->text(), QString::fromUtf8(c.text));
    }
}

TEST(PrintWizard, AnUnwritablePdfIsReportedNotClaimed) {
    MessageRecorder boxes;
    QStandardItemModel model(1, 1);
    QTableView grid;
    grid.setModel(&model);
    TPrintWizardForm form(&grid, {"x", {}});
    // The folder does not exist, so the file cannot be created. The call must return false and
    // show exactly one error box.
    EXPECT_FALSE(form.ExportPdf(QDir(ScratchDir()).filePath("no-such-folder/x.pdf")));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes().front().type, host::TMsgDlgType::Error);
}

TEST(PrintWizard, PrintsAWholeDocumentAModuleHandsIt) {
    if (!HavePdfTools()) GTEST_SKIP() << "pdftotext is not installed";
    MessageRecorder boxes;
    // No module library is loaded in this test, so what answers IDocumentPrint comes with the
    // console itself.
    auto console = NewConsole();
    // Modules find it as a host module, as they find the security module.
    EXPECT_TRUE(console->FindModuleAs<host::IDocumentPrint>());

    QTextDocument document;
    QString html = "<h1>Karton zaposlenog</h1>";
    // The 150 paragraphs are enough to run over several pages, and the letters outside ASCII show
    // whether the text survives the way into the PDF.
    for (int i = 1; i <= 150; ++i) html += QString("<p>Red %1: Đurđa Šćekić</p>").arg(i);
    document.setHtml(html);
    TPrintWizardForm form(document, ParsePrintParams("title:Ana Marić - Karton zaposlenog;header:"));
    EXPECT_EQ(form.findChild<QLineEdit*>("TitleEdit")->text(), "Ana Marić - Karton zaposlenog");
    // A document has its own headings: no header line to fill in.
    EXPECT_TRUE(form.findChild<QLineEdit*>("HeaderEdit")->isHidden());
    // Read before the export, so the number is the form's own reckoning and not one taken from the
    // finished file.
    const QString summary = form.findChild<QLabel*>("SummaryLabel")->text();
    const QString pdf = QDir(ScratchDir()).filePath("document.pdf");
    ASSERT_TRUE(form.ExportPdf(pdf));
    EXPECT_TRUE(boxes.Boxes().empty());
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains("Karton zaposlenog"));
    EXPECT_TRUE(text.contains("Red 150: Đurđa Šćekić"));
    // The summary counts the pages that came out.
    const int pages = PdfPages(pdf);
    EXPECT_GE(pages, 3);
    // Only the stem "stran" is compared, so the check holds whichever ending the page count calls
    // for.
    EXPECT_TRUE(summary.startsWith(QString("Dokument: %1 stran").arg(pages))) << summary.toStdString();

    // The same form is used again after a successful export. No box had been shown until now, so
    // the single one found below belongs to this call.
    EXPECT_FALSE(form.ExportPdf(QDir(ScratchDir()).filePath("no-such-folder/x.pdf")));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes().front().type, host::TMsgDlgType::Error);
    console->Shutdown();
}

TEST(PrintWizard, WithoutAnActiveGridItWarnsAndOpensNothing) {
    MessageRecorder boxes;
    auto console = NewConsole();
    // No answer to a modal window is arranged here. An opened wizard would hold this call, so
    // coming back with one warning shows that none was opened.
    console->RunModule(host::HostText(host::CMN_PRINT_WIZ_NAME), "title:x;header:");
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes().front().type, host::TMsgDlgType::Warning);

    // A grid that is gone is no longer the active grid.
    auto* grid = new QTableView;
    console->SetActiveGrid(grid);
    // Nobody calls SetActiveGrid(nullptr) here, so the console has to notice the deletion by
    // itself instead of keeping a dangling pointer.
    delete grid;
    EXPECT_EQ(console->GetActiveGrid(), nullptr);
    console->Shutdown();
}
