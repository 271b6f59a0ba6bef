#pragma once

// Text compared as the tables compare it, MySQL's cp1250_general_ci:
// case-insensitive for ASCII and the Central European letters (č = Č, š = Š,
// đ = Đ, but c ≠ č ≠ ć), trailing blanks ignored, and the same ordering. Every
// engine answers so (SQLite through SqliteCollation), and so does the program
// where it compares or sorts values itself.

#include "platform/Export.h"

#include <QString>

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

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
// schema hold it: every letter the collation folds written as one letter,
// trailing blanks dropped; a null QString for an empty or blank text.
OV_EXPORT QString cp1250Key(const QString& text);

// The code points the key writes as another one, (from, to) in ascending order.
const std::vector<std::pair<char32_t, char32_t>>& cp1250KeyChanges();

// Decodes one code point of UTF-8 at text[pos] and moves pos past it; a
// malformed byte stands for itself, shifted out of the range of real code points.
char32_t nextCodePoint(std::string_view text, std::size_t& pos);

}  // namespace ovintra::db
