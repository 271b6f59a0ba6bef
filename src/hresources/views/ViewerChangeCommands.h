#pragma once

// The list's commands on the change history: "Istorija izmena" of the selected
// employee on the pop-up menu, and "Obrisani zaposleni" on the pop-up menu and
// among the frame's commands (the console's menu of the module).

#include "platform/Export.h"

namespace ovintra::hresources {

class THResourcesViewerForm;

OV_EXPORT void AddChangeCommands(THResourcesViewerForm& viewer);

}  // namespace ovintra::hresources
