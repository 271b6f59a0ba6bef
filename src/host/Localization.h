#pragma once

// The program's language and formats: Serbian Latin everywhere a user looks.

#include "platform/Export.h"

#include <QLocale>

namespace ovintra::host {

// sr_Latn_RS: month and day names, Monday first, ',' as the decimal separator and
// '.' for thousands.
OV_EXPORT QLocale SerbianLocale();

// Makes the Serbian locale the default (calendars, date and number widgets), shows
// and reads field values with its separators, and installs the translation of the
// texts of Qt's own dialogs (file, print, preview, message-box buttons). Call once,
// after the application object exists. False when the translation could not be
// loaded (the program still runs, with Qt's English texts in its dialogs).
OV_EXPORT bool InstallSerbianLocale();

}  // namespace ovintra::host
