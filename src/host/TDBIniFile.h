#pragma once

// The host's settings store: values by section and key, like an initialisation
// file, kept in the table hostsettings(section, ident, value) of the host's
// database. Sections and keys compare without case. Every read names the
// default for an absent or unreadable value.

#include "platform/Export.h"

#include <QString>

namespace ovintra::db {
class TZConnection;
}

namespace ovintra::host {

class OV_EXPORT TDBIniFile {
public:
    // The connection stays the caller's; it must outlive the store.
    explicit TDBIniFile(db::TZConnection* connection);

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

    db::TZConnection* connection_;
};

}  // namespace ovintra::host
