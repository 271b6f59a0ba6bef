/*
 * Exports the employees as CSV or XLSX. The options are checked before the database is opened,
 * then the employees are loaded through a data module and the chosen columns are read from its
 * EmployeeZQ. XLSX goes directly to its file, while CSV is built in memory and handed to
 * WriteOutput, which picks the file or the standard output. Failures thrown on the way are
 * reported by RunReported.
 */
#include "ExportCommand.h"

#include "AdminDatabase.h"
#include "CommandLine.h"
#include "CommandOutput.h"
#include "ModuleData.h"
#include "hresources/data/HResourcesDMUnit.h"
#include "hresources/views/GridCsvExport.h"
#include "hresources/views/GridXlsxExport.h"
#include "hresources/views/HResourcesNavigatorUnit.h"
#include "hresources/views/ListColumns.h"

namespace ovintra::admin {

namespace {

// With `all` the columns come from DetailExportColumns, otherwise from the console's list. The
// list's names are copied first, so dropping one here leaves the console's list as it is.
std::vector<hresources::TExportColumn> Columns(hresources::THResourcesDM& dm, bool all) {
    if (all) return hresources::DetailExportColumns(*dm.EmployeeZQ);
    QStringList names = hresources::EmployeeListColumns();
    // As in the console's list: the whole years only while the option computes them.
    if (!dm.CalculateWorkingYearsOption()) names.removeAll(QLatin1String(hresources::kWorkingYearsColumn));
    return hresources::FieldExportColumns(*dm.EmployeeZQ, names);
}

}  // namespace

int RunExportCommand(const QStringList& args, CommandIo& io) {
    const QString command = "export";
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QString("Izvoz iz baze. \"employees\": svi zaposleni kao u spisku konzole (po prezimenu, imenu i kodu). "
                "CSV je kao izvoz spiska (UTF-8 sa BOM, ';', CRLF); XLSX ima tipizovane ćelije (brojevi, datumi, "
                "da/ne), red naslova i širine kolona. --columns list: kolone spiska; all: sva polja forme "
                "zaposlenog. Bez --output CSV ide na standardni izlaz. Bez --database čita se ugrađena baza "
                "konzole. %1")
            .arg(DatabaseOption::PasswordNote()));
    parser.addPositionalArgument("šta", "employees");
    const QCommandLineOption format("format", "csv ili xlsx.", "format");
    const QCommandLineOption output("output", "Datoteka u koju se piše (za xlsx obavezna).", "datoteka");
    const QCommandLineOption columns("columns", "list (podrazumevano) ili all.", "kolone", "list");
    const DatabaseOption database(/*required=*/false);
    parser.addOptions({format, output, columns, database.option()});
    if (const int done = ParseCommandLine(parser, command, args, io); done >= 0) return done;

    auto usage = [&](const QString& message) { return Report(io, command, message, ExitUsage); };
    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty()) return usage("nedostaje šta se izvozi (employees)");
    if (positional.first() != "employees") return usage("nepoznat izvoz " + positional.first());
    if (positional.size() > 1) return usage("neočekivan argument " + positional.at(1));
    if (!parser.isSet(format)) return usage("--format csv|xlsx je obavezan");
    // Lower-cased, so "CSV" and "Xlsx" pass, while the message below still quotes the word as
    // typed. The value of --columns is compared exactly, so "All" is refused.
    const QString kind = parser.value(format).toLower();
    if (kind != "csv" && kind != "xlsx") return usage("--format prima csv ili xlsx, ne " + parser.value(format));
    if (kind == "xlsx" && !parser.isSet(output)) return usage("xlsx se piše samo u datoteku: --output DATOTEKA");
    // WriteOutput takes an empty name to mean the standard output, so "--output=" would send the
    // CSV there instead of failing.
    if (parser.isSet(output) && parser.value(output).isEmpty()) return usage("--output bez imena datoteke");
    // Has a value even without the option, as "list" is its default.
    const QString which = parser.value(columns);
    if (which != "list" && which != "all") return usage("--columns prima list ili all, ne " + which);

    const std::optional<db::ConnectionSettings> settings = database.Settings(parser, command, io);
    if (!settings) return ExitUsage;

    return RunReported(io, command, [&]() -> int {
        const auto connection = OpenDatabase(*settings, Access::ReadOnly);
        const ModuleData module(*connection);
        hresources::THResourcesDM& dm = module.dm();
        // EmployeeSelect is used as it stands, with nothing bound; the card command adds a WHERE
        // to the same text to get one employee.
        hresources::LoadEmployees({hresources::THResourcesNavigatorForm::EmployeeSelect(), {}});
        const std::vector<hresources::TExportColumn> chosen = Columns(dm, which == "all");
        if (kind == "xlsx") {
            hresources::WriteDataSetXlsx(*dm.EmployeeZQ, chosen, parser.value(output), QStringLiteral("Zaposleni"));
        } else {
            // Without --output, value() is an empty string and the bytes go to the standard
            // output.
            WriteOutput(io, hresources::DataSetCsv(*dm.EmployeeZQ, chosen), parser.value(output));
        }
        return ExitOk;
    });
}

}  // namespace ovintra::admin
