#pragma once

// Printing a window's grid through the console's print wizard.

#include "platform/Export.h"

#include <QString>

class QTableView;

namespace ovintra::hresources {

class THResourcesDM;

// "title:" first name " " last name " - " caption ";header:" for the current
// row of EmployeeZQ; nothing follows "header:".
OV_EXPORT QString EmployeePrintParams(THResourcesDM& dm, const QString& caption);

// Makes the grid the console's active grid, runs the print wizard
// (_CMN_PRINT_WIZ_NAME) with the parameter text and gives the console back the
// grid it had, also when printing fails.
OV_EXPORT void PrintThroughConsole(QTableView* grid, const QString& params);

}  // namespace ovintra::hresources
