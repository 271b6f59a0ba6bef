#include "ReportCommand.h"

#include "CommandLine.h"
#include "hresources/service/ServiceReport.h"
#include "platform/db/TZConnection.h"
#include "platform/rtl/DateUtils.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <optional>

namespace ovintra::admin {

namespace {

constexpr const char* kPasswordVariable = "OVINTRA_DB_PASSWORD";

// "2023-03-14" is the start of that day; "2023-03-14T10:30" that minute.
std::optional<QDateTime> ParseMoment(const QString& text) {
    const QDate day = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (day.isValid() && text.size() == 10) return QDateTime(day, QTime(0, 0));
    const QDateTime moment = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd'T'HH:mm"));
    if (moment.isValid() && text.size() == 16) return moment;
    return std::nullopt;
}

// The console's own embedded database, where it keeps its data by default.
QString ConsoleDatabaseFile() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("ovintra/ovintra.db"));
}

}  // namespace

int RunReportCommand(const QStringList& args, CommandIo& io) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QString("Izveštaji iz baze. \"service\": radni staž svih zaposlenih kod poslodavca i ukupno na zadati "
                "trenutak, kao CSV sa zaglavljem (code, lastname, firstname, employer_years, employer_months, "
                "employer_days, total_years, total_months, total_days), zaposleni po ključu. Datum bez vremena "
                "znači početak dana. Bez --database čita se ugrađena baza konzole. Lozinka koje nema u adresi "
                "uzima se iz promenljive %1.")
            .arg(kPasswordVariable));
    parser.addPositionalArgument("izveštaj", "service");
    const QCommandLineOption asOf("as-of", "Trenutak obračuna: GGGG-MM-DD ili GGGG-MM-DDTHH:MM.", "datum");
    const QCommandLineOption database("database", "sqlite:PUTANJA ili mysql://korisnik@server[:port]/baza.", "url");
    parser.addOptions({asOf, database});
    if (const int done = ParseCommandLine(parser, "report", args, io); done >= 0) return done;

    auto usage = [&](const QString& message) {
        io.err << "ovintra-admin report: " << message << "\n";
        return ExitUsage;
    };
    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty()) return usage("nedostaje izveštaj (service)");
    if (positional.first() != "service") return usage("nepoznat izveštaj " + positional.first());
    if (positional.size() > 1) return usage("neočekivan argument " + positional.at(1));
    if (!parser.isSet(asOf)) return usage("--as-of DATUM je obavezan");
    const std::optional<QDateTime> moment = ParseMoment(parser.value(asOf));
    if (!moment) return usage("--as-of prima GGGG-MM-DD ili GGGG-MM-DDTHH:MM, ne " + parser.value(asOf));

    db::ConnectionSettings settings;
    try {
        if (parser.isSet(database)) {
            settings = db::ConnectionSettings::parse(parser.value(database));
        } else {
            settings.engine = db::Engine::SQLite;
            settings.path = ConsoleDatabaseFile();
        }
    } catch (const db::OvintraError& e) {
        return usage(e.message());
    }
    // Opening a missing file would make an empty database in its place.
    if (settings.engine == db::Engine::SQLite && settings.path != ":memory:" && !QFileInfo(settings.path).isFile()) {
        io.err << "ovintra-admin report: baza " << settings.path << " ne postoji\n";
        return ExitFailed;
    }
    if (settings.engine == db::Engine::MySQL && settings.password.isEmpty())
        settings.password = qEnvironmentVariable(kPasswordVariable);

    try {
        db::TZConnection conn(settings);
        conn.Connect();
        const auto employees = hresources::ReadServiceEmployees(conn);
        const auto rows =
            hresources::ServiceReport(conn, employees, rtl::DateTimeFromQDateTime(*moment), /*all=*/true);
        const QByteArray csv = hresources::ServiceReportCsv(rows);
        io.out << QString::fromUtf8(csv);
    } catch (const db::OvintraError& e) {
        io.err << "ovintra-admin report: " << e.message() << "\n";
        return ExitFailed;
    } catch (const std::exception& e) {
        io.err << "ovintra-admin report: " << e.what() << "\n";
        return ExitFailed;
    }
    return ExitOk;
}

}  // namespace ovintra::admin
