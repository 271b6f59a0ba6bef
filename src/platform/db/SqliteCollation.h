#pragma once

// The tables' text comparison (see TextCollation.h) on SQLite: the collation
// CP1250_CI, LIKE, and the text key as an expression of built-in functions.

#include "platform/Export.h"

#include <QString>

struct sqlite3;

namespace ovintra::db {

// The key of TextCollation's cp1250Key computed by SQLite from a column (or any
// expression) of at most `width` characters, with built-in functions only: an
// index over it means the same on every SQLite client, also one that never heard
// of CP1250_CI. NULL for NULL, an empty or a blank text.
OV_EXPORT QString cp1250KeySql(const QString& operand, int width);

// Replaces LIKE (two and three arguments) on the connection and adds the
// collation CP1250_CI (trailing spaces ignored, as on MySQL).
void registerCp1250Collation(sqlite3* db);

}  // namespace ovintra::db
