/*
 * Builds the jubilee window on top of TReportWindow: two date fields give the period, the
 * employees now listed go with it to JubileeReport, and the resulting rows go into the model that
 * the grid, the CSV export and the printing share. The constructor must add both fields and make
 * the model before it calls Complete, because Complete runs the first calculation. The title and
 * the file name are read from the date fields when they are asked for.
 */
#include "hresources/history/JubileeReportUnit.h"

#include "host/Clock.h"
#include "hresources/data/HResourcesDMUnit.h"
#include "hresources/history/ServiceReportUnit.h"
#include "platform/db/DatabaseError.h"

#include <QDateEdit>

namespace ovintra::hresources {

namespace {

const QString kCaption = QStringLiteral("Jubilarne nagrade");
const QString kDateFormat = QStringLiteral("dd.MM.yyyy");
const TReportColumn<TJubileeRow> kColumns[] = {
    {"Kod", [](const TJubileeRow& r) { return QVariant(r.code); }},
    {"Prezime", [](const TJubileeRow& r) { return QVariant(r.lastname); }},
    {"Ime", [](const TJubileeRow& r) { return QVariant(r.firstname); }},
    {"Datum zaposlenja", [](const TJubileeRow& r) { return QVariant(r.workingfromdate.toString(kDateFormat)); }, true},
    {"Godina", [](const TJubileeRow& r) { return QVariant(r.years); }, true},
    {"Navršava", [](const TJubileeRow& r) { return QVariant(r.reached.toString(kDateFormat)); }, true},
};

QDateEdit* DateEdit(QWidget* parent, const char* name, QDate date) {
    auto* edit = new QDateEdit(date, parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setDisplayFormat(kDateFormat);
    edit->setCalendarPopup(true);
    return edit;
}

}  // namespace

TJubileeReportForm::TJubileeReportForm(QWidget* owner)
    : TReportWindow(owner, QStringLiteral("JubileeReportForm"), kCaption) {
    resize(760, 520);
    const int year = host::Date().year();
    fromEdit_ = DateEdit(this, "FromEdit", QDate(year, 1, 1));
    // Both ends of the current year, so a window opened in 2025 starts with 01.01.2025 to
    // 31.12.2025.
    toEdit_ = DateEdit(this, "ToEdit", QDate(year, 12, 31));
    AddInput(QStringLiteral("Od:"), fromEdit_);
    AddInput(QStringLiteral("do:"), toEdit_);
    model_ = new TJubileeReportModel(kColumns, this);
    // One width per entry of kColumns, in the same order.
    Complete(model_, {60, 150, 120, 120, 70, 110});
}

void TJubileeReportForm::CalculateButtonClick() {
    // Equal dates pass, which makes a period of one day.
    if (toEdit_->date() < fromEdit_->date()) {
        // The rows are emptied before the throw, so the results of an earlier period do not stay
        // under dates that were refused.
        model_->SetRows({});
        throw db::ValidationError(
            QStringLiteral("Period jubilarnih nagrada završava se pre nego što počinje: %1 - %2.")
                .arg(fromEdit_->date().toString(kDateFormat), toEdit_->date().toString(kDateFormat)));
    }
    model_->SetRows(JubileeReport(ListedEmployees(DM()), fromEdit_->date(), toEdit_->date()));
}

QString TJubileeReportForm::Period() const {
    return QStringLiteral(" od ") + fromEdit_->date().toString(kDateFormat) + QStringLiteral(" do ") +
           toEdit_->date().toString(kDateFormat);
}

QString TJubileeReportForm::ExportFileName() const {
    return QStringLiteral("jubilarne-nagrade-%1-%2.csv")
        .arg(fromEdit_->date().toString(Qt::ISODate), toEdit_->date().toString(Qt::ISODate));
}

void ShowJubileeReport(QWidget* owner) {
    // No delete here: the base window sets WA_DeleteOnClose, so the form must not be used after
    // exec returns.
    auto* form = new TJubileeReportForm(owner);
    form->exec();
}

}  // namespace ovintra::hresources
