/*
 * Drives a CSV import of employees through three stacked pages: choose the file, look over its
 * rows and columns, check and import. Next on the first page reads the file into FImport, and Next
 * on the second page starts a dry run. The import button then does the real run on the same
 * FImport. RunImport executes on the GUI thread, and its progress callback processes events so
 * that a stop request can set a flag the callback returns. Every handler changes the shared state
 * (FRunning, FSaving, FImported, FSummary) first and then lets UpdateButtons derive from it which
 * buttons are usable.
 */
#include "hresources/import/ImportWizard.h"

#include "host/ErrorDisplay.h"
#include "host/FileDialogs.h"
#include "hresources/data/HResourcesDMUnit.h"
#include "hresources/import/EmployeeImport.h"
#include "hresources/views/HResourcesNavigatorUnit.h"
#include "platform/db/DatabaseError.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ovintra::hresources {

namespace {

// Upper limit for the preview: a file of 3 rows shows 3, a file of 250 shows 10.
constexpr int kPreviewRows = 10;

// The number of titles fixes the number of columns. The preview grid passes none and gets its
// columns in ShowPreview, once the file's header is known.
QTableWidget* Grid(const char* name, const QStringList& titles, QWidget* parent) {
    auto* grid = new QTableWidget(0, static_cast<int>(titles.size()), parent);
    grid->setObjectName(QLatin1String(name));
    grid->setHorizontalHeaderLabels(titles);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

// The tooltip repeats the text so that a value wider than its column can still be read. The table
// that receives the item through setItem owns it.
QTableWidgetItem* Item(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setToolTip(text);
    return item;
}

QLabel* Caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

}  // namespace

TImportWizard::TImportWizard(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ImportWizard"));
    setWindowTitle(QStringLiteral("Uvoz iz CSV"));
    resize(820, 520);
    auto* layout = new QVBoxLayout(this);
    // Pages must be added in the order of TPage, because the code compares and sets currentIndex
    // with those values: FilePage is 0, PreviewPage 1 and CheckPage 2.
    Pages = new QStackedWidget(this);
    Pages->setObjectName(QStringLiteral("Pages"));
    layout->addWidget(Pages);

    // 1. The file.
    auto* filePage = new QWidget(Pages);
    auto* fileLayout = new QVBoxLayout(filePage);
    fileLayout->addWidget(Caption(
        QStringLiteral("Izaberite CSV datoteku sa zaposlenima (UTF-8 ili windows-1250, vrednosti odvojene sa ';' "
                       "ili ','). Prvi red su nazivi kolona liste ili imena kolona. Red sa kodom postojećeg "
                       "zaposlenog menja njegove podatke; ostali redovi su novi zaposleni."),
        filePage));
    auto* fileRow = new QHBoxLayout;
    FileEdit = new QLineEdit(filePage);
    FileEdit->setObjectName(QStringLiteral("FileEdit"));
    BrowseButton = new QPushButton(QStringLiteral("Izaberi..."), filePage);
    BrowseButton->setObjectName(QStringLiteral("BrowseButton"));
    fileRow->addWidget(FileEdit);
    fileRow->addWidget(BrowseButton);
    fileLayout->addLayout(fileRow);
    fileLayout->addStretch();
    Pages->addWidget(filePage);

    // 2. The first rows and the columns.
    auto* previewPage = new QWidget(Pages);
    auto* previewLayout = new QVBoxLayout(previewPage);
    FileInfoLabel = Caption(QString(), previewPage);
    FileInfoLabel->setObjectName(QStringLiteral("FileInfoLabel"));
    previewLayout->addWidget(FileInfoLabel);
    PreviewGrid = Grid("PreviewGrid", {}, previewPage);
    previewLayout->addWidget(PreviewGrid, 3);
    previewLayout->addWidget(Caption(QStringLiteral("Kolone datoteke:"), previewPage));
    ColumnsGrid = Grid("ColumnsGrid", {QStringLiteral("Kolona u datoteci"), QStringLiteral("Uvoz")}, previewPage);
    ColumnsGrid->setColumnWidth(0, 220);
    previewLayout->addWidget(ColumnsGrid, 2);
    Pages->addWidget(previewPage);

    // 3. The dry run's and the import's outcome.
    auto* checkPage = new QWidget(Pages);
    auto* checkLayout = new QVBoxLayout(checkPage);
    SummaryLabel = Caption(QString(), checkPage);
    SummaryLabel->setObjectName(QStringLiteral("SummaryLabel"));
    checkLayout->addWidget(SummaryLabel);
    ProblemsGrid =
        Grid("ProblemsGrid",
             {QStringLiteral("Red"), QStringLiteral("Kolona"), QStringLiteral("Vrednost"), QStringLiteral("Greška")},
             checkPage);
    ProblemsGrid->setColumnWidth(0, 50);
    ProblemsGrid->setColumnWidth(1, 150);
    ProblemsGrid->setColumnWidth(2, 160);
    checkLayout->addWidget(ProblemsGrid);
    SaveProblemsButton = new QPushButton(QStringLiteral("Sačuvaj greške..."), checkPage);
    SaveProblemsButton->setObjectName(QStringLiteral("SaveProblemsButton"));
    auto* saveRow = new QHBoxLayout;
    saveRow->addWidget(SaveProblemsButton);
    saveRow->addStretch();
    checkLayout->addLayout(saveRow);
    Pages->addWidget(checkPage);

    // Belongs to the dialog and not to a page, so it sits between the pages and the buttons;
    // RunImport shows it only while a run lasts.
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setVisible(false);
    layout->addWidget(ProgressBar);

    auto* buttons = new QHBoxLayout;
    BackButton = new QPushButton(QStringLiteral("< Nazad"), this);
    BackButton->setObjectName(QStringLiteral("BackButton"));
    NextButton = new QPushButton(QStringLiteral("Dalje >"), this);
    NextButton->setObjectName(QStringLiteral("NextButton"));
    ImportButton = new QPushButton(QStringLiteral("Uvezi"), this);
    ImportButton->setObjectName(QStringLiteral("ImportButton"));
    CancelButton = new QPushButton(QStringLiteral("Zatvori"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    buttons->addStretch();
    for (QPushButton* button : {BackButton, NextButton, ImportButton, CancelButton}) {
        // Push buttons in a dialog are auto-default unless told otherwise; this keeps Enter in the
        // path field from pressing one of these four.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);

    // ReadFile, RunImport and SaveProblemsButtonClick can throw, and Qt does not support
    // exceptions leaving a slot, so the click handlers are connected through GuardedConnect and
    // not plain connect.
    host::GuardedConnect(BrowseButton, &QPushButton::clicked, this, [this] { BrowseButtonClick(); });
    host::GuardedConnect(BackButton, &QPushButton::clicked, this, [this] { BackButtonClick(); });
    host::GuardedConnect(NextButton, &QPushButton::clicked, this, [this] { NextButtonClick(); });
    host::GuardedConnect(ImportButton, &QPushButton::clicked, this, [this] { ImportButtonClick(); });
    host::GuardedConnect(CancelButton, &QPushButton::clicked, this, [this] { CancelButtonClick(); });
    host::GuardedConnect(SaveProblemsButton, &QPushButton::clicked, this, [this] { SaveProblemsButtonClick(); });
    // Covers typing as well as the setText in BrowseButtonClick, so Next follows the path field
    // whichever way it is filled.
    connect(FileEdit, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
    UpdateButtons();
}

// Defined here because the header only forward-declares TEmployeeImport and TImportSummary, and
// unique_ptr needs the complete types to delete them.
TImportWizard::~TImportWizard() = default;

// Derives the state of the buttons from the current page and the flags, so it has to be called
// after any change to them. While FRunning is set it leaves only the cancel button usable, which
// keeps a second run from starting when Progress processes events.
void TImportWizard::UpdateButtons() {
    const int page = Pages->currentIndex();
    // A real import needs a dry run's summary with rows and without problems. The summary of a
    // real run does not qualify, so after one that stored nothing the user has to go back and
    // repeat the dry run.
    const bool clean = FSummary && FSummary->dryRun && FSummary->problems.empty() && FSummary->rows > 0;
    // Going back ends once an import is stored, so the same file cannot be taken through the pages
    // again in this wizard.
    BackButton->setEnabled(!FRunning && page > FilePage && !FImported);
    NextButton->setEnabled(!FRunning && page < CheckPage && !FileEdit->text().trimmed().isEmpty());
    NextButton->setText(page == PreviewPage ? QStringLiteral("Probni uvoz >") : QStringLiteral("Dalje >"));
    ImportButton->setEnabled(!FRunning && page == CheckPage && clean && !FImported);
    SaveProblemsButton->setEnabled(!FRunning && FSummary && !FSummary->problems.empty());
    BrowseButton->setEnabled(!FRunning);
    CancelButton->setText(FRunning ? QStringLiteral("Prekini") : QStringLiteral("Zatvori"));
    CancelButton->setEnabled(!FSaving);
}

void TImportWizard::BrowseButtonClick() {
    const QString file = host::ExecuteOpenDialog(
        {this, QStringLiteral("Uvoz iz CSV"), QStringLiteral("CSV datoteka (*.csv);;Sve datoteke (*)"), QString()});
    if (!file.isEmpty()) FileEdit->setText(file);
}

// Dropping the summary invalidates the check: the import button stays off until a new dry run has
// filled FSummary. FImport is kept, and only ReadFile replaces it.
void TImportWizard::BackButtonClick() {
    if (Pages->currentIndex() > FilePage) Pages->setCurrentIndex(Pages->currentIndex() - 1);
    FSummary.reset();
    UpdateButtons();
}

// On the first page ReadFile runs before the page changes, so when it throws the user stays at the
// path field. On the second page each grid row stands for the file column of the same index. Only
// unknown columns have a check box there; for other rows the cast gives null and the row is
// skipped.
void TImportWizard::NextButtonClick() {
    if (Pages->currentIndex() == FilePage) {
        ReadFile();
        ShowPreview();
        Pages->setCurrentIndex(PreviewPage);
        UpdateButtons();
        return;
    }
    // The columns the user chose to leave out.
    for (int row = 0; row < ColumnsGrid->rowCount(); ++row)
        if (auto* box = qobject_cast<QCheckBox*>(ColumnsGrid->cellWidget(row, 1)); box && box->isChecked())
            FImport->IgnoreColumn(row);
    // The page changes before the run because the progress text and the problems grid are on it.
    Pages->setCurrentIndex(CheckPage);
    RunImport(/*dryRun=*/true);
}

void TImportWizard::ImportButtonClick() { RunImport(/*dryRun=*/false); }

// During a run this only leaves a request, which Progress hands to the import as false at its next
// call. Otherwise it closes the dialog, with Accepted only if an import was stored.
void TImportWizard::CancelButtonClick() {
    if (FRunning) {
        FCancelRequested = true;
        return;
    }
    done(FImported ? QDialog::Accepted : QDialog::Rejected);
}

// Escape and the window's close button stop a run instead of leaving it behind.
void TImportWizard::reject() {
    // The dialog must outlive the run, since the progress callback uses this object; closing is
    // therefore turned into a stop request, and the user closes again after the run ends.
    if (FRunning) {
        FCancelRequested = true;
        return;
    }
    QDialog::reject();
}

void TImportWizard::SaveProblemsButtonClick() {
    if (!FSummary) return;
    const QFileInfo input(FileEdit->text().trimmed());
    // Suggests a name derived from the input: for "zaposleni.csv" it is "zaposleni-greske.csv".
    // completeBaseName drops only the last suffix, so "a.b.csv" gives "a.b-greske.csv".
    QString fileName =
        host::ExecuteSaveDialog({this, QStringLiteral("Sačuvaj greške"), QStringLiteral("CSV datoteka (*.csv)"),
                                 input.completeBaseName() + QStringLiteral("-greske.csv")});
    if (fileName.isEmpty()) return;
    // QSaveFile writes to a temporary file and replaces the target only in commit, so a failed or
    // short write leaves an existing file as it was.
    QSaveFile file(fileName);
    const QByteArray bytes = ImportProblemsCsv(FSummary->problems);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw OvintraError(QStringLiteral("Datoteka '%1' nije upisana: %2").arg(fileName, file.errorString()));
}

// FImport is replaced only after the file has opened and the connection has passed its check; a
// failure before that leaves the earlier import in place.
void TImportWizard::ReadFile() {
    const QString path = FileEdit->text().trimmed();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw OvintraError(QStringLiteral("Datoteka '%1' se ne može čitati: %2").arg(path, file.errorString()));
    db::TZConnection* connection = DM().ZConnection();
    db::RequireConnection(connection);
    // The new object starts with its own column matches, so columns left out for an earlier
    // reading do not carry over. The old summary described the old object and goes with it.
    FImport = std::make_unique<TEmployeeImport>(*connection, file.readAll());
    FSummary.reset();
}

void TImportWizard::ShowPreview() {
    const host::TCsvTable& table = FImport->Table();
    // An empty encoding name is taken as the sign of an empty file.
    FileInfoLabel->setText(table.encoding.isEmpty()
                               ? QStringLiteral("Datoteka je prazna.")
                               : QStringLiteral("Kodiranje: %1; razdvajač: '%2'; redova: %3. Prvi redovi:")
                                     .arg(table.encoding, QString(table.separator))
                                     .arg(table.rows.size()));
    // clear removes the items and titles of a file shown earlier but keeps the grid's dimensions.
    // The column count is set before the labels, because labels apply only to columns that exist.
    PreviewGrid->clear();
    PreviewGrid->setColumnCount(static_cast<int>(table.header.size()));
    PreviewGrid->setHorizontalHeaderLabels(table.header);
    const int rows = std::min<int>(kPreviewRows, static_cast<int>(table.rows.size()));
    PreviewGrid->setRowCount(rows);
    for (int r = 0; r < rows; ++r) {
        const QStringList& cells = table.rows[static_cast<std::size_t>(r)].cells;
        // Rows may be longer or shorter than the header: with 5 titles, a row of 7 cells shows its
        // first 5 and a row of 3 leaves two blank. A line break inside a value becomes one space,
        // as CR is removed and LF replaced.
        for (int c = 0; c < cells.size() && c < table.header.size(); ++c)
            PreviewGrid->setItem(r, c, Item(QString(cells.at(c)).replace(u'\n', u' ').remove(u'\r')));
    }

    const std::vector<TImportColumn>& columns = FImport->Columns();
    ColumnsGrid->setRowCount(static_cast<int>(columns.size()));
    for (const TImportColumn& column : columns) {
        // The grid row is the column's index in the file; NextButtonClick passes that row number
        // to IgnoreColumn, so this grid must not be sorted or filtered.
        ColumnsGrid->setItem(column.index, 0, Item(column.title));
        if (column.kind == TImportColumnKind::Unknown) {
            // Made without a parent, because setCellWidget hands the box to the table.
            auto* leaveOut = new QCheckBox(QStringLiteral("izostavi (") + ImportColumnNote(column, columns) + u')');
            leaveOut->setObjectName(QStringLiteral("LeaveOut%1").arg(column.index));
            ColumnsGrid->setCellWidget(column.index, 1, leaveOut);
        } else {
            ColumnsGrid->setItem(column.index, 1, Item(ImportColumnNote(column, columns)));
        }
    }
}

// Called by the import from inside Run. The answer is false once a stop was requested, but in the
// Saving stage it no longer has an effect.
bool TImportWizard::Progress(TImportStage stage, int done, int total) {
    if (stage == TImportStage::Saving) {
        if (!FSaving) {
            // The commit cannot be stopped: the button says so by being off, the text in words.
            FSaving = true;
            UpdateButtons();
            SummaryLabel->setText(QStringLiteral("Snimanje... Uvoz se više ne može prekinuti."));
            ProgressBar->setRange(0, 0);  // busy: how long the database takes is not known
        }
    } else {
        const QString text = stage == TImportStage::Recording ? QStringLiteral("Upisivanje u istoriju izmena...")
                             : FDryRun                        ? QStringLiteral("Probni uvoz u toku...")
                                                              : QStringLiteral("Uvoz u toku...");
        if (SummaryLabel->text() != text) SummaryLabel->setText(text);
        // A range of 0 to 0 would turn the bar into a busy indicator, so a total of 0 is shown as
        // a range of 0 to 1.
        ProgressBar->setRange(0, std::max(total, 1));
        ProgressBar->setValue(done);
    }
    // Lets the window repaint and the stop button be pressed.
    QCoreApplication::processEvents();
    return !FCancelRequested;
}

// Runs the import to its end before returning. FRunning is set before anything else, and
// UpdateButtons is called before Run, so that the buttons are already locked when the first
// progress call processes events.
void TImportWizard::RunImport(bool dryRun) {
    FRunning = true;
    FDryRun = dryRun;
    FSaving = false;
    FCancelRequested = false;
    // Also undoes the busy range that the Saving stage sets, in case an earlier run failed there.
    ProgressBar->setRange(0, 1);
    ProgressBar->setValue(0);
    ProgressBar->setVisible(true);
    SummaryLabel->setText(dryRun ? QStringLiteral("Probni uvoz u toku...") : QStringLiteral("Uvoz u toku..."));
    ProblemsGrid->setRowCount(0);
    UpdateButtons();
    std::unique_ptr<TImportSummary> summary;
    try {
        summary = std::make_unique<TImportSummary>(FImport->Run(
            dryRun, [this](TImportStage stage, int done, int total) { return Progress(stage, done, total); }));
    } catch (...) {
        // Unlocks the wizard before passing the error on. FSummary is not touched, so after a
        // failed real run the summary of the dry run still stands and the import can be tried
        // again.
        FRunning = false;
        FSaving = false;
        ProgressBar->setVisible(false);
        SummaryLabel->clear();
        UpdateButtons();
        throw;
    }
    FRunning = false;
    FSaving = false;
    ProgressBar->setVisible(false);
    // Set before the UpdateButtons below, which turns Back and Import off for good once the file
    // is stored.
    FImported = summary->stored;
    // Stored employees can change both the pick lists and the list on screen, so both are loaded
    // again. Without a last search there is no list to repeat.
    if (FImported && HResourcesDM) {
        HResourcesDM->RefreshPickLists(QStringLiteral("employee"));
        if (!THResourcesNavigatorForm::LastSearch().SQL.isEmpty())
            LoadEmployees(THResourcesNavigatorForm::LastSearch());
    }
    FSummary = std::move(summary);
    ShowSummary(*FSummary);
    UpdateButtons();
}

void TImportWizard::ShowSummary(const TImportSummary& summary) {
    QString text = ImportSummaryText(summary);
    // The hint to press the import button, or that there is nothing to import, is added only to a
    // dry run that finished without problems.
    if (summary.dryRun && summary.problems.empty() && !summary.cancelled)
        text += summary.rows > 0 ? QStringLiteral("\nNema problema: pritisnite „Uvezi“.")
                                 : QStringLiteral("\nDatoteka nema redova za uvoz.");
    SummaryLabel->setText(text);
    // The row count comes first because setItem ignores positions outside the grid.
    ProblemsGrid->setRowCount(static_cast<int>(summary.problems.size()));
    int row = 0;
    for (const TImportProblem& problem : summary.problems) {
        // Row 0 marks a problem of the whole file and is shown as a blank cell.
        ProblemsGrid->setItem(row, 0, Item(problem.row > 0 ? QString::number(problem.row) : QString()));
        ProblemsGrid->setItem(row, 1, Item(problem.column));
        ProblemsGrid->setItem(row, 2, Item(problem.value));
        ProblemsGrid->setItem(row, 3, Item(problem.message));
        ++row;
    }
}

// Blocks until the dialog closes. The result is not passed on, because RunImport has already
// refreshed the list.
void ShowImportWizard(QWidget* owner) {
    TImportWizard wizard(owner);
    wizard.exec();
}

}  // namespace ovintra::hresources
