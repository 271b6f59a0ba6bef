/*
 * Runs a modal dialog with two password entries and hands the first one to the caller.
 * ChangePassword resets the confirmed flag, runs the form, copies the entry out, wipes both edits
 * and returns the flag, which OKButtonClick sets when the entries agree.
 */
#include "hresources/identity/ChangePasswordUnit.h"

#include "host/ErrorDisplay.h"
#include "host/MessageBoxes.h"
#include "host/SecretText.h"
#include "hresources/resources/HResourcesResourceString.h"

#include "ui_ChangePasswordUnit.h"

#include <climits>

namespace ovintra::hresources {

TChangePasswordForm::TChangePasswordForm(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TChangePasswordForm>()) {
    ui->setupUi(this);
    // The line edits' default limit would cut a long password without a word.
    ui->NewPasswordE1->setMaxLength(INT_MAX);
    ui->NewPasswordE2->setMaxLength(INT_MAX);
    host::PrepareSecretEntry(*ui->NewPasswordE1);
    host::PrepareSecretEntry(*ui->NewPasswordE2);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    // The size hint is known only after setupUi has built the layout, so this cannot move above
    // it.
    setFixedSize(sizeHint());
    ui->NewPasswordE1->setFocus();
    host::GuardedConnect(ui->OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
    host::GuardedConnect(ui->CancelButton, &QPushButton::clicked, this, [this] { CancelButtonClick(); });
}

TChangePasswordForm::~TChangePasswordForm() = default;

QLineEdit* TChangePasswordForm::NewPasswordE1() const { return ui->NewPasswordE1; }
QLineEdit* TChangePasswordForm::NewPasswordE2() const { return ui->NewPasswordE2; }
QPushButton* TChangePasswordForm::OKButton() const { return ui->OKButton; }
QPushButton* TChangePasswordForm::CancelButton() const { return ui->CancelButton; }

void TChangePasswordForm::OKButtonClick() {
    if (ui->NewPasswordE1->text() == ui->NewPasswordE2->text()) {
        FConfirmed = true;
        accept();
        return;
    }
    host::ShowError(ResText(PASS_CONF_ERR));
    // Only the repeated entry is cleared; the first stays, so the user retypes one field. After
    // the wipe the edit is prepared again, as in the constructor.
    host::WipeLineEdit(*ui->NewPasswordE2);
    host::PrepareSecretEntry(*ui->NewPasswordE2);
    ui->NewPasswordE2->setFocus();
}

void TChangePasswordForm::CancelButtonClick() { reject(); }

// The form is held here and not deleted on close, because its entries are read after exec() has
// returned.
bool ChangePassword(QString& password) {
    const auto form = std::make_unique<TChangePasswordForm>();
    form->SetConfirmed(false);
    form->exec();
    // A buffer of the caller's own, which the caller wipes; the edits' are wiped here.
    const QString typed = form->NewPasswordE1()->text();
    // QString shares its data on plain assignment, so building from pointer and length is what
    // forces the separate copy.
    password = QString(typed.constData(), typed.size());
    host::WipeLineEdit(*form->NewPasswordE1());
    host::WipeLineEdit(*form->NewPasswordE2());
    return form->Confirmed();
}

}  // namespace ovintra::hresources
