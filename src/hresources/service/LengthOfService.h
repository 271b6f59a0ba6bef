#pragma once

// The detail form's two length-of-service buttons, for THResourcesDetailForm to
// call from its handlers:
//
//   void THResourcesDetailForm::WorkingYearsButtonClick() { ShowLengthOfService(DM()); }
//   void THResourcesDetailForm::PreviousWorkingYearsButtonClick() {
//       UpdatePreviousServiceFromHistory(DM(), this, [this] { ActionList->Execute(CustomApply); });
//   }
//
// Both work on the current row of EmployeeZQ and leave EmployeePreviousWorkingZQ
// open on that employee's rows. Failures (a refused apply or post, a database
// error) are raised to the caller, whose error guard shows them.

#include "hresources/service/ServiceCalc.h"
#include "platform/Export.h"

#include <functional>
#include <vector>

class QWidget;

namespace ovintra::hresources {

class THResourcesDM;

// Closes EmployeePreviousWorkingZQ, gives it the current employee's key and
// opens it at its first row.
OV_EXPORT void ReopenPreviousWorking(THResourcesDM& dm);

// The rows of EmployeePreviousWorkingZQ in key order (the order the service
// report sums them in), whatever the dataset's sort. Moving to the first row
// posts a changed row left in editing and drops an unchanged new one.
OV_EXPORT std::vector<TPreviousPeriod> PreviousWorkingPeriods(THResourcesDM& dm);

// "Radni staž": the service at the employer and in total, as the form shows the
// employee (saved or not), in an information box.
OV_EXPORT void ShowLengthOfService(THResourcesDM& dm);

// "..." beside the previous service: runs `apply` (the form's CustomApply, so
// the employee has its key), lets the user keep the previous employment in its
// window, owned by `owner`, then posts the sum of the periods that count for
// this employer as the employee's previous service. When `apply` throws, the
// window does not open.
OV_EXPORT void UpdatePreviousServiceFromHistory(THResourcesDM& dm, QWidget* owner, const std::function<void()>& apply);

}  // namespace ovintra::hresources
