#pragma once

// A menu through which the console's user tries the employee service as
// another module of the suite calls it: pick one employee, pick several, open
// one by its id. It asks the loaded modules for the service at each use.

class QMenuBar;

namespace ovintra::host {
class IConsole;
}

namespace ovintra::console {

void AddEmployeeServiceMenu(QMenuBar& bar, host::IConsole& console);

}  // namespace ovintra::console
