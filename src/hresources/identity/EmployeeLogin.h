#pragma once

// The statements on an employee's login row (employeelogin): at most one row
// per employee, holding the password hash and the bound card's identifier.
// Every value travels as a bound parameter.

#include "platform/Export.h"

#include <QString>
#include <QVariant>

namespace ovintra::db {
class TDataSet;
class TZConnection;
}  // namespace ovintra::db

namespace ovintra::hresources {

// The width of employeelogin.idstring, the longest card identifier that can be bound.
inline constexpr int IdStringWidth = 100;

// The key of the employee on the current row (EmployeeZQ); 0 for a new row not
// stored yet, a NULL key, or no row at all.
OV_EXPORT int CurrentEmployeeId(const db::TDataSet& employee);

OV_EXPORT bool EmployeeHasLogin(db::TZConnection& connection, int employeeId);

// Writes the password hash into the employee's row, making the row if there is
// none; a row that exists keeps its idstring.
OV_EXPORT void SaveEmployeePassword(db::TZConnection& connection, int employeeId, const QString& passwordHash);

// Binds the card: true when the employee's row took the identifier, false when
// the employee has no row. An identifier longer than IdStringWidth is refused
// with db::ValidationError before the database sees it (one engine would cut
// it, the other refuse it); the database refuses one bound to another
// employee (its unique index).
OV_EXPORT bool SaveEmployeeCardId(db::TZConnection& connection, int employeeId, const QString& idstring);

// Releases the card; an employee without a row is left as it is.
OV_EXPORT void ClearEmployeeCardId(db::TZConnection& connection, int employeeId);

// The identifier of the card bound to the employee now; null when none is, or
// when the employee has no login row.
OV_EXPORT QVariant EmployeeCardId(db::TZConnection& connection, int employeeId);

enum class TCardWrite { Written, NoLoginRow, ChangedMeanwhile };

// Binds (a non-null idstring, refused like SaveEmployeeCardId's) or releases
// (null) the card only while the row still holds `seen`, the identifier the
// clerk last saw (null: no card), so another clerk's binding meanwhile is never
// replaced unseen.
OV_EXPORT TCardWrite WriteEmployeeCardIdIfUnchanged(db::TZConnection& connection, int employeeId,
                                                    const QVariant& idstring, const QVariant& seen);

}  // namespace ovintra::hresources
