#pragma once

// The --database option every command that works on a database shares: the URL,
// the password kept out of it, opening the database and saying what went wrong,
// the same way for each command.

#include "AdminCommand.h"
#include "platform/db/TZConnection.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <functional>
#include <memory>
#include <optional>

namespace ovintra::admin {

// Lets scripts keep the password out of the URL, and so out of process lists.
inline constexpr const char* kPasswordVariable = "OVINTRA_DB_PASSWORD";

enum class Access {
    ReadWrite,
    // Commands that only read: a SQLite file is opened read-only, never created
    // and its journal mode left as it is.
    ReadOnly,
};

class DatabaseOption {
public:
    // Without `required`, a command run without the option works on the
    // console's own embedded database.
    explicit DatabaseOption(bool required = true);
    const QCommandLineOption& option() const { return option_; }
    // The sentence for the command's description about the password.
    static QString PasswordNote();

    // The database the parsed command line names. On an error prints it as a
    // usage error of `command` and returns nullopt.
    std::optional<db::ConnectionSettings> Settings(const QCommandLineParser& parser, const QString& command,
                                                   CommandIo& io) const;

private:
    QCommandLineOption option_;
    bool required_;
};

// Connects to the database; throws OvintraError with a message for the user.
// With ReadWrite the writes of the module's tables are recorded in the change
// history as the operator's (the database login, or the system user on SQLite).
std::unique_ptr<db::TZConnection> OpenDatabase(db::ConnectionSettings settings, Access access);

// Who runs the tool, as the console names its operator: the session's login as
// the server names it on MySQL, the operating-system user on SQLite.
QString OperatorLogin(db::TZConnection& conn);

// The rights of the operator's role, as the console would give them (none for an
// inactive user or one without a role); nullopt when the operator is no user of
// the console: the database's administrator, whom the tool does not restrict.
std::optional<QStringList> OperatorRights(db::TZConnection& conn);

// Prints "ovintra-admin COMMAND: message" and returns `code`.
int Report(CommandIo& io, const QString& command, const QString& message, int code = ExitFailed);
// Runs a command's work and returns its exit code; a failure it throws is
// reported under the command's name (ExitFailed).
int RunReported(CommandIo& io, const QString& command, const std::function<int()>& work);
// RunReported for the commands that lay down or change the schema: a database
// whose schema they refuse is said as refused ("odbijeno: ...").
int RunSchemaChange(CommandIo& io, const QString& command, const std::function<int()>& work);

}  // namespace ovintra::admin
