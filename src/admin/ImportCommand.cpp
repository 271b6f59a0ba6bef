/*
 * Imports employees from a CSV file, or writes the template for one. The template branch returns
 * early and opens no database. The import reads the whole file into memory, then settles the
 * database settings, opens the connection and hands it and the bytes to TEmployeeImport. The
 * summary decides the exit code: ExitOk without problems, otherwise ExitFailed with the problems
 * in a file of their own.
 */
#include "ImportCommand.h"

#include "AdminDatabase.h"
#include "CommandLine.h"
#include "CommandOutput.h"
#include "hresources/data/HResourcesDMUnit.h"
#include "hresources/import/EmployeeImport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ovintra::admin {

namespace {

// Beside the imported file: "zaposleni.csv" gives "zaposleni-greske.csv".
QString DefaultErrorsPath(const QString& input) {
    // Only the last suffix is cut off: "zaposleni.2024.csv" gives "zaposleni.2024-greske.csv" in
    // the same directory.
    const QFileInfo info(input);
    return info.dir().filePath(info.completeBaseName() + "-greske.csv");
}

// `positional` still holds the word "template" at 0, so the file name is at 1. Without one the CSV
// goes to the standard output, and the message is left out so that it does not end up among the
// CSV lines.
int RunTemplate(const QStringList& positional, CommandIo& io) {
    const QByteArray bytes = hresources::ImportTemplateCsv(hresources::THResourcesDM());
    const QString fileName = positional.size() < 2 ? QString() : positional.at(1);
    WriteOutput(io, bytes, fileName);
    if (!fileName.isEmpty()) io.out << "Šablon za uvoz upisan u " << fileName << "\n";
    return ExitOk;
}

}  // namespace

int RunImportCommand(const QStringList& args, CommandIo& io) {
    const QString command = "import";
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QString("Uvoz zaposlenih iz CSV datoteke (UTF-8 ili windows-1250, ';' ili ','; zaglavlje sa nazivima kolona "
                "liste ili imenima kolona). \"employees DATOTEKA\": red sa kodom postojećeg zaposlenog menja "
                "njegove kolone iz datoteke, ostali redovi su novi zaposleni (kod se dodeljuje kada je prazan). "
                "Svaki red prolazi pravila forme zaposlenog; uvozi se sve ili ništa. --dry-run samo proverava. "
                "Problemi se upisuju u datoteku grešaka (red, kolona, vrednost, greška). Izlaz: 0 uvezeno, "
                "1 odbijeni redovi (ništa nije upisano), 2 pogrešna upotreba. \"template [DATOTEKA]\": prazna "
                "datoteka sa svim kolonama koje se uvoze. Bez --database radi se na ugrađenoj bazi konzole. %1")
            .arg(DatabaseOption::PasswordNote()));
    parser.addPositionalArgument("šta", "employees DATOTEKA ili template [DATOTEKA]");
    const QCommandLineOption dryRun("dry-run", "Samo proverava datoteku; baza ostaje nepromenjena.");
    const QCommandLineOption errors("errors", "Datoteka grešaka (podrazumevano IME-greske.csv pored uvezene).",
                                    "datoteka");
    const DatabaseOption database(/*required=*/false);
    parser.addOptions({dryRun, errors, database.option()});
    if (const int done = ParseCommandLine(parser, command, args, io); done >= 0) return done;

    auto usage = [&](const QString& message) { return Report(io, command, message, ExitUsage); };
    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty()) return usage("nedostaje šta se uvozi (employees ili template)");
    if (positional.first() == "template") {
        if (positional.size() > 2) return usage("neočekivan argument " + positional.at(2));
        // These would have no effect on a template, so giving one is refused rather than passed
        // over.
        if (parser.isSet(dryRun) || parser.isSet(errors) || parser.isSet(database.option()))
            return usage("template ne prima opcije uvoza");
        return RunReported(io, command, [&] { return RunTemplate(positional, io); });
    }
    if (positional.first() != "employees") return usage("nepoznato: " + positional.first());
    if (positional.size() < 2) return usage("nedostaje datoteka za uvoz");
    if (positional.size() > 2) return usage("neočekivan argument " + positional.at(2));
    const QString input = positional.at(1);
    QFile file(input);
    // The file is read before any connection is made, so an unreadable one is a usage error and
    // leaves the database alone.
    if (!file.open(QIODevice::ReadOnly))
        return usage(QString("datoteka %1 se ne može čitati: %2").arg(input, file.errorString()));
    const QByteArray bytes = file.readAll();
    file.close();

    const std::optional<db::ConnectionSettings> settings = database.Settings(parser, command, io);
    if (!settings) return ExitUsage;

    return RunReported(io, command, [&]() -> int {
        // A dry run is held back twice: by a connection opened read-only and by the flag passed to
        // Run.
        const auto connection = OpenDatabase(*settings, parser.isSet(dryRun) ? Access::ReadOnly : Access::ReadWrite);
        hresources::TEmployeeImport import(*connection, bytes);
        const hresources::TImportSummary summary = import.Run(parser.isSet(dryRun));
        // Printed before the errors file is written, so the summary is seen even when that write
        // throws and RunReported ends the command.
        io.out << hresources::ImportSummaryText(summary) << "\n";
        // A dry run comes through here too: it writes the errors file and returns ExitFailed on
        // problems, so a script can test a file by the exit code.
        if (!summary.problems.empty()) {
            const QString errorsPath = parser.isSet(errors) ? parser.value(errors) : DefaultErrorsPath(input);
            WriteOutputFile(errorsPath, hresources::ImportProblemsCsv(summary.problems));
            io.out << "Problemi su upisani u " << errorsPath << "\n";
            return ExitFailed;
        }
        return ExitOk;
    });
}

}  // namespace ovintra::admin
