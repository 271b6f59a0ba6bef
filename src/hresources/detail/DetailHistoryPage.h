#pragma once

// The detail form's page "Istorija izmena": the employee's change history, read
// when the page is shown, so opening the form costs nothing more.

#include "platform/Export.h"

namespace ovintra::hresources {

class THResourcesDetailForm;
class TEmployeeHistoryView;

// Adds the page HistoryTS as the form's last page.
OV_EXPORT TEmployeeHistoryView* AddHistoryPage(THResourcesDetailForm& form);

}  // namespace ovintra::hresources
