#pragma once

// Where the console finds its database, its modules and its own settings file.
// The settings file is an INI file in the user's config folder:
//   [database]
//   url=mysql://ovintra@db.example/ovintra
//   password=...

#include <QString>

namespace ovintra::console {

class ConsoleSettings {
public:
    // An empty path means the default file in the user's config folder.
    explicit ConsoleSettings(QString iniPath = {});

    const QString& FilePath() const { return path_; }
    // Empty when the file names no database.
    QString DatabaseUrl() const;
    QString DatabasePassword() const;

    static QString DefaultFilePath();
    // The embedded database file in the user's data folder.
    static QString DefaultDatabasePath();
    // The module folder: OVINTRA_MODULE_DIR, else <exe dir>/../modules.
    static QString DefaultModuleDir();

private:
    QString path_;
};

}  // namespace ovintra::console
