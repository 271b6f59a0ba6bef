/*
 * Exports or anonymises the data of one employee, found by code. The arguments are checked in full
 * first, then the connection settings, and only then is the database opened, read-only for an
 * export and writable for anonymising. Both actions share the lookup that turns the code into the
 * employee's key. From there they part: one prints the text of the outcome, the other builds a
 * JSON document and writes it out.
 */
#include "PersonCommand.h"

#include "AdminDatabase.h"
#include "CommandLine.h"
#include "CommandOutput.h"
#include "PersonExport.h"
#include "host/Clock.h"
#include "host/OperatingSystemUser.h"
#include "hresources/changes/EmployeeAnonymise.h"

#include <QJsonDocument>

namespace ovintra::admin {

int RunPersonCommand(const QStringList& args, CommandIo& io) {
    const QString command = "person";
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QString("Podaci o jednoj osobi po zakonu o zaštiti podataka o ličnosti. \"export KOD\": sve što baza čuva "
                "o zaposlenom (red zaposlenog, prethodni staž i zarade, kartice, prijava bez lozinke, fotografija "
                "kao base64) sa istorijom izmena, kao JSON; bez --output na standardni izlaz. \"anonymise KOD\": "
                "za bivšeg zaposlenog (datum prestanka rada prošao, nije aktivan) briše zaštićene i lične podatke, "
                "ime, prethodne zarade, fotografiju, prijavu i kartice, a zadržava kod, datume i staž; iz istorije "
                "izmena uklanja te vrednosti (stavke ostaju), sve u jednoj transakciji, zabeleženo u istoriji. "
                "Izlaz 0: urađeno (i kad nema više šta), 1: odbijeno ili greška, 2: pogrešna upotreba. Bez "
                "--database ugrađena baza konzole. %1")
            .arg(DatabaseOption::PasswordNote()));
    parser.addPositionalArgument("radnja", "export ili anonymise");
    parser.addPositionalArgument("kod", "Kod zaposlenog.");
    const QCommandLineOption output("output", "Datoteka u koju se piše JSON.", "datoteka");
    const DatabaseOption database(/*required=*/false);
    parser.addOptions({output, database.option()});
    // A result of zero or more is an exit code and ends the command here; a negative one means the
    // arguments were parsed and the command goes on.
    if (const int done = ParseCommandLine(parser, command, args, io); done >= 0) return done;

    auto usage = [&](const QString& message) { return Report(io, command, message, ExitUsage); };
    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty()) return usage("nedostaje radnja (export, anonymise)");
    const QString action = positional.first();
    // The action is checked before the number of arguments, so an unknown action is reported as
    // such even when the code is missing too.
    if (action != "export" && action != "anonymise") return usage("nepoznata radnja " + action);
    if (positional.size() < 2) return usage("nedostaje kod zaposlenog");
    if (positional.size() > 2) return usage("neočekivan argument " + positional.at(2));
    // An empty name has to be refused here: further down an empty value stands for an absent
    // --output, and the JSON with personal data would go to standard output.
    if (parser.isSet(output) && parser.value(output).isEmpty()) return usage("--output bez imena datoteke");
    if (action == "anonymise" && parser.isSet(output)) return usage("--output važi samo za export");
    const QString code = positional.at(1);

    const std::optional<db::ConnectionSettings> settings = database.Settings(parser, command, io);
    if (!settings) return ExitUsage;
    return RunReported(io, command, [&]() -> int {
        // ReadWrite records the anonymisation as the operator's.
        const auto connection = OpenDatabase(*settings, action == "anonymise" ? Access::ReadWrite : Access::ReadOnly);
        const std::optional<std::int64_t> id = EmployeeByCode(*connection, code);
        if (!id) return Report(io, command, QString("nema zaposlenog sa kodom %1").arg(code));
        if (action == "anonymise") {
            // Today's date goes along with the key, since only somebody whose last working day has
            // passed may be anonymised.
            const hresources::TAnonymiseOutcome outcome =
                hresources::AnonymiseEmployee(*connection, *id, host::Now().date());
            io.out << hresources::AnonymiseOutcomeText(outcome) << "\n";
            return ExitOk;
        }
        QJsonObject document = PersonExport(*connection, *id);
        // These three keys join the top level that PersonExport filled, so they must differ from
        // its section names: insert replaces a value already stored under the same key.
        document.insert("code", code);
        document.insert("exportedAt", host::Now().toString(Qt::ISODate));
        document.insert("exportedBy", host::CurrentOsUser().login);
        WriteOutput(io, QJsonDocument(document).toJson(QJsonDocument::Indented), parser.value(output));
        return ExitOk;
    });
}

}  // namespace ovintra::admin
