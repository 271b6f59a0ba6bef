#pragma once

// The host's settings store: values by section and key, like an initialisation
// file, kept in the host's database. Sections and keys compare without case.
// Every read names the default for an absent or unreadable value.
//
// Two stores: the options every console shares (hostsettings: the module's
// options, the card library every console loads among them), which only the
// administrator writes; and each user's own settings (window places, list
// columns: OfUser), kept by the user's login. On MySQL the server holds both
// rules: a clerk's account may only read hostsettings, and reaches the users'
// settings only through the view hostmysettings, which shows and takes its own
// rows alone. On SQLite (one person's database) the program keeps them apart.

#include "platform/Export.h"

#include "platform/db/TZConnection.h"

#include <QString>

#include <optional>

namespace ovintra::host {

class OV_EXPORT TDBIniFile {
public:
    // The shared options. The connection stays the caller's; it must outlive the store.
    explicit TDBIniFile(db::TZConnection* connection);
    // The settings of the user logged in as `login`; on a server with accounts
    // (MySQL) those of the session's own account, as the server names it (the
    // console's user is that account), whatever `login` says.
    static TDBIniFile OfUser(db::TZConnection* connection, const QString& login);

    QString ReadString(const QString& section, const QString& ident, const QString& defaultValue) const;
    // A stored text that is no whole number reads as the default.
    int ReadInteger(const QString& section, const QString& ident, int defaultValue) const;
    // Stored as an integer, 1 or 0; any other whole number reads as true.
    bool ReadBool(const QString& section, const QString& ident, bool defaultValue) const;

    void WriteString(const QString& section, const QString& ident, const QString& value);
    void WriteInteger(const QString& section, const QString& ident, int value);
    void WriteBool(const QString& section, const QString& ident, bool value);

    bool ValueExists(const QString& section, const QString& ident) const;
    void DeleteKey(const QString& section, const QString& ident);

    // Widths of the table's columns; longer texts are refused.
    static constexpr int NameWidth = 100;
    static constexpr int ValueWidth = 4000;

private:
    db::TZConnection& Connection() const;
    // *found tells whether the key is stored; a stored NULL reads as empty text.
    QString Lookup(const QString& section, const QString& ident, bool* found) const;

    // The table (or view) and, for a user's store, the condition on its login.
    QString Table() const;
    QString Where() const;
    // Whether the server names the user (an engine with accounts), and the login as SQL.
    bool ServerDecidesLogin() const;
    QString Login() const;
    db::Params Key(const QString& section, const QString& ident) const;

    db::TZConnection* connection_;
    std::optional<QString> login_;
};

}  // namespace ovintra::host
