#include "ReportCommand.h"

#include "AdminDatabase.h"
#include "CommandLine.h"
#include "hresources/service/ServiceReport.h"
#include "platform/db/TZConnection.h"
#include "platform/rtl/DateUtils.h"

#include <QDateTime>

#include <optional>

namespace ovintra::admin {

namespace {

// "2023-03-14" is the start of that day; "2023-03-14T10:30" that minute.
std::optional<QDateTime> ParseMoment(const QString& text) {
    const QDate day = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (day.isValid() && text.size() == 10) return QDateTime(day, QTime(0, 0));
    const QDateTime moment = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd'T'HH:mm"));
    if (moment.isValid() && text.size() == 16) return moment;
    return std::nullopt;
}

}  // namespace

int RunReportCommand(const QStringList& args, CommandIo& io) {
    const QString command = "report";
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QString("Izveštaji iz baze. \"service\": radni staž svih zaposlenih kod poslodavca i ukupno na zadati "
                "trenutak, kao CSV sa zaglavljem (code, lastname, firstname, employer_years, employer_months, "
                "employer_days, total_years, total_months, total_days), zaposleni po ključu. Datum bez vremena "
                "znači početak dana. Bez --database čita se ugrađena baza konzole. %1")
            .arg(DatabaseOption::PasswordNote()));
    parser.addPositionalArgument("izveštaj", "service");
    const QCommandLineOption asOf("as-of", "Trenutak obračuna: GGGG-MM-DD ili GGGG-MM-DDTHH:MM.", "datum");
    const DatabaseOption database(/*required=*/false);
    parser.addOptions({asOf, database.option()});
    if (const int done = ParseCommandLine(parser, command, args, io); done >= 0) return done;

    auto usage = [&](const QString& message) { return Report(io, command, message, ExitUsage); };
    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty()) return usage("nedostaje izveštaj (service)");
    if (positional.first() != "service") return usage("nepoznat izveštaj " + positional.first());
    if (positional.size() > 1) return usage("neočekivan argument " + positional.at(1));
    if (!parser.isSet(asOf)) return usage("--as-of DATUM je obavezan");
    const std::optional<QDateTime> moment = ParseMoment(parser.value(asOf));
    if (!moment) return usage("--as-of prima GGGG-MM-DD ili GGGG-MM-DDTHH:MM, ne " + parser.value(asOf));

    const std::optional<db::ConnectionSettings> settings = database.Settings(parser, command, io);
    if (!settings) return ExitUsage;

    try {
        const auto connection = OpenDatabase(*settings, Access::ReadOnly);
        db::TZConnection& conn = *connection;
        const auto employees = hresources::ReadServiceEmployees(conn);
        const auto rows = hresources::ServiceReport(conn, employees, rtl::DateTimeFromQDateTime(*moment), /*all=*/true);
        const QByteArray csv = hresources::ServiceReportCsv(rows);
        io.out << QString::fromUtf8(csv);
    } catch (const OvintraError& e) {
        return Report(io, command, e.message());
    } catch (const std::exception& e) {
        return Report(io, command, QString::fromLocal8Bit(e.what()));
    }
    return ExitOk;
}

}  // namespace ovintra::admin
