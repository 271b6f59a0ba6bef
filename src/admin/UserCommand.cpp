/*
 * Turns the arguments of `user` into one operation of UserAccounts and prints its outcome. The
 * shape of the command line is checked first, then the connection settings, then a password line
 * is read where one is needed, and the database is opened last, so a malformed call ends with
 * ExitUsage before any connection is made. The success messages follow the UserAccounts call, so
 * an exception from it leaves none of them behind.
 */
#include "UserCommand.h"

#include "AdminDatabase.h"
#include "CommandLine.h"
#include "PasswordInput.h"
#include "UserAccounts.h"
#include "platform/db/TZConnection.h"

namespace ovintra::admin {

int RunUserCommand(const QStringList& args, CommandIo& io) {
    const QString command = "user";
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QString("Korisnici konzole i njihove uloge.\n"
                "  user add IME --role ULOGA   novi korisnik; na MySQL serveru i njegov nalog baze s pravima uloge, "
                "lozinka naloga se čita kao jedan red sa standardnog ulaza\n"
                "  user role IME ULOGA         nova uloga korisnika (i prava njegovog naloga)\n"
                "  user remove IME             uklanja nalog; korisnik ostaje upisan, isključen, zbog istorije\n"
                "  user list                   korisnici, uloge i nalozi\n"
                "Na SQLite bazi IME je korisnik operativnog sistema, a prava drži samo program: ko može da čita "
                "datoteku baze, čita sve. Naredbe na serveru traže nalog koji sme da pravi naloge i daje prava "
                "(CREATE USER, GRANT OPTION). Ko pokreće add ili role upravlja korisnicima: njegov korisnik bez uloge "
                "dobija ulogu Administrator. %1")
            .arg(DatabaseOption::PasswordNote()));
    const DatabaseOption database;
    const QCommandLineOption role("role", "Uloga novog korisnika (Administrator, Kadrovik, Pregled ...).", "uloga");
    const QCommandLineOption firstName("first-name", "Ime novog korisnika.", "ime");
    const QCommandLineOption lastName("last-name", "Prezime novog korisnika.", "prezime");
    parser.addOptions({database.option(), role, firstName, lastName});
    parser.addPositionalArgument("naredba", "add, role, remove ili list");
    if (const int done = ParseCommandLine(parser, command, args, io); done >= 0) return done;

    auto usage = [&](const QString& message) { return Report(io, command, message, ExitUsage); };
    const QStringList words = parser.positionalArguments();
    if (words.isEmpty()) return usage("nedostaje naredba: add, role, remove ili list");
    const QString action = words.first();
    // The count includes the action word itself: `user role ana Pregled` gives three words, `user
    // list` one. An unknown action yields -1, which is caught first so that it gets its own
    // message and not the one about a wrong argument count.
    const qsizetype expected = action == "list"                        ? 1
                               : action == "role"                      ? 3
                               : action == "add" || action == "remove" ? 2
                                                                       : -1;
    if (expected < 0) return usage("nepoznata naredba " + action + " (add, role, remove, list)");
    if (words.size() != expected) return usage("pogrešan broj argumenata za user " + action);
    // isSet alone would accept `--role ""`, which names no role.
    if (action == "add" && (!parser.isSet(role) || parser.value(role).isEmpty()))
        return usage("--role ULOGA je obavezan");
    // Only the add branch reads these options. Refusing them elsewhere keeps `user role ana
    // Pregled --role Kadrovik` from running with one of its two roles silently dropped.
    if (action != "add" && (parser.isSet(role) || parser.isSet(firstName) || parser.isSet(lastName)))
        return usage("--role, --first-name i --last-name važe samo za user add");
    if (!parser.isSet(database.option())) return usage("--database URL je obavezan");
    const std::optional<db::ConnectionSettings> settings = database.Settings(parser, command, io);
    if (!settings) return ExitUsage;
    // Only `list` comes without a name; for the other actions the count check has already ensured
    // that index 1 exists, and index 2 for role.
    const QString login = words.size() > 1 ? words.at(1) : QString();

    QString password;
    // Only a new server account needs a password. In the other cases no input line is consumed
    // here, and on SQLite Add receives an empty string.
    if (action == "add" && settings->engine == db::Engine::MySQL) {
        const std::optional<QString> typed = ReadPasswordLine(io, QString("Lozinka naloga %1: ").arg(login));
        if (!typed) return usage(QString("lozinka je duža od %1 bajtova").arg(kMaxPasswordBytes));
        password = *typed;
    }

    return RunReported(io, command, [&]() -> int {
        // Listing asks for read-only access, the three changing actions for write access. `users`
        // holds a reference to this connection, so the connection must be declared first and
        // outlive it.
        const auto connection = OpenDatabase(*settings, action == "list" ? Access::ReadOnly : Access::ReadWrite);
        UserAccounts users(*connection);
        // Whoever manages the users is the database's administrator, in the console too.
        auto sayOperator = [&](const UserChange& change) {
            if (change.operatorMadeAdministrator)
                io.out << "Upisan je i vaš korisnik " << OperatorLogin(*connection)
                       << ", s ulogom Administrator: ko upravlja korisnicima, administrator je baze.\n";
        };
        if (action == "add") {
            const UserChange change =
                users.Add(login, parser.value(role), password, parser.value(firstName), parser.value(lastName));
            io.out << "Dodat je korisnik " << login << " s ulogom " << parser.value(role)
                   << (users.ServerAccounts() ? " i njegov nalog na serveru" : "") << ".\n";
            sayOperator(change);
        } else if (action == "role") {
            const UserChange change = users.ChangeRole(login, words.at(2));
            io.out << "Korisnik " << login << " ima ulogu " << words.at(2) << ".\n";
            // The row has the new role but the server privileges are as before, so the success
            // line alone would tell the operator too much.
            if (change.accountKept)
                io.out << "Prava vašeg naloga na serveru su ostala kakva su: nalog nije napravio ovaj program.\n";
            sayOperator(change);
        } else if (action == "remove") {
            users.Remove(login);
            io.out << "Uklonjen je korisnik " << login << (users.ServerAccounts() ? " i njegov nalog" : "") << ".\n";
        } else {
            const std::vector<UserEntry> entries = users.List();
            // The header and the rows test the same condition for the account column, which keeps
            // the tab-separated columns aligned.
            io.out << "korisnik\time\tuloga\taktivan" << (users.ServerAccounts() ? "\tnalog" : "") << "\n";
            for (const UserEntry& user : entries) {
                io.out << user.login << "\t" << user.name << "\t" << (user.role.isEmpty() ? "-" : user.role) << "\t"
                       << (user.active ? "da" : "ne");
                if (users.ServerAccounts()) {
                    // An account is expected exactly while the user is active. An inactive user
                    // whose account still exists prints `ne`, `da` and the mark; an active one
                    // without an account prints `da`, `ne` and the mark.
                    io.out << "\t" << (user.hasAccount ? "da" : "ne");
                    // What a crash between the two writes could leave: said, not hidden.
                    if (user.hasAccount != user.active) io.out << "\t(neusklađeno)";
                }
                io.out << "\n";
            }
        }
        return ExitOk;
    });
}

}  // namespace ovintra::admin
