/*
 * Takes a subcommand from its --database option to an open connection, and turns its failures into
 * one line on the error stream and an exit code. Settings reads the option, OpenDatabase connects
 * and, for writing, names the operator for the change history, and OperatorRights looks up what
 * that operator may do. OperatorLogin decides who the operator is for both. OpenDatabase throws on
 * failure, so it belongs inside work passed to RunReported or RunSchemaChange.
 */
#include "AdminDatabase.h"

#include "host/ChangeLog.h"
#include "host/OperatingSystemUser.h"
#include "hostdb/HostRoles.h"
#include "hostdb/SchemaInstall.h"
#include "platform/rtl/OvintraError.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace ovintra::admin {

// The first source that applies wins: a non-empty session login, then the connection's user on
// MySQL, and otherwise the operating system user, as for a SQLite file with no session.
QString OperatorLogin(db::TZConnection& conn) {
    if (const QString session = hostdb::SessionLogin(conn); !session.isEmpty()) return session;
    if (conn.Engine() == db::Engine::MySQL) return conn.Settings().user;
    return host::CurrentOsUser().login;
}

namespace {

// The tool's writes of the module's tables go into the change history as the
// operator's; the hostuser row is theirs when there is one (a new database has none yet).
void RecordAsOperator(db::TZConnection& conn) {
    const QString login = OperatorLogin(conn);
    // Stays empty when the login has no hostuser row or the query fails; the changes are then
    // recorded under the login alone.
    std::optional<std::int64_t> userId;
    try {
        auto cursor = conn.OpenCursor(QStringLiteral("SELECT userid FROM hostuser WHERE login = :login"),
                                      {{QStringLiteral("login"), login}});
        if (cursor->Next()) userId = cursor->Int64(0);
    } catch (const db::DatabaseError&) {
        // No schema yet: nothing of the module is written before it exists.
    }
    host::RecordChanges(conn, userId, login);
}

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

// An empty result means the error has already been reported, so the caller only has to stop.
// Leaving the option out is an error only when it is required; otherwise the console's own SQLite
// file is used.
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
        settings = db::ConnectionSettings::Parse(parser.value(option_));
    } catch (const OvintraError& e) {
        Report(io, command, e.message(), ExitUsage);
        return std::nullopt;
    }
    // A password in the URL wins; the environment variable is read only for MySQL and only when
    // the URL has none.
    if (settings.engine == db::Engine::MySQL && settings.password.isEmpty())
        settings.password = qEnvironmentVariable(kPasswordVariable);
    return settings;
}

std::unique_ptr<db::TZConnection> OpenDatabase(db::ConnectionSettings settings, Access access) {
    // SQLite would create a missing file when opened for writing, so reading sets the read-only
    // flag and checks for the file first. An in-memory database has no file and skips the check.
    if (access == Access::ReadOnly && settings.engine == db::Engine::SQLite) {
        settings.readOnly = true;
        // Said before SQLite's own, less clear, "unable to open".
        if (settings.path != ":memory:" && !QFileInfo(settings.path).isFile())
            throw OvintraError(QString("baza %1 ne postoji").arg(settings.path));
    }
    auto conn = std::make_unique<db::TZConnection>(settings);
    conn->Connect();
    // Must follow Connect(), because finding the operator queries the database.
    if (access == Access::ReadWrite) RecordAsOperator(*conn);
    return conn;
}

// No value means the login has no hostuser row; an empty list means the user exists but is
// inactive or has a role without rights. Callers can tell the two apart.
std::optional<QStringList> OperatorRights(db::TZConnection& conn) {
    auto user = conn.OpenCursor(QStringLiteral("SELECT userid, active FROM hostuser WHERE login = :login"),
                                {{QStringLiteral("login"), OperatorLogin(conn)}});
    if (!user->Next()) return std::nullopt;
    QStringList rights;
    const std::string_view active = user->IsNull(1) ? std::string_view() : user->Text(1);
    // Only a value starting with Y or y counts as active; NULL, an empty text or "N" gives the
    // empty list.
    if (active.empty() || (active[0] != 'Y' && active[0] != 'y')) return rights;
    auto held = conn.OpenCursor(
        QStringLiteral("SELECT rr.rightname FROM hostuser AS u JOIN hostroleright AS rr ON rr.roleid = u.roleid "
                       "WHERE u.userid = :id"),
        {{QStringLiteral("id"), QVariant::fromValue<qlonglong>(user->Int64(0))}});
    while (held->Next()) rights << QString::fromUtf8(held->Text(0));
    return rights;
}

// Hands the code back so that a caller can print and return in one statement.
int Report(CommandIo& io, const QString& command, const QString& message, int code) {
    io.err << "ovintra-admin " << command << ": " << message << "\n";
    return code;
}

// An exception derived from neither type passes through to the caller.
int RunReported(CommandIo& io, const QString& command, const std::function<int()>& work) {
    try {
        return work();
    } catch (const OvintraError& e) {
        return Report(io, command, e.message());
    } catch (const std::exception& e) {
        return Report(io, command, QString::fromLocal8Bit(e.what()));
    }
}

// The inner handler catches SchemaError before RunReported's general ones can, to mark it as a
// refusal: message "x" from init prints "ovintra-admin init: odbijeno: x". Other exceptions go on
// to RunReported.
int RunSchemaChange(CommandIo& io, const QString& command, const std::function<int()>& work) {
    return RunReported(io, command, [&]() -> int {
        try {
            return work();
        } catch (const hostdb::SchemaError& e) {
            return Report(io, command, "odbijeno: " + e.message());
        }
    });
}

}  // namespace ovintra::admin
