/*
 * Brings a database to the schema version of this program and reports every step as it is taken.
 * The connection is opened for writing only after the arguments and settings have passed. When
 * steps were taken on a MySQL server, the users' accounts then get their privileges renewed, which
 * has to follow the schema change because grants are made from the tables and columns as they now
 * stand.
 */
#include "UpgradeCommand.h"

#include "AdminDatabase.h"
#include "CommandLine.h"
#include "UserAccounts.h"
#include "hostdb/HostSchema.h"
#include "hostdb/SchemaInstall.h"
#include "hostdb/SchemaUpgrade.h"

namespace ovintra::admin {

int RunUpgradeCommand(const QStringList& args, CommandIo& io) {
    const QString command = "upgrade";
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QString("Prevodi bazu koju je napravio stariji program na verziju %1 šeme Ovintra konzole, korak po korak; "
                "na SQLite svaki korak u jednoj transakciji. Baza sa ovom verzijom ostaje nepromenjena; baza "
                "novijeg programa i baza bez šeme se odbijaju. Napravite kopiju baze pre prevođenja. %2")
            .arg(hostdb::kSchemaVersion)
            .arg(DatabaseOption::PasswordNote()));
    const DatabaseOption database;
    parser.addOption(database.option());
    if (const int done = ParseCommandLine(parser, command, args, io); done >= 0) return done;
    if (!parser.positionalArguments().isEmpty())
        return Report(io, command, "neočekivan argument " + parser.positionalArguments().first(), ExitUsage);
    const std::optional<db::ConnectionSettings> settings = database.Settings(parser, command, io);
    if (!settings) return ExitUsage;
    const QString where = settings->DisplayUrl();

    return RunSchemaChange(io, command, [&]() -> int {
        auto conn = OpenDatabase(*settings, Access::ReadWrite);
        const hostdb::UpgradeOutcome outcome = hostdb::UpgradeSchema(*conn, [&](const hostdb::SchemaStep& step) {
            io.out << "Verzija " << step.to << ": " << QString::fromUtf8(step.summary) << "...\n";
            // Flushed at once, so that a long upgrade shows its progress and the last line tells
            // how far it came if a step fails.
            io.out.flush();
        });
        // No steps means the version already matched, so the grants below are left alone too.
        if (outcome.steps.empty())
            io.out << where << " već ima verziju " << outcome.to << " šeme; ništa nije promenjeno.\n";
        else
            io.out << where << " je prevedena sa verzije " << outcome.from << " na verziju " << outcome.to << ".\n";
        // What a role is granted follows the schema: the users' accounts get their role's privileges anew.
        if (!outcome.steps.empty() && conn->Engine() == db::Engine::MySQL) {
            // The upgrade has already returned here: an exception from RenewGrants fails the
            // command but does not take the schema steps back.
            const QStringList renewed = UserAccounts(*conn).RenewGrants();
            if (!renewed.isEmpty()) io.out << "Prava naloga su obnovljena po ulogama: " << renewed.join(", ") << ".\n";
        }
        return ExitOk;
    });
}

}  // namespace ovintra::admin
