#pragma once

// Opens the console's database: the embedded SQLite file (made with the schema
// and demo data on first run) or a MySQL/MariaDB server. A password is taken
// from the URL, else from the console's settings, else asked for when the
// server refuses the login. Messages name the database by its URL without
// the password.

#include "platform/db/TZConnection.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace ovintra::console {

// Asks for the password of a server login; nullopt when the user cancels.
using PasswordPrompt = std::function<std::optional<QString>(const QString& displayUrl)>;
// Replaceable so tests and non-interactive runs answer without a person;
// an empty function restores the password dialog.
void SetPasswordPrompt(PasswordPrompt prompt);

struct DatabaseRequest {
    QString url;  // empty: the embedded database in the user's data folder
    QString settingsPassword;
    int demoEmployees = 200;  // filled into a new embedded database
};

// Throws OvintraError (or a subclass) with a message fit for the user.
std::unique_ptr<db::TZConnection> OpenConsoleDatabase(const DatabaseRequest& request);

}  // namespace ovintra::console
