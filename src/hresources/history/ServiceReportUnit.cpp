/*
 * Shows the computed length of service of the listed employees in a read-only table. Once in the
 * constructor and again at each press of the calculate button, the employees are copied out of the
 * data module's query, handed to ServiceReport with the chosen moment, and the result replaces all
 * rows of the model. Export and printing take what the model and its grid hold at that time and
 * compute nothing themselves. ListedEmployees does not depend on the form and can be called with
 * just the data module.
 */
#include "hresources/history/ServiceReportUnit.h"

#include "host/Clock.h"
#include "host/ErrorDisplay.h"
#include "host/FileDialogs.h"
#include "hresources/data/HResourcesDMUnit.h"
#include "hresources/history/ConsolePrint.h"
#include "hresources/views/GridCsvExport.h"
#include "platform/db/DatabaseError.h"
#include "platform/rtl/DateUtils.h"

#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QTableView>
#include <QVBoxLayout>

namespace ovintra::hresources {

namespace {

const QString kCaption = QStringLiteral("Radni staž zaposlenih");
// The order is shared with the switch in data() and the widths in the form's constructor; a title
// moved here must be moved there too. The text is UTF-8, which headerData() decodes.
const char* const kTitles[] = {"Kod",
                               "Prezime",
                               "Ime",
                               "Godine kod poslodavca",
                               "Meseci kod poslodavca",
                               "Dani kod poslodavca",
                               "Ukupno godina",
                               "Ukupno meseci",
                               "Ukupno dana"};
// Nine at present. A title added without its width would leave a zero in the widths array and so a
// column of width 0, and without its case in data() the cells would be empty.
constexpr int kColumns = static_cast<int>(std::size(kTitles));
const QString kMomentFormat = QStringLiteral("dd.MM.yyyy HH:mm");

// Gives no value for a null or for anything that does not convert to a valid date. A time of day
// in the value is dropped by toDate().
std::optional<TDateTime> Day(const QVariant& value) {
    const QDate date = value.toDate();
    if (value.isNull() || !date.isValid()) return std::nullopt;
    return rtl::DateTimeFromQDate(date);
}

// A null part of the earlier service counts as 0, so an employee with only the years filled in
// still gets a complete period.
int Small(const QVariant& value) { return value.isNull() ? 0 : value.toInt(); }

// Auto-default is switched off so that Enter in the date edit does not press one of the dialog's
// buttons. The parent owns the button.
QPushButton* Button(QWidget* parent, const char* name, const QString& text) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

}  // namespace

// The exchange must lie between the two reset calls: they make attached views drop their old
// indexes and read the row count again.
void TServiceReportModel::SetRows(std::vector<TServiceReportRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

// A valid parent means a cell, and cells of a table have no children, hence 0 as Qt expects of a
// flat model.
int TServiceReportModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TServiceReportModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }

QVariant TServiceReportModel::data(const QModelIndex& index, int role) const {
    // Only the row is checked here, as it indexes the vector; a column out of range falls to the
    // default case below.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const TServiceReportRow& r = rows_[static_cast<std::size_t>(index.row())];
    // Columns 0 to 2 hold text; from 3 on they hold numbers, which line up on the right.
    if (role == Qt::TextAlignmentRole && index.column() >= 3) return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return {};
    switch (index.column()) {
    case 0: return r.code;
    case 1: return r.lastname;
    case 2: return r.firstname;
    case 3: return r.atEmployer.Years;
    case 4: return r.atEmployer.Months;
    case 5: return r.atEmployer.Days;
    case 6: return r.total.Years;
    case 7: return r.total.Months;
    case 8: return r.total.Days;
    default: return {};
    }
}

QVariant TServiceReportModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    // Row headers count from 1: section 0 is shown as 1.
    if (orientation == Qt::Vertical) return section + 1;
    return section >= 0 && section < kColumns ? QString::fromUtf8(kTitles[section]) : QVariant();
}

// Rows are read by index through CellValue and no navigation method is called, so the user's
// current row in the list stays where it is. A closed query gives an empty result, not an error.
std::vector<TServiceEmployee> ListedEmployees(THResourcesDM& dm) {
    std::vector<TServiceEmployee> employees;
    const db::TZQuery& list = *dm.EmployeeZQ;
    if (!list.Active()) return employees;
    employees.reserve(static_cast<std::size_t>(list.RowCount()));
    for (int row = 0; row < list.RowCount(); ++row) {
        const QVariant id = list.CellValue(row, *dm.EmployeeZQemployeeid);
        // The lowest key kept is 1; a null, 0 or negative one is skipped, so the result can be
        // shorter than the row count reserved above.
        if (id.isNull() || id.toLongLong() < 1) continue;
        TServiceEmployee e;
        e.id = id.toLongLong();
        e.code = list.CellValue(row, *dm.EmployeeZQcode).toString();
        e.lastname = list.CellValue(row, *dm.EmployeeZQlastname).toString();
        e.firstname = list.CellValue(row, *dm.EmployeeZQfirstname).toString();
        e.workingfromdate = Day(list.CellValue(row, *dm.EmployeeZQworkingfromdate));
        e.workingtodate = Day(list.CellValue(row, *dm.EmployeeZQworkingtodate));
        e.previousWorking = {Small(list.CellValue(row, *dm.EmployeeZQpreviousworkingyears)),
                             Small(list.CellValue(row, *dm.EmployeeZQpreviousworkingmonths)),
                             Small(list.CellValue(row, *dm.EmployeeZQpreviousworkingdays))};
        employees.push_back(std::move(e));
    }
    return employees;
}

TServiceReportForm::TServiceReportForm(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("ServiceReportForm"));
    setWindowTitle(kCaption);
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    resize(1060, 600);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Na dan:"), this);
    asOfEdit_ = new QDateTimeEdit(this);
    asOfEdit_->setObjectName(QStringLiteral("AsOfEdit"));
    asOfEdit_->setDisplayFormat(kMomentFormat);
    asOfEdit_->setCalendarPopup(true);
    const QDateTime now = host::Now();
    // Seconds are cut off because the display format does not show them: 14:35:50 becomes
    // 14:35:00, and the report is computed for exactly the moment the user sees.
    asOfEdit_->setDateTime(QDateTime(now.date(), QTime(now.time().hour(), now.time().minute())));
    label->setBuddy(asOfEdit_);
    auto* calculate = Button(this, "CalculateButton", QStringLiteral("&Izračunaj"));
    top->addWidget(label);
    top->addWidget(asOfEdit_);
    top->addWidget(calculate);
    top->addStretch();
    layout->addLayout(top);

    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("ReportGrid"));
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
    // setModel() does not take ownership, so the grid is made the model's parent and deletes it.
    model_ = new TServiceReportModel(grid_);
    grid_->setModel(model_);
    // The long titles wrap onto two lines, so every column is readable without scrolling.
    QHeaderView* titles = grid_->horizontalHeader();
    titles->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    // Wide enough for the longer line of a wrapped title, such as "Godine" above "kod poslodavca",
    // plus 16 pixels of margin.
    const int numberWidth = grid_->fontMetrics().horizontalAdvance(QStringLiteral("kod poslodavca")) + 16;
    const int widths[kColumns] = {60,          130,         110,         numberWidth, numberWidth,
                                  numberWidth, numberWidth, numberWidth, numberWidth};
    for (int c = 0; c < kColumns; ++c) grid_->setColumnWidth(c, widths[c]);
    // Room for two lines of title: with a font height of 16 this is 2 * 16 + 8 = 40 pixels.
    titles->setMinimumHeight(2 * grid_->fontMetrics().height() + 8);
    // The last column takes the width left over, which overrides the one set for it in the loop.
    titles->setStretchLastSection(true);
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

    // Must come last, since it reads the date edit and fills the model. The guard keeps a failed
    // query from leaving the constructor, so the window still opens, with an empty table.
    host::RunGuarded([this] { CalculateButtonClick(); });
}

// The list is read again at each call, so changes to it since the last calculation count. Without
// employees or a connection the table is emptied. If ServiceReport throws, SetRows is not reached
// and the earlier rows stay.
void TServiceReportForm::CalculateButtonClick() {
    THResourcesDM& dm = DM();
    const std::vector<TServiceEmployee> employees = ListedEmployees(dm);
    if (employees.empty() || !dm.ZConnection()) {
        model_->SetRows({});
        return;
    }
    const TDateTime asOf = rtl::DateTimeFromQDateTime(asOfEdit_->dateTime());
    model_->SetRows(ServiceReport(*dm.ZConnection(), employees, asOf));
}

void TServiceReportForm::ExportButtonClick() {
    host::TSaveDialogRequest request;
    request.parent = this;
    request.caption = kCaption;
    request.filter = QStringLiteral("CSV (*.csv)");
    // The date goes in as ISO text, for example radni-staz-2024-03-05.csv.
    request.fileName = QStringLiteral("radni-staz-%1.csv").arg(asOfEdit_->date().toString(Qt::ISODate));
    const QString fileName = host::ExecuteSaveDialog(request);
    if (fileName.isEmpty()) return;
    QSaveFile file(fileName);
    // As the list's own export: ';', the window's titles, for a Serbian spreadsheet.
    const QByteArray csv = ModelCsv(*model_);
    // QSaveFile writes to a temporary file and puts it in place only in commit(), so a failure
    // leaves an existing file of that name as it was. A short write counts as a failure too. The
    // chain stops at the first step that fails, so errorString() describes that step.
    if (!file.open(QIODevice::WriteOnly) || file.write(csv) != csv.size() || !file.commit())
        throw OvintraError(QStringLiteral("Izveštaj nije upisan u %1: %2").arg(fileName, file.errorString()));
}

QString TServiceReportForm::PrintParams() const {
    return QStringLiteral("title:") + kCaption + QStringLiteral(" na dan ") +
           asOfEdit_->dateTime().toString(kMomentFormat) + QStringLiteral(";header:");
}

void TServiceReportForm::PrintButtonClick() { PrintThroughConsole(grid_, PrintParams()); }

// The form deletes itself when exec() ends, so nothing may use the pointer after that call.
void ShowServiceReport(QWidget* owner) {
    auto* form = new TServiceReportForm(owner);
    form->exec();
}

}  // namespace ovintra::hresources
