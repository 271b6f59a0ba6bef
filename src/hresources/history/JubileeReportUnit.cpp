/*
 * Lists work jubilees falling in a period and lets the user recalculate, export and print them.
 * The constructor sets the period to the current year and runs the first calculation itself.
 * CalculateButtonClick hands the listed employees and both dates to JubileeReport and puts the
 * result in the model, which the grid displays. Export reads the same model, while printing passes
 * the grid itself to the console. File name and print title take their dates from the edits at the
 * moment of the click.
 */
#include "hresources/history/JubileeReportUnit.h"

#include "host/Clock.h"
#include "host/ErrorDisplay.h"
#include "host/FileDialogs.h"
#include "hresources/data/HResourcesDMUnit.h"
#include "hresources/history/ConsolePrint.h"
#include "hresources/history/ServiceReportUnit.h"
#include "hresources/views/GridCsvExport.h"
#include "platform/db/DatabaseError.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QTableView>
#include <QVBoxLayout>

namespace ovintra::hresources {

namespace {

const QString kCaption = QStringLiteral("Jubilarne nagrade");
// The order is shared with the cases in data() and the widths in the form's constructor; kColumns,
// here 6, follows the array, so a new title needs a case and a width as well.
const char* const kTitles[] = {"Kod", "Prezime", "Ime", "Datum zaposlenja", "Godina", "Navršava"};
constexpr int kColumns = static_cast<int>(std::size(kTitles));
const QString kDateFormat = QStringLiteral("dd.MM.yyyy");

QPushButton* Button(QWidget* parent, const char* name, const QString& text) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    // A push button in a QDialog is auto-default otherwise, and Enter in a date edit would press
    // one of them.
    button->setAutoDefault(false);
    return button;
}

QDateEdit* DateEdit(QWidget* parent, const char* name, QDate date) {
    auto* edit = new QDateEdit(date, parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setDisplayFormat(kDateFormat);
    edit->setCalendarPopup(true);
    return edit;
}

}  // namespace

// The rows are replaced between the begin and end of a reset, so attached views drop their old
// indexes and reread the row count.
void TJubileeReportModel::SetRows(std::vector<TJubileeRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

// The table is flat: a valid parent is a cell, and cells have no children.
int TJubileeReportModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TJubileeReportModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }

QVariant TJubileeReportModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const TJubileeRow& r = rows_[static_cast<std::size_t>(index.row())];
    // Columns 3 to 5, the two dates and the years between them, are right-aligned; the texts
    // before them keep the default.
    if (role == Qt::TextAlignmentRole && index.column() >= 3) return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return {};
    switch (index.column()) {
    case 0: return r.code;
    case 1: return r.lastname;
    case 2: return r.firstname;
    case 3: return r.workingfromdate.toString(kDateFormat);
    case 4: return r.years;
    case 5: return r.reached.toString(kDateFormat);
    default: return {};
    }
}

QVariant TJubileeReportModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return section + 1;
    return section >= 0 && section < kColumns ? QString::fromUtf8(kTitles[section]) : QVariant();
}

TJubileeReportForm::TJubileeReportForm(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("JubileeReportForm"));
    setWindowTitle(kCaption);
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    resize(760, 520);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    const int year = host::Date().year();
    // With a host date of 15.03.2024 the edits start at 01.01.2024 and 31.12.2024.
    fromEdit_ = DateEdit(this, "FromEdit", QDate(year, 1, 1));
    toEdit_ = DateEdit(this, "ToEdit", QDate(year, 12, 31));
    auto* fromLabel = new QLabel(QStringLiteral("Od:"), this);
    fromLabel->setBuddy(fromEdit_);
    auto* toLabel = new QLabel(QStringLiteral("do:"), this);
    toLabel->setBuddy(toEdit_);
    auto* calculate = Button(this, "CalculateButton", QStringLiteral("&Izračunaj"));
    top->addWidget(fromLabel);
    top->addWidget(fromEdit_);
    top->addWidget(toLabel);
    top->addWidget(toEdit_);
    top->addWidget(calculate);
    top->addStretch();
    layout->addLayout(top);

    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("ReportGrid"));
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
    // Owned by the grid, which the dialog owns, so the model goes with the window.
    model_ = new TJubileeReportModel(grid_);
    grid_->setModel(model_);
    const int widths[kColumns] = {60, 150, 120, 120, 70, 110};
    for (int c = 0; c < kColumns; ++c) grid_->setColumnWidth(c, widths[c]);
    grid_->horizontalHeader()->setStretchLastSection(true);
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

    // Guarded, since an exception leaving the constructor would destroy the form before it could
    // be shown.
    host::RunGuarded([this] { CalculateButtonClick(); });
}

void TJubileeReportForm::CalculateButtonClick() {
    // Equal dates pass as a one-day period. A refused period empties the grid first, so rows of an
    // earlier calculation don't stay under dates they don't belong to.
    if (toEdit_->date() < fromEdit_->date()) {
        model_->SetRows({});
        throw db::ValidationError(
            QStringLiteral("Period jubilarnih nagrada završava se pre nego što počinje: %1 - %2.")
                .arg(fromEdit_->date().toString(kDateFormat), toEdit_->date().toString(kDateFormat)));
    }
    model_->SetRows(JubileeReport(ListedEmployees(DM()), fromEdit_->date(), toEdit_->date()));
}

void TJubileeReportForm::ExportButtonClick() {
    host::TSaveDialogRequest request;
    request.parent = this;
    request.caption = kCaption;
    request.filter = QStringLiteral("CSV (*.csv)");
    // For the year 2024 this suggests jubilarne-nagrade-2024-01-01-2024-12-31.csv.
    request.fileName = QStringLiteral("jubilarne-nagrade-%1-%2.csv")
                           .arg(fromEdit_->date().toString(Qt::ISODate), toEdit_->date().toString(Qt::ISODate));
    const QString fileName = host::ExecuteSaveDialog(request);
    if (fileName.isEmpty()) return;
    QSaveFile file(fileName);
    // As the list's and the service report's exports: ';', the window's titles and texts.
    const QByteArray csv = ModelCsv(*model_);
    // QSaveFile writes to a temporary file and replaces the target only in commit(), which runs
    // only after every byte was accepted; on failure an existing file keeps its contents.
    if (!file.open(QIODevice::WriteOnly) || file.write(csv) != csv.size() || !file.commit())
        throw OvintraError(QStringLiteral("Izveštaj nije upisan u %1: %2").arg(fileName, file.errorString()));
}

QString TJubileeReportForm::PrintParams() const {
    // Gives, for the year 2024, "title:Jubilarne nagrade od 01.01.2024 do 31.12.2024;header:" with
    // nothing after the last colon.
    return QStringLiteral("title:") + kCaption + QStringLiteral(" od ") + fromEdit_->date().toString(kDateFormat) +
           QStringLiteral(" do ") + toEdit_->date().toString(kDateFormat) + QStringLiteral(";header:");
}

void TJubileeReportForm::PrintButtonClick() { PrintThroughConsole(grid_, PrintParams()); }

void ShowJubileeReport(QWidget* owner) {
    // WA_DeleteOnClose, set in the constructor, makes exec() delete the form, so it has to come
    // from new and must not be touched afterwards.
    auto* form = new TJubileeReportForm(owner);
    form->exec();
}

}  // namespace ovintra::hresources
