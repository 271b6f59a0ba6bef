/*
 * Runs one of three reports named by the single positional argument. One parser knows the options
 * of all of them; history and jubilee are handed on together with the parsed options, while the
 * service report is checked and produced here. For that one the moment is parsed first, then the
 * settings are resolved, and the employees and their lengths of service are read over one
 * read-only connection and printed as CSV.
 */
#include "ReportCommand.h"

#include "AdminDatabase.h"
#include "CommandLine.h"
#include "HistoryReport.h"
#include "JubileeReport.h"
#include "hresources/service/ServiceReport.h"
#include "platform/db/TZConnection.h"
#include "platform/rtl/DateUtils.h"

#include <QDateTime>

#include <optional>

namespace ovintra::admin {

int RunReportCommand(const QStringList& args, CommandIo& io) {
    const QString command = "report";
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QString("Izveštaji iz baze. \"service\": radni staž svih zaposlenih kod poslodavca i ukupno na zadati "
                "trenutak, kao CSV sa zaglavljem (code, lastname, firstname, employer_years, employer_months, "
                "employer_days, total_years, total_months, total_days), zaposleni po ključu. Datum bez vremena "
                "znači početak dana. %1 %2 Bez --database čita se ugrađena baza konzole. %3")
            .arg(HistoryReportOptions::Description(), JubileeReportOptions::Description(),
                 DatabaseOption::PasswordNote()));
    parser.addPositionalArgument("izveštaj", "service, history ili jubilee");
    const QCommandLineOption asOf("as-of", "Trenutak obračuna: GGGG-MM-DD ili GGGG-MM-DDTHH:MM.", "datum");
    const DatabaseOption database(/*required=*/false);
    // These objects own the option definitions, and the handlers get the same objects to look the
    // values up in the parser.
    const HistoryReportOptions history;
    const JubileeReportOptions jubilee;
    // Options of every report have to be registered before parsing, because the report's name is
    // known only afterwards; otherwise its own options would be refused as unknown.
    parser.addOptions(
        {asOf, history.employee, history.since, history.until, jubilee.from, jubilee.to, database.option()});
    if (const int done = ParseCommandLine(parser, command, args, io); done >= 0) return done;

    auto usage = [&](const QString& message) { return Report(io, command, message, ExitUsage); };
    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty()) return usage("nedostaje izveštaj (service, history ili jubilee)");
    if (positional.size() > 1) return usage("neočekivan argument " + positional.at(1));
    // The two reports with their own handler leave here, so everything below concerns the service
    // report only.
    if (positional.first() == "history") return RunHistoryReport(parser, history, database, io);
    if (positional.first() == "jubilee") return RunJubileeReport(parser, jubilee, database, io);
    if (positional.first() != "service") return usage("nepoznat izveštaj " + positional.first());
    // The parser accepts these options for any report, so those of another report are refused by
    // hand instead of being silently ignored.
    if (history.AnySet(parser)) return usage("--employee, --since i --until važe samo za history");
    if (jubilee.AnySet(parser)) return usage("--from i --to važe samo za jubilee");
    if (!parser.isSet(asOf)) return usage("--as-of DATUM je obavezan");
    // A date alone means the start of that day: 2024-05-31 is taken as 2024-05-31T00:00.
    const std::optional<QDateTime> moment = ParseMoment(parser.value(asOf));
    if (!moment) return usage("--as-of prima GGGG-MM-DD ili GGGG-MM-DDTHH:MM, ne " + parser.value(asOf));

    const std::optional<db::ConnectionSettings> settings = database.Settings(parser, command, io);
    if (!settings) return ExitUsage;

    return RunReported(io, command, [&]() -> int {
        const auto connection = OpenDatabase(*settings, Access::ReadOnly);
        db::TZConnection& conn = *connection;
        const auto employees = hresources::ReadServiceEmployees(conn);
        const auto rows = hresources::ServiceReport(conn, employees, rtl::DateTimeFromQDateTime(*moment), /*all=*/true);
        const QByteArray csv = hresources::ServiceReportCsv(rows);
        // The CSV is built as UTF-8 bytes and decoded here for the text stream.
        io.out << QString::fromUtf8(csv);
        return ExitOk;
    });
}

}  // namespace ovintra::admin
