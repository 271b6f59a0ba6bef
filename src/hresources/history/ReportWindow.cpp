/*
 * Lays out and drives the frame of a report window, while the derived class supplies the inputs,
 * the model, the calculation and the names. The constructor makes the empty top row and the grid;
 * the derived constructor then calls AddInput for each field and Complete once, which adds the
 * buttons, attaches the model and computes the first result. Export and printing both work from
 * the grid, so they give what was last calculated.
 */
#include "hresources/history/ReportWindow.h"

#include "host/ErrorDisplay.h"
#include "hresources/history/ConsolePrint.h"
#include "hresources/views/GridCsvExport.h"
#include "platform/widgets/TextFit.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace ovintra::hresources {

namespace {

QPushButton* Button(QWidget* parent, const char* name, const QString& text) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    // In a dialog, push buttons are auto-default unless told otherwise, and Enter in an input
    // field would then press one of them.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

TReportWindow::TReportWindow(QWidget* owner, const QString& objectName, const QString& caption)
    : QDialog(owner), caption_(caption) {
    setObjectName(objectName);
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    top_ = new QHBoxLayout;
    layout->addLayout(top_);
    // The grid is made here but joins the layout in Complete, so a derived constructor can already
    // adjust its headers through ReportGrid.
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("ReportGrid"));
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
    grid_->horizontalHeader()->setStretchLastSection(true);
}

void TReportWindow::AddInput(const QString& label, QWidget* edit) {
    auto* caption = new QLabel(label, this);
    // The buddy lets a mnemonic in the label move the focus to the field.
    caption->setBuddy(edit);
    top_->addWidget(caption);
    top_->addWidget(edit);
}

void TReportWindow::Complete(QAbstractItemModel* model, std::initializer_list<int> widths) {
    auto* calculate = Button(this, "CalculateButton", QStringLiteral("&Izračunaj"));
    top_->addWidget(calculate);
    top_->addStretch();

    // The model comes before the widths: without it the header has no columns to size.
    grid_->setModel(model);
    int column = 0;
    // Widths apply from the left; columns beyond the list keep the default width.
    for (const int width : widths) grid_->setColumnWidth(column++, width);
    // The widths are the values'; a longer title widens its column.
    widgets::FitColumnsToTitles(*grid_->horizontalHeader());
    // The cast holds because the constructor installed a QVBoxLayout on this window.
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    layout->addWidget(grid_, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    auto* exportButton = Button(this, "ExportButton", QStringLiteral("Izvoz u &CSV"));
    auto* printButton = Button(this, "PrintButton", QStringLiteral("Š&tampaj"));
    auto* closeButton = Button(this, "CloseButton", QStringLiteral("&Zatvori"));
    bottom->addWidget(exportButton);
    bottom->addWidget(printButton);
    bottom->addWidget(closeButton);
    layout->addLayout(bottom);

    host::GuardedConnect(calculate, &QPushButton::clicked, this, [this] { CalculateButtonClick(); });
    host::GuardedConnect(exportButton, &QPushButton::clicked, this, [this] { ExportButtonClick(); });
    host::GuardedConnect(printButton, &QPushButton::clicked, this, [this] { PrintButtonClick(); });
    host::GuardedConnect(closeButton, &QPushButton::clicked, this, [this] { close(); });

    // Reaches the derived class's override even though the window is still being constructed,
    // because the base part is complete by then. The override uses the model and the inputs, so
    // the derived constructor must have set them before calling Complete.
    host::RunGuarded([this] { CalculateButtonClick(); });
}

void TReportWindow::ExportButtonClick() {
    const QString fileName = AskCsvFileName(this, caption_, ExportFileName());
    // An empty name ends the export before anything is written.
    if (fileName.isEmpty()) return;
    // As the list's own export: ';', the window's titles and texts, for a Serbian spreadsheet.
    WriteCsvFile(ModelCsv(*grid_->model()), fileName);
}

QString TReportWindow::PrintParams() const {
    // For the jubilee window this gives, for example, "title:Jubilarne nagrade od 01.01.2025 do
    // 31.12.2025;header:". Period brings its own leading space.
    return QStringLiteral("title:") + caption_ + Period() + QStringLiteral(";header:");
}

void TReportWindow::PrintButtonClick() { PrintThroughConsole(grid_, PrintParams()); }

}  // namespace ovintra::hresources
