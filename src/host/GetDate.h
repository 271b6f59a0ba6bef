#pragma once

// The host's modal date picker.

#include "platform/Export.h"

#include <QDate>
#include <QDialog>

#include <functional>
#include <memory>

namespace Ui {
class TGetDateForm;
}

namespace ovintra::host {

using TGetDateHook = std::function<bool(QDate& date)>;
OV_EXPORT TGetDateHook SetGetDateHook(TGetDateHook hook);

// Shows the picker starting at `date` (today when it is not valid). True with
// the chosen date in `date` when the user confirms; false, `date` unchanged,
// when the user cancels.
OV_EXPORT bool GetDate(QDate& date);

class OV_EXPORT TGetDateForm : public QDialog {
    Q_OBJECT

public:
    explicit TGetDateForm(QWidget* parent = nullptr);
    ~TGetDateForm() override;

    void SetDate(const QDate& date);
    QDate SelectedDate() const;

private:
    std::unique_ptr<Ui::TGetDateForm> ui;
};

}  // namespace ovintra::host
