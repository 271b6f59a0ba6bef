#pragma once

// Where the module's frames and forms come from. The viewer, the navigator and
// the snap-in's employee service make them only through these functions, so a
// unit that brings the real list, search, picker or detail form changes one
// line here.
//
// A search frame that keeps whether its keys are filled declares it as
// Q_PROPERTY(bool SearchPropsSet MEMBER SearchPropsSet); the navigator reads
// and sets it through that property.

#include "host/Interfaces.h"
#include "host/TCustomNavigatorForm.h"
#include "host/TCustomViewerForm.h"
#include "platform/Export.h"

namespace ovintra::hresources {

// The employee list for the console's main area, with no owner.
OV_EXPORT host::TCustomViewerForm* CreateViewerFrame();
// The employee search for the console's search area, with no owner.
OV_EXPORT host::TCustomNavigatorForm* CreateNavigatorFrame();

// The pickers: true when the user chose. The first leaves EmployeeZQ on the
// chosen employee; the others fill the argument and leave it alone otherwise.
OV_EXPORT bool PickEmployee();
OV_EXPORT bool PickEmployee(host::TEmployeeDesc& employee);
OV_EXPORT bool PickEmployees(host::TEmployeeDescArr& employees);

// The detail form on the current row of EmployeeZQ, modal, with no owner.
OV_EXPORT void ShowEmployeeDetail();

}  // namespace ovintra::hresources
