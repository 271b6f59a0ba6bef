#pragma once

// Everything the database holds about one employee, as one JSON document: the
// employee's row, the rows of every table that belongs to the employee (previous
// employment and earnings, cards, the login without its password, the photo as
// base64) and the change history, oldest first, each entry's changes as the
// history recorded them.

#include "platform/db/TZConnection.h"

#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <optional>

namespace ovintra::admin {

// The employee's key by code; nullopt when no employee has it.
std::optional<std::int64_t> EmployeeByCode(db::TZConnection& conn, const QString& code);

QJsonObject PersonExport(db::TZConnection& conn, std::int64_t employeeId);

}  // namespace ovintra::admin
