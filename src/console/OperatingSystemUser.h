#pragma once

// The operating-system user running the console, with the names from the
// account's GECOS field when it has any.

#include <QString>

namespace ovintra::console {

struct OsUser {
    QString login;
    QString firstName;
    QString lastName;
};

OsUser CurrentOsUser();
// Splits the full-name part of a GECOS field ("Ana Marić,room,phone") into
// first and last name; the last word is the last name.
void SplitGecosName(const QString& gecos, QString& firstName, QString& lastName);

}  // namespace ovintra::console
