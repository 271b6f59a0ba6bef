#pragma once

// Deleting an employee takes everything that belongs to it: previous employment,
// previous earnings, card rows, the login row (which holds the card identifier,
// unique, so a left-over row would keep that card from ever being bound again)
// and the photo. The employee row and these go in one transaction.

#include "platform/Export.h"

#include <QString>

namespace ovintra::hresources {

class THResourcesDM;

// "Obrisati zaposlenog Petrović Marko (001)?" for the current row of EmployeeZQ.
OV_EXPORT QString EmployeeDeleteQuestion(const THResourcesDM& dm);

// Asks the question above with "Ne" as the default button and, on "Da", deletes
// the current employee of EmployeeZQ with its rows in one transaction. A failure
// rolls back every row and is raised; another user's change to the employee
// meanwhile asks the conflict question (delete all the same, or see the change).
// Nothing when the list is closed or empty.
OV_EXPORT void DeleteEmployee(THResourcesDM& dm);

// EmployeeZQ's BeforeDelete: deletes the rows that belong to the current
// employee. Runs only inside the transaction DeleteEmployee opens, so a refused
// employee delete never leaves it without them.
OV_EXPORT void DeleteEmployeeBelongings(THResourcesDM& dm);

}  // namespace ovintra::hresources
