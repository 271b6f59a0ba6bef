#pragma once

// The dialog that asks for an employee's new login password twice.

#include "platform/Export.h"

#include <QDialog>
#include <QString>

#include <memory>

class QLineEdit;
class QPushButton;

namespace Ui {
class TChangePasswordForm;
}

namespace ovintra::hresources {

class OV_EXPORT TChangePasswordForm : public QDialog {
    Q_OBJECT

public:
    explicit TChangePasswordForm(QWidget* parent = nullptr);
    ~TChangePasswordForm() override;

    // Set only by OK with two equal entries.
    bool Confirmed() const { return FConfirmed; }
    void SetConfirmed(bool value) { FConfirmed = value; }

    QLineEdit* NewPasswordE1() const;
    QLineEdit* NewPasswordE2() const;
    QPushButton* OKButton() const;
    QPushButton* CancelButton() const;

    // The entries must match exactly, letter case included; otherwise the
    // second one is cleared for another try and the dialog stays open.
    void OKButtonClick();
    void CancelButtonClick();

private:
    std::unique_ptr<Ui::TChangePasswordForm> ui;
    bool FConfirmed = false;
};

// Asks for the new password. `password` receives the first entry whatever the
// outcome; it is meant only when the result is true, and the caller wipes it
// (host::WipeText) once used. The dialog's entries are wiped before it goes.
OV_EXPORT bool ChangePassword(QString& password);

}  // namespace ovintra::hresources
