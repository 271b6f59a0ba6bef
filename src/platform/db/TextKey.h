#pragma once

// Text compared as the tables compare it (MySQL's cp1250_general_ci: case, the
// letters the collation folds and trailing blanks ignored), in a form each engine
// answers from the host schema's unique key indexes; an empty or blank text is no
// value and equals nothing. Each engine's form is its SqlDialect's.

#include "platform/Export.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/TZConnection.h"

#include <QString>

namespace ovintra::db {

// What a unique key index holds for a text column of that width: NULL for NULL,
// an empty or a blank text. On SQLite built-in functions only, so the index means
// the same on every SQLite client.
OV_EXPORT QString TextKeySql(const QString& column, int width, Engine engine);

// The rows whose column holds `value` as the key compares it. On MySQL the
// column's own comparison (its plain index); on SQLite the key index's own
// expression. Bind `value` to the parameter.
OV_EXPORT KeyCondition TextKeyEquals(Engine engine, const QString& column, int width, const QString& parameter,
                                     const QString& value);

}  // namespace ovintra::db
