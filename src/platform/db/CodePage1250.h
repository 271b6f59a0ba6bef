#pragma once

// Which characters the single-byte Central European code page (Windows-1250)
// can hold: the tables on MySQL use it, so text is checked before it is sent.

#include "platform/Export.h"

#include <QString>

namespace ovintra::db {

bool InCodePage1250(char16_t ch);
// Index of the first character the code page cannot hold, -1 when there is none.
OV_EXPORT int FirstOutsideCodePage1250(const QString& text);

}  // namespace ovintra::db
