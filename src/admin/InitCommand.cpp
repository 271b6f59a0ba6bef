#include "InitCommand.h"

#include "CommandLine.h"
#include "hostdb/DemoData.h"
#include "hostdb/HostSchema.h"
#include "hostdb/SchemaInstall.h"
#include "platform/db/TZConnection.h"

namespace ovintra::admin {

namespace {

// Lets scripts keep the password out of the URL, and so out of process lists.
constexpr const char* kPasswordVariable = "OVINTRA_DB_PASSWORD";

}  // namespace

int RunInitCommand(const QStringList& args, CommandIo& io) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QString("Pravi šemu Ovintra konzole s radnim statusima i poštanskim brojevima na praznoj bazi; "
                "baza koja već ima šemu ostaje nepromenjena, svaka druga neprazna baza se odbija. Ništa se "
                "ne briše. Lozinka koje nema u adresi uzima se iz promenljive %1.")
            .arg(kPasswordVariable));
    const QCommandLineOption database("database", "sqlite:PUTANJA ili mysql://korisnik@server[:port]/baza.", "url");
    const QCommandLineOption demo("demo", "Dodaje N demo zaposlenih (podrazumevano nijednog).", "N");
    const QCommandLineOption seed("seed", "Seme demo podataka (podrazumevano 1).", "S", "1");
    parser.addOptions({database, demo, seed});
    if (const int done = ParseCommandLine(parser, "init", args, io); done >= 0) return done;

    auto usage = [&](const QString& message) {
        io.err << "ovintra-admin init: " << message << "\n";
        return ExitUsage;
    };
    if (!parser.positionalArguments().isEmpty())
        return usage("neočekivan argument " + parser.positionalArguments().first());
    if (!parser.isSet(database)) return usage("--database URL je obavezan");
    int employees = 0;
    if (parser.isSet(demo)) {
        bool ok = false;
        employees = parser.value(demo).toInt(&ok);
        if (!ok || employees < 0 || employees > hostdb::kMaxDemoEmployees)
            return usage(QString("--demo prima broj od 0 do %1").arg(hostdb::kMaxDemoEmployees));
    }
    bool seedOk = false;
    const quint64 seedValue = parser.value(seed).toULongLong(&seedOk);
    if (!seedOk) return usage("--seed prima ceo broj");

    db::ConnectionSettings settings;
    try {
        settings = db::ConnectionSettings::parse(parser.value(database));
    } catch (const db::OvintraError& e) {
        return usage(e.message());
    }
    if (settings.engine == db::Engine::MySQL && settings.password.isEmpty())
        settings.password = qEnvironmentVariable(kPasswordVariable);
    const QString where = settings.displayUrl();

    try {
        db::TZConnection conn(settings);
        conn.Connect();
        if (hostdb::CreateSchema(conn) == hostdb::CreateResult::Created) {
            const hostdb::DemoSummary reference = hostdb::FillReferenceData(conn);
            io.out << "Napravljena je šema Ovintra konzole (" << hostdb::HostTables().size() << " tabela, verzija "
                   << hostdb::kSchemaVersion << ") na " << where << ", sa " << reference.workingStates
                   << " radnih statusa i " << reference.places << " poštanskih brojeva.\n";
        } else {
            io.out << where << " već ima šemu Ovintra konzole; ništa nije napravljeno.\n";
        }
        if (employees > 0) {
            const hostdb::DemoSummary s = hostdb::FillDemoData(conn, employees, seedValue);
            io.out << "Dodato je " << s.employees << " demo zaposlenih (seme " << seedValue << "), "
                   << s.previousWorking << " perioda prethodnog zaposlenja, " << s.averageValues
                   << " prethodnih mesečnih zarada, " << s.cards << " kartica, " << s.zones
                   << " transportnih zona i " << s.users << " korisnik(a) konzole.\n";
        }
    } catch (const hostdb::SchemaError& e) {
        io.err << "ovintra-admin init: odbijeno: " << e.message() << "\n";
        return ExitFailed;
    } catch (const db::OvintraError& e) {
        io.err << "ovintra-admin init: " << e.message() << "\n";
        return ExitFailed;
    }
    return ExitOk;
}

}  // namespace ovintra::admin
