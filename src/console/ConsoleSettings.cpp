#include "console/ConsoleSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace ovintra::console {

ConsoleSettings::ConsoleSettings(QString iniPath) : path_(iniPath.isEmpty() ? DefaultFilePath() : std::move(iniPath)) {}

QString ConsoleSettings::DatabaseUrl() const {
    QSettings ini(path_, QSettings::IniFormat);
    return ini.value("database/url").toString().trimmed();
}

QString ConsoleSettings::DatabasePassword() const {
    QSettings ini(path_, QSettings::IniFormat);
    return ini.value("database/password").toString();
}

QString ConsoleSettings::DefaultFilePath() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)).filePath("console.ini");
}

QString ConsoleSettings::DefaultDatabasePath() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath("ovintra.db");
}

QString ConsoleSettings::DefaultModuleDir() {
    const QString fromEnv = qEnvironmentVariable("OVINTRA_MODULE_DIR");
    if (!fromEnv.isEmpty()) return fromEnv;
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../modules");
}

}  // namespace ovintra::console
