#pragma once

// The window in which the user keeps an employee's previous employment periods
// (EmployeePreviousWorkingZQ, reopened on the employee's rows by the caller),
// with date pickers in the two date cells and printing through the console.
// Shown modally; it releases itself when closed.

#include "hresources/history/ListEditorForm.h"
#include "platform/Export.h"

namespace ovintra::hresources {

class OV_EXPORT TEmployeePreviousWorkingForm : public TListEditorForm {
    Q_OBJECT

public:
    explicit TEmployeePreviousWorkingForm(QWidget* owner = nullptr);

    widgets::TDBNavigator* EmployeePreviousWorkingDBN() const { return Navigator(); }
    widgets::TDBGrid* EmployeePreviousWorkingDBG() const { return Grid(); }

    void FormCreate();
    // The "..." of a date cell: the host's date picker, starting at today.
    void EmployeePreviousWorkingDBGEditButtonClick();
};

}  // namespace ovintra::hresources
