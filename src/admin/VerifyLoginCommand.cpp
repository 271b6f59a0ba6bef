/*
 * Checks one employee's password against the database and answers through the exit code. The
 * employee code is first resolved to exactly one employeeid, and that id goes with the password to
 * host::VerifyEmployeeLogin, which makes the decision. The arguments and the password line are
 * dealt with before the database is opened, and it is opened read-only. Malformed calls end
 * through `usage`, while refusals and database errors end through `refuse`.
 */
#include "VerifyLoginCommand.h"

#include "AdminDatabase.h"
#include "CommandLine.h"
#include "PasswordInput.h"
#include "host/LoginCheck.h"
#include "platform/db/TZConnection.h"

#include <optional>
#include <vector>

namespace ovintra::admin {

int RunVerifyLoginCommand(const QStringList& args, CommandIo& io) {
    const QString command = "verify-login";
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QString("Proverava lozinku zaposlenog onako kako je proverava konzola. Lozinka se čita kao jedan red sa "
                "standardnog ulaza, nikad iz komandne linije. Izlazni kod 0: lozinka je prihvaćena; 1: odbijena "
                "(pogrešna lozinka, nepoznat zaposleni, zaposleni bez lozinke ili sačuvana vrednost koja nije "
                "heš). %1")
            .arg(DatabaseOption::PasswordNote()));
    const DatabaseOption database;
    const QCommandLineOption employee("employee", "Šifra zaposlenog.", "code");
    parser.addOptions({database.option(), employee});
    if (const int done = ParseCommandLine(parser, command, args, io); done >= 0) return done;

    auto usage = [&](const QString& message) { return Report(io, command, message, ExitUsage); };
    auto refuse = [&](const QString& message) { return Report(io, command, message); };
    if (!parser.positionalArguments().isEmpty())
        return usage("neočekivan argument (lozinka se zadaje na standardnom ulazu)");
    if (!parser.isSet(database.option())) return usage("--database URL je obavezan");
    if (!parser.isSet(employee) || parser.value(employee).isEmpty()) return usage("--employee ŠIFRA je obavezan");
    const QString code = parser.value(employee);

    const std::optional<db::ConnectionSettings> settings = database.Settings(parser, command, io);
    if (!settings) return ExitUsage;

    // An empty optional is reported as a line longer than kMaxPasswordBytes, which counts as wrong
    // usage and not as a refused password.
    const std::optional<QString> password = ReadPasswordLine(io);
    if (!password) return usage(QString("lozinka je duža od %1 bajtova").arg(kMaxPasswordBytes));

    try {
        const auto connection = OpenDatabase(*settings, Access::ReadOnly);
        db::TZConnection& conn = *connection;
        std::vector<int> found;
        auto cursor = conn.OpenCursor("SELECT employeeid, code FROM employee WHERE code = :code", {{"code", code}});
        while (cursor->Next()) {
            const std::string_view stored = cursor->Text(1);
            // The comparison is repeated here because a database collation may ignore case: a
            // search for `ab1` can then also return the row `AB1`, which this exact test drops.
            if (QString::fromUtf8(stored.data(), static_cast<qsizetype>(stored.size())) == code)
                found.push_back(static_cast<int>(cursor->Int64(0)));
        }
        // Ends the query before the login check uses the same connection.
        cursor.reset();
        if (found.empty()) return refuse("nema zaposlenog sa šifrom " + code);
        // With two exact matches there is no telling whose password is meant, so neither row is
        // tried.
        if (found.size() > 1) return refuse("više zaposlenih ima šifru " + code);
        if (!host::VerifyEmployeeLogin(conn, found.front(), *password)) return refuse("lozinka nije prihvaćena");
    } catch (const OvintraError& e) {
        return refuse(e.message());
    }
    io.out << "Lozinka je prihvaćena.\n";
    return ExitOk;
}

}  // namespace ovintra::admin
