#pragma once

// The window in which the user keeps an employee's previous monthly earnings
// (EmployeePreviousAverageValueZQ; the data module keeps value and hour price
// in step), with printing through the console. Shown modally; it releases
// itself when closed.

#include "hresources/history/ListEditorForm.h"
#include "platform/Export.h"

#include <functional>

namespace ovintra::hresources {

class THResourcesDM;

class OV_EXPORT TEmployeePreviousAverageValueForm : public TListEditorForm {
    Q_OBJECT

public:
    explicit TEmployeePreviousAverageValueForm(QWidget* owner = nullptr);

    widgets::TDBNavigator* EmployeePreviousAverageValueDBN() const { return Navigator(); }
    widgets::TDBGrid* EmployeePreviousAverageValueDBG() const { return Grid(); }

    void FormCreate();
};

// The detail form's "..." beside "Prosečna zarada" (PreviousAverageValuesButtonClick):
// runs `apply` (the form's CustomApply, so the employee has its key), reopens
// EmployeePreviousAverageValueZQ on the employee's rows and shows the window,
// owned by `owner`. When `apply` throws, the window does not open.
OV_EXPORT void ShowPreviousAverageValues(THResourcesDM& dm, QWidget* owner, const std::function<void()>& apply);

}  // namespace ovintra::hresources
