#include "AdminDatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace ovintra::admin {

namespace {

// The console's own embedded database, where it keeps its data by default.
QString ConsoleDatabaseFile() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("ovintra/ovintra.db"));
}

}  // namespace

DatabaseOption::DatabaseOption(bool required)
    : option_("database",
              required ? QString("sqlite:PUTANJA ili mysql://korisnik@server[:port]/baza.")
                       : QString("sqlite:PUTANJA ili mysql://korisnik@server[:port]/baza (bez nje ugrađena baza "
                                 "konzole)."),
              "url"),
      required_(required) {}

QString DatabaseOption::PasswordNote() {
    return QString("Lozinka baze koje nema u adresi uzima se iz promenljive %1.").arg(kPasswordVariable);
}

std::optional<db::ConnectionSettings> DatabaseOption::Settings(const QCommandLineParser& parser, const QString& command,
                                                               CommandIo& io) const {
    db::ConnectionSettings settings;
    if (!parser.isSet(option_)) {
        if (required_) {
            Report(io, command, "--database URL je obavezan", ExitUsage);
            return std::nullopt;
        }
        settings.engine = db::Engine::SQLite;
        settings.path = ConsoleDatabaseFile();
        return settings;
    }
    try {
        settings = db::ConnectionSettings::parse(parser.value(option_));
    } catch (const OvintraError& e) {
        Report(io, command, e.message(), ExitUsage);
        return std::nullopt;
    }
    if (settings.engine == db::Engine::MySQL && settings.password.isEmpty())
        settings.password = qEnvironmentVariable(kPasswordVariable);
    return settings;
}

std::unique_ptr<db::TZConnection> OpenDatabase(db::ConnectionSettings settings, Access access) {
    if (access == Access::ReadOnly && settings.engine == db::Engine::SQLite) {
        settings.readOnly = true;
        // Said before SQLite's own, less clear, "unable to open".
        if (settings.path != ":memory:" && !QFileInfo(settings.path).isFile())
            throw OvintraError(QString("baza %1 ne postoji").arg(settings.path));
    }
    auto conn = std::make_unique<db::TZConnection>(settings);
    conn->Connect();
    return conn;
}

int Report(CommandIo& io, const QString& command, const QString& message, int code) {
    io.err << "ovintra-admin " << command << ": " << message << "\n";
    return code;
}

}  // namespace ovintra::admin
