#pragma once

// Who already holds an employee's code or identity number, for the messages
// that refuse a duplicate, and how a refused insert is recognised as one.

#include "platform/Export.h"

#include <QString>
#include <QVariant>

#include <cstdint>
#include <exception>

namespace ovintra::db {
class TField;
class TZConnection;
}  // namespace ovintra::db

namespace ovintra::hresources {

// "Petrović Marko (001)": the employee other than exceptId (0: any) whose
// column holds the field's text, compared as the column's unique key compares;
// empty when none does.
OV_EXPORT QString EmployeeHolding(db::TZConnection& connection, const QString& column, const db::TField& field,
                                  std::int64_t exceptId);
// The same for a value of a column of that width that is in no field (a row put back from the history).
OV_EXPORT QString EmployeeHolding(db::TZConnection& connection, const QString& column, int width, const QString& value,
                                  std::int64_t exceptId);

// Refuses the field's value that another employee holds: "JMBG već ima zaposleni Petrović Marko (001)".
[[noreturn]] OV_EXPORT void RefuseHeldValue(const db::TField& field, const QString& holder);
// That sentence for a value labelled `label`.
OV_EXPORT QString HeldValueMessage(const QString& label, const QString& holder);

// Whether the database refused a write because a unique index already holds its value.
OV_EXPORT bool IsDuplicateKey(const std::exception& error);

}  // namespace ovintra::hresources
