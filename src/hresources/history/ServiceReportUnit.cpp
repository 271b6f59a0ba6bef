/*
 * Builds the length-of-service window on TReportWindow and reads the employee list for it.
 * ListedEmployees turns the rows of EmployeeZQ into plain records, which the jubilee window uses
 * too; CalculateButtonClick passes them with the connection and the chosen moment to ServiceReport
 * and puts the result into the model. The moment field and the model must exist before Complete,
 * which runs the first calculation. The printed title and the file name follow the same field.
 */
#include "hresources/history/ServiceReportUnit.h"

#include "host/Clock.h"
#include "hresources/data/HResourcesDMUnit.h"
#include "platform/rtl/DateUtils.h"

#include <QDateTimeEdit>
#include <QHeaderView>
#include <QTableView>

namespace ovintra::hresources {

namespace {

const QString kCaption = QStringLiteral("Radni staž zaposlenih");
const TReportColumn<TServiceReportRow> kColumns[] = {
    {"Kod", [](const TServiceReportRow& r) { return QVariant(r.code); }},
    {"Prezime", [](const TServiceReportRow& r) { return QVariant(r.lastname); }},
    {"Ime", [](const TServiceReportRow& r) { return QVariant(r.firstname); }},
    {"Godine kod poslodavca", [](const TServiceReportRow& r) { return QVariant(r.atEmployer.Years); }, true},
    {"Meseci kod poslodavca", [](const TServiceReportRow& r) { return QVariant(r.atEmployer.Months); }, true},
    {"Dani kod poslodavca", [](const TServiceReportRow& r) { return QVariant(r.atEmployer.Days); }, true},
    {"Ukupno godina", [](const TServiceReportRow& r) { return QVariant(r.total.Years); }, true},
    {"Ukupno meseci", [](const TServiceReportRow& r) { return QVariant(r.total.Months); }, true},
    {"Ukupno dana", [](const TServiceReportRow& r) { return QVariant(r.total.Days); }, true},
};
const QString kMomentFormat = QStringLiteral("dd.MM.yyyy HH:mm");

// A null or unreadable date becomes nullopt, so a missing date stays distinct from a real one. A
// value with a time of day is cut to its date.
std::optional<TDateTime> Day(const QVariant& value) {
    const QDate date = value.toDate();
    if (value.isNull() || !date.isValid()) return std::nullopt;
    return rtl::DateTimeFromQDate(date);
}

// An employee with no previous service recorded has nulls here, which count as 0 years, months or
// days.
int Small(const QVariant& value) { return value.isNull() ? 0 : value.toInt(); }

}  // namespace

// Goes by row number over the rows the query holds now, so the reports cover what the list
// currently shows, in its order.
std::vector<TServiceEmployee> ListedEmployees(THResourcesDM& dm) {
    std::vector<TServiceEmployee> employees;
    const db::TZQuery& list = *dm.EmployeeZQ;
    // A closed query gives an empty list, not an error.
    if (!list.Active()) return employees;
    employees.reserve(static_cast<std::size_t>(list.RowCount()));
    for (int row = 0; row < list.RowCount(); ++row) {
        const QVariant id = list.CellValue(row, *dm.EmployeeZQemployeeid);
        // A row without a positive id has no stored employee behind it, so it is skipped; the
        // result can be shorter than RowCount.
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

TServiceReportForm::TServiceReportForm(QWidget* owner)
    : TReportWindow(owner, QStringLiteral("ServiceReportForm"), kCaption) {
    resize(1060, 600);
    asOfEdit_ = new QDateTimeEdit(this);
    asOfEdit_->setObjectName(QStringLiteral("AsOfEdit"));
    asOfEdit_->setDisplayFormat(kMomentFormat);
    asOfEdit_->setCalendarPopup(true);
    const QDateTime now = host::Now();
    // Seconds are dropped because the field shows only hours and minutes: opened at 14:35:48, the
    // report is computed as of 14:35:00, the same moment the printed title names.
    asOfEdit_->setDateTime(QDateTime(now.date(), QTime(now.time().hour(), now.time().minute())));
    AddInput(QStringLiteral("Na dan:"), asOfEdit_);

    // The long titles wrap onto two lines, so every column is readable without scrolling.
    QHeaderView* titles = ReportGrid()->horizontalHeader();
    titles->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    // Room for two lines of title plus 8 pixels: a font 16 pixels high gives 40.
    titles->setMinimumHeight(2 * ReportGrid()->fontMetrics().height() + 8);
    // The longest part kept on one line is "kod poslodavca", so "Godine kod poslodavca" can break
    // after its first word. The six number columns share this width.
    const int numberWidth = ReportGrid()->fontMetrics().horizontalAdvance(QStringLiteral("kod poslodavca")) + 16;
    model_ = new TServiceReportModel(kColumns, this);
    Complete(model_, {60, 130, 110, numberWidth, numberWidth, numberWidth, numberWidth, numberWidth, numberWidth});
}

void TServiceReportForm::CalculateButtonClick() {
    THResourcesDM& dm = DM();
    const std::vector<TServiceEmployee> employees = ListedEmployees(dm);
    // Without employees or a connection there is nothing to compute, and the grid is emptied so
    // that earlier rows do not stay under a new moment. The check also guards the dereference of
    // the connection below.
    if (employees.empty() || !dm.ZConnection()) {
        model_->SetRows({});
        return;
    }
    const TDateTime asOf = rtl::DateTimeFromQDateTime(asOfEdit_->dateTime());
    model_->SetRows(ServiceReport(*dm.ZConnection(), employees, asOf));
}

QString TServiceReportForm::Period() const {
    return QStringLiteral(" na dan ") + asOfEdit_->dateTime().toString(kMomentFormat);
}

QString TServiceReportForm::ExportFileName() const {
    // Only the date goes into the name, as in radni-staz-2025-03-14.csv; the time is left out.
    return QStringLiteral("radni-staz-%1.csv").arg(asOfEdit_->date().toString(Qt::ISODate));
}

void ShowServiceReport(QWidget* owner) {
    // The form is released through WA_DeleteOnClose, so the pointer is not valid after exec.
    auto* form = new TServiceReportForm(owner);
    form->exec();
}

}  // namespace ovintra::hresources
