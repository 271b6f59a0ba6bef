#pragma once

// Setting an employee's login password from the detail form ("Lozinka...").
// The password is stored as its hash (host/LoginCheck.h), never as typed.

#include "platform/Export.h"

#include <QString>

namespace ovintra::db {
class TZQuery;
}

namespace ovintra::hresources {

// The detail form's PasswordButtonClick for the employee on the current row of
// `employee` (EmployeeZQ, on the data module's connection): an employee not
// stored yet gets a warning and no dialog; a confirmed dialog writes the hash
// into the employee's login row and reports success. Database failures are
// thrown to the caller's error display.
OV_EXPORT void PasswordButtonClick(db::TZQuery& employee);

// HashPassword computed on a worker thread while the calling thread's event
// loop keeps the windows painted; user input waits until it is done.
OV_EXPORT QString HashPasswordResponsively(const QString& password);

}  // namespace ovintra::hresources
