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
    // An empty path means the default file in the user's config folder. The file
    // is read here, once. Only the default file may be absent (every value then
    // stays empty); a file named on the command line that is missing, or any
    // file that cannot be read or is not an INI file, throws OvintraError
    // naming the file: the console must not quietly open another database.
    explicit ConsoleSettings(QString iniPath = {});

    const QString& FilePath() const { return path_; }
    // Empty when the file names no database.
    const QString& DatabaseUrl() const { return url_; }
    const QString& DatabasePassword() const { return password_; }

    static QString DefaultFilePath();
    // The embedded database file in the user's data folder.
    static QString DefaultDatabasePath();
    // The module folder: OVINTRA_MODULE_DIR, else <exe dir>/../modules.
    static QString DefaultModuleDir();

private:
    QString path_;
    QString url_;
    QString password_;
};

}  // namespace ovintra::console
