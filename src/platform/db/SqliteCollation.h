#pragma once

// Text comparison on SQLite that gives the answers of the MySQL tables'
// cp1250_general_ci: case-insensitive for ASCII and the Central European
// letters (č = Č, š = Š, đ = Đ, but c ≠ č ≠ ć), and the same ordering.

#include "platform/Export.h"

#include <QString>

#include <cstdint>
#include <string_view>

struct sqlite3;

namespace ovintra::db {

// The collation's weight of one code point; code points outside code page 1250
// weigh above every letter of it and differ from each other.
OV_EXPORT std::uint32_t cp1250Weight(char32_t c);

// Compares two UTF-8 texts as the collation does: <0, 0 or >0.
OV_EXPORT int cp1250Compare(std::string_view a, std::string_view b);

// Prefix and pattern matching as LIKE does on MySQL: % and _ wildcards, a
// backslash escape unless ESCAPE names another character.
OV_EXPORT bool cp1250Like(std::string_view pattern, std::string_view text, char32_t escape = U'\\');

// The key of a text under the collation, as the unique indexes of the host
// schema hold it on SQLite: every letter the collation folds written as one
// letter, trailing blanks dropped; a null QString for an empty or blank text.
OV_EXPORT QString cp1250Key(const QString& text);
// The same key computed by SQLite from a column (or any expression) of at most
// `width` characters, with built-in functions only: an index over it means the
// same on every SQLite client, also one that never heard of CP1250_CI. NULL for
// NULL, an empty or a blank text.
OV_EXPORT QString cp1250KeySql(const QString& operand, int width);

// Replaces LIKE (two and three arguments) on the connection and adds the
// collation CP1250_CI (trailing spaces ignored, as on MySQL).
void registerCp1250Collation(sqlite3* db);

}  // namespace ovintra::db
