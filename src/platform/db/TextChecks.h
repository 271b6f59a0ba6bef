#pragma once

// What a text holds, checked before it is stored or sent: the characters the
// single-byte Central European code page (Windows-1250) can hold (the tables on
// MySQL use it), and whether it is blank.

#include "platform/Export.h"

#include <QString>

#include <string_view>

namespace ovintra::db {

bool InCodePage1250(char16_t ch);
// Index of the first character the code page cannot hold, -1 when there is none.
OV_EXPORT int FirstOutsideCodePage1250(const QString& text);

// Whether UTF-8 text holds only blanks (or nothing), as QChar::isSpace tells;
// decided at its first letter that is not one, without decoding the rest.
OV_EXPORT bool IsBlankUtf8(std::string_view utf8);

}  // namespace ovintra::db
