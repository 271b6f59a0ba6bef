#pragma once

// Employees' login credentials as the suite checks them: the password is kept
// in employeelogin.password as an argon2id hash string, never as typed text,
// and a bound smart card as employeelogin.idstring.

#include "platform/Export.h"

#include <QString>

namespace ovintra::db {
class TZConnection;
}

namespace ovintra::host {

// The argon2id hash string of the text (its UTF-8 bytes, taken exactly as
// typed; the empty text too), with a fresh salt: two calls give different
// strings. Takes about a tenth of a second; call it off the user-interface
// thread. Throws OvintraError when the hash cannot be computed.
OV_EXPORT QString HashPassword(const QString& password);

// Whether `stored` is a hash string that `password` matches. Anything that is
// not a hash string (a clear-text value of older data, empty text) matches no
// password.
OV_EXPORT bool PasswordMatches(const QString& stored, const QString& password);

// Whether the employee has a login row whose password hash `password` matches.
// An unknown employee, a missing row, a NULL or a non-hash value refuse.
OV_EXPORT bool VerifyEmployeeLogin(db::TZConnection& connection, int employeeid, const QString& password);

// The key of the employee bound to the card identifier (compared exactly as
// stored), 0 when no employee is; an empty identifier finds nobody.
OV_EXPORT int FindEmployeeByCardId(db::TZConnection& connection, const QString& idstring);

}  // namespace ovintra::host
