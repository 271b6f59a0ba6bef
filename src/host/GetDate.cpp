/*
 * Lets the user pick a date in a modal calendar. GetDate hands the call to a hook if one is set;
 * otherwise it builds the form on the stack, sets the starting day, runs it and reads the
 * selection back. The button and calendar signals only end the dialog.
 */
#include "host/GetDate.h"

#include "host/Clock.h"
#include "host/HostTexts.h"
#include "ui_GetDate.h"

#include <QApplication>

#include <utility>

namespace ovintra::host {

namespace {

TGetDateHook& CurrentHook() {
    static TGetDateHook hook;
    return hook;
}

}  // namespace

TGetDateHook SetGetDateHook(TGetDateHook hook) { return std::exchange(CurrentHook(), std::move(hook)); }

bool GetDate(QDate& date) {
    // The hook works on the caller's own date, so it must itself leave it alone when it answers
    // false.
    if (const auto& hook = CurrentHook()) return hook(date);
    TGetDateForm form(QApplication::activeWindow());
    // Date() is the host's clock, so a fixed clock also fixes the starting day.
    form.SetDate(date.isValid() ? date : Date());
    if (form.exec() != QDialog::Accepted) return false;
    date = form.SelectedDate();
    return true;
}

TGetDateForm::TGetDateForm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TGetDateForm>()) {
    ui->setupUi(this);
    setWindowTitle(HostText(CMN_GET_DATE_CAPTION));
    ui->OKButton->setText(HostText(CMN_OK_CAP));
    ui->CancelButton->setText(HostText(CMN_CANCEL_CAP));
    connect(ui->OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // A double-click or Enter on a day confirms it.
    connect(ui->Calendar, &QCalendarWidget::activated, this, &QDialog::accept);
    // The years a date field takes; the calendar alone would go back to 4714 BC.
    ui->Calendar->setDateRange(QDate(1, 1, 1), QDate(9999, 12, 31));
    // The dialog keeps to its layout's size and cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

// Defined here because unique_ptr needs the complete Ui class to delete it, and the header only
// declares it.
TGetDateForm::~TGetDateForm() = default;

void TGetDateForm::SetDate(const QDate& date) { ui->Calendar->setSelectedDate(date); }

QDate TGetDateForm::SelectedDate() const { return ui->Calendar->selectedDate(); }

}  // namespace ovintra::host
