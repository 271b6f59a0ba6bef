/*
 * Brings a deleted employee back from the change history by code. The command line and the
 * settings are checked first; then, on one writable connection, the deletion is looked up by code
 * and the restoring is done by the key found there. A code without a recorded deletion is reported
 * and nothing is written.
 */
#include "RestoreEmployeeCommand.h"

#include "AdminDatabase.h"
#include "CommandLine.h"
#include "hresources/changes/EmployeeRestore.h"

namespace ovintra::admin {

int RunRestoreEmployeeCommand(const QStringList& args, CommandIo& io) {
    const QString command = "restore-employee";
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QString("Vraća obrisanog zaposlenog sa tim kodom iz istorije izmena: njegov ključ, kod i podatke koji mu "
                "pripadaju, u jednoj transakciji, zabeleženo kao vraćanje. Vraća se poslednje brisanje. Odbija se kad "
                "kod ili JMBG u međuvremenu ima drugi zaposleni. Izlaz 0: vraćen, 1: odbijeno ili greška, 2: pogrešna "
                "upotreba. Bez --database radi na ugrađenoj bazi konzole. %1")
            .arg(DatabaseOption::PasswordNote()));
    parser.addPositionalArgument("kod", "Kod obrisanog zaposlenog.");
    const DatabaseOption database(/*required=*/false);
    parser.addOption(database.option());
    if (const int done = ParseCommandLine(parser, command, args, io); done >= 0) return done;
    const QStringList positional = parser.positionalArguments();
    // A code of blanks only counts as missing, because nothing would be left of it after the
    // trimming below.
    if (positional.isEmpty() || positional.first().trimmed().isEmpty())
        return Report(io, command, "nedostaje kod zaposlenog", ExitUsage);
    if (positional.size() > 1) return Report(io, command, "neočekivan argument " + positional.at(1), ExitUsage);
    const std::optional<db::ConnectionSettings> settings = database.Settings(parser, command, io);
    if (!settings) return ExitUsage;

    // Blanks around the code are dropped before the search, so " 0042 " finds the employee 0042.
    const QString code = positional.first().trimmed();
    return RunReported(io, command, [&]() -> int {
        const auto connection = OpenDatabase(*settings, Access::ReadWrite);
        // OpenDatabase records the writes as the operator's.
        const auto deleted = hresources::FindDeletedEmployee(*connection, code);
        if (!deleted) return Report(io, command, QString("nema obrisanog zaposlenog sa kodom %1").arg(code));
        // The restoring goes by the key of the deletion found, not by the code, so lookup and
        // restore speak of the same employee.
        const hresources::TRestoreOutcome outcome = hresources::RestoreEmployee(*connection, deleted->id);
        io.out << hresources::RestoreOutcomeText(outcome) << "\n";
        return ExitOk;
    });
}

}  // namespace ovintra::admin
