#pragma once

// The operating-system user running the program, with the names from the
// account's GECOS field when it has any: on the embedded database the console's
// operator, and who runs the admin tool.

#include "platform/Export.h"

#include <QString>

namespace ovintra::host {

struct OsUser {
    QString login;
    QString firstName;
    QString lastName;
};

OV_EXPORT OsUser CurrentOsUser();
// Splits the full-name part of a GECOS field ("Ana Marić,room,phone") into
// first and last name; the last word is the last name.
OV_EXPORT void SplitGecosName(const QString& gecos, QString& firstName, QString& lastName);

}  // namespace ovintra::host
