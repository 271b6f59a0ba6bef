/*
 * Forwards the module's requests for frames, pickers and the detail form to the units that
 * implement them; both frames are made with new and no owner, so whoever receives one must take it
 * over.
 */
#include "hresources/module/HResourcesFrames.h"

#include "hresources/detail/HResourcesDetailUnit.h"
#include "hresources/views/GetEmployeeUnit.h"
#include "hresources/views/HResourcesNavigatorUnit.h"
#include "hresources/views/HResourcesViewerUnit.h"

namespace ovintra::hresources {

host::TCustomViewerForm* CreateViewerFrame() { return new THResourcesViewerForm(); }

host::TCustomNavigatorForm* CreateNavigatorFrame() { return new THResourcesNavigatorForm(); }

bool PickEmployee() { return GetEmployee(); }

bool PickEmployee(host::TEmployeeDesc& employee) { return GetEmployee(employee); }

bool PickEmployees(host::TEmployeeDescArr& employees) { return GetEmployee(employees); }

void ShowEmployeeDetail() { ShowHResourcesDetailForm(); }

}  // namespace ovintra::hresources
