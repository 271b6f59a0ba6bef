/*
 * Finds and reads the console's INI file and supplies the default places for settings, database
 * and modules. The constructor does all the reading, and problems with the file surface as an
 * OvintraError naming the path and the reason. Because QSettings is lenient, the file is first
 * opened and checked as plain bytes, and only then parsed.
 */
#include "console/ConsoleSettings.h"

#include "platform/db/DatabaseError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringDecoder>

namespace ovintra::console {

namespace {

// Marked noreturn because the constructor relies on it: the code after each call assumes the check
// has passed.
[[noreturn]] void Refuse(const QString& path, const QString& reason) {
    throw OvintraError(
        QStringLiteral("Datoteka podešavanja konzole %1 %2").arg(QDir::toNativeSeparators(path), reason));
}

}  // namespace

// A missing file is acceptable only at the default path, where it means nothing has been
// configured and the constructor returns without reading. A path the caller named must exist.
ConsoleSettings::ConsoleSettings(QString iniPath) : path_(iniPath.isEmpty() ? DefaultFilePath() : iniPath) {
    const QFileInfo file(path_);
    if (!file.exists()) {
        if (iniPath.isEmpty()) return;
        Refuse(path_, QStringLiteral("ne postoji."));
    }
    // QSettings takes a folder, or a file it may not open, for an empty one.
    QFile readable(path_);
    if (!file.isFile() || !readable.open(QIODevice::ReadOnly))
        Refuse(path_, QStringLiteral("ne može da se pročita (%1).")
                          .arg(file.isFile() ? readable.errorString() : QStringLiteral("nije datoteka")));
    const QString notIni =
        QStringLiteral("nije ispravna INI datoteka (odeljci kao [database], zatim redovi ključ=vrednost).");
    // QSettings lets much binary content through as no keys at all: an INI file is UTF-8 text.
    const QByteArray bytes = readable.readAll();
    // The decoded text itself is not used; the conversion is run so that hasError can tell whether
    // the bytes were valid UTF-8, and it must therefore come before that test.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString decoded = utf8(bytes);
    // readAll returns what it got even when reading broke off, so the error is checked before the
    // content is judged.
    if (readable.error() != QFileDevice::NoError)
        Refuse(path_, QStringLiteral("ne može da se pročita (%1).").arg(readable.errorString()));
    // A zero byte is valid UTF-8, so the decoder lets it pass and it needs a test of its own.
    if (utf8.hasError() || bytes.contains('\0')) Refuse(path_, notIni);
    readable.close();
    const QSettings ini(path_, QSettings::IniFormat);
    if (ini.status() == QSettings::AccessError) Refuse(path_, QStringLiteral("ne može da se pročita."));
    if (ini.status() == QSettings::FormatError) Refuse(path_, notIni);
    // Stray spaces around the URL are dropped. The password is not trimmed, since a space can be
    // part of it.
    url_ = ini.value(QStringLiteral("database/url")).toString().trimmed();
    password_ = ini.value(QStringLiteral("database/password")).toString();
}

// Qt builds this folder from the application's names, so they have to be set before the call or
// the path will differ.
QString ConsoleSettings::DefaultFilePath() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)).filePath("console.ini");
}

QString ConsoleSettings::DefaultDatabasePath() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath("ovintra.db");
}

// The environment variable goes first, and one set to nothing counts as unset. Otherwise the
// folder sits beside the program's own: /opt/app/bin gives /opt/app/modules. This needs the
// application object, which knows where the program lies.
QString ConsoleSettings::DefaultModuleDir() {
    const QString fromEnv = qEnvironmentVariable("OVINTRA_MODULE_DIR");
    if (!fromEnv.isEmpty()) return fromEnv;
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../modules");
}

}  // namespace ovintra::console
