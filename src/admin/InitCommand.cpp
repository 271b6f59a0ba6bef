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
        QString("Creates the host schema with its working states and postal codes on an empty database; "
                "a database that holds the schema already is left unchanged, any other non-empty database "
                "is refused. Nothing is ever dropped. Without a password in the URL, the password is "
                "taken from %1.")
            .arg(kPasswordVariable));
    const QCommandLineOption database("database", "sqlite:PATH or mysql://user@host[:port]/database.", "url");
    const QCommandLineOption demo("demo", "Add N demo employees (default: none).", "N");
    const QCommandLineOption seed("seed", "Seed of the demo data (default 1).", "S", "1");
    parser.addOptions({database, demo, seed});
    if (const int done = ParseCommandLine(parser, "init", args, io); done >= 0) return done;

    auto usage = [&](const QString& message) {
        io.err << "ovintra-admin init: " << message << "\n";
        return ExitUsage;
    };
    if (!parser.positionalArguments().isEmpty())
        return usage("unexpected argument " + parser.positionalArguments().first());
    if (!parser.isSet(database)) return usage("--database URL is required");
    int employees = 0;
    if (parser.isSet(demo)) {
        bool ok = false;
        employees = parser.value(demo).toInt(&ok);
        if (!ok || employees < 0 || employees > hostdb::kMaxDemoEmployees)
            return usage(QString("--demo takes a number from 0 to %1").arg(hostdb::kMaxDemoEmployees));
    }
    bool seedOk = false;
    const quint64 seedValue = parser.value(seed).toULongLong(&seedOk);
    if (!seedOk) return usage("--seed takes a whole number");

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
            io.out << "Created the host schema (" << hostdb::HostTables().size() << " tables, version "
                   << hostdb::kSchemaVersion << ") on " << where << " with " << reference.workingStates
                   << " working states and " << reference.places << " postal codes.\n";
        } else {
            io.out << where << " already holds the host schema; nothing was created.\n";
        }
        if (employees > 0) {
            const hostdb::DemoSummary s = hostdb::FillDemoData(conn, employees, seedValue);
            io.out << "Added " << s.employees << " demo employees (seed " << seedValue << "), "
                   << s.previousWorking << " previous employment periods, " << s.averageValues
                   << " previous monthly earnings, " << s.cards << " cards, " << s.zones
                   << " transport zones and " << s.users << " host user(s).\n";
        }
    } catch (const hostdb::SchemaError& e) {
        io.err << "ovintra-admin init: refused: " << e.message() << "\n";
        return ExitFailed;
    } catch (const db::OvintraError& e) {
        io.err << "ovintra-admin init: " << where << ": " << e.message() << "\n";
        return ExitFailed;
    }
    return ExitOk;
}

}  // namespace ovintra::admin
