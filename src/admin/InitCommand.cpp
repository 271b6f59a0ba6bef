#include "InitCommand.h"

#include "AdminDatabase.h"
#include "CommandLine.h"
#include "hostdb/DemoData.h"
#include "hostdb/HostRoles.h"
#include "hostdb/HostSchema.h"
#include "hostdb/SchemaInstall.h"
#include "platform/db/TZConnection.h"

namespace ovintra::admin {

namespace {

// On a server the account that makes the database is its administrator, in the
// console as well: its row is written with the Administrator role, so it is not
// locked out once another user has a role (a console gives none to a login it
// meets after that). A database some user already holds a role in was made
// before, and the account running init again is not known to be its
// administrator. On SQLite the first user of the console is the administrator,
// who is not always the one who ran init.
// Returns the login written, empty when none was.
QString RecordMakerAsAdministrator(db::TZConnection& conn, bool created) {
    const QString login = hostdb::SessionLogin(conn);
    if (login.isEmpty()) return {};
    if (!created) {
        auto holders = conn.OpenCursor("SELECT COUNT(*) FROM hostuser WHERE roleid IS NOT NULL");
        if (holders->Next() && holders->Int64(0) > 0) return {};
    }
    return hostdb::EnsureAdministrator(conn, login) ? login : QString();
}

}  // namespace

int RunInitCommand(const QStringList& args, CommandIo& io) {
    const QString command = "init";
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QString("Pravi šemu Ovintra konzole s radnim statusima i poštanskim brojevima na praznoj bazi; "
                "baza koja već ima šemu ostaje nepromenjena, svaka druga neprazna baza se odbija. Ništa se "
                "ne briše. %1")
            .arg(DatabaseOption::PasswordNote()));
    const DatabaseOption database;
    const QCommandLineOption demo("demo", "Dodaje N demo zaposlenih (podrazumevano nijednog).", "N");
    const QCommandLineOption seed("seed", "Seme demo podataka (podrazumevano 1).", "S", "1");
    parser.addOptions({database.option(), demo, seed});
    if (const int done = ParseCommandLine(parser, command, args, io); done >= 0) return done;

    auto usage = [&](const QString& message) { return Report(io, command, message, ExitUsage); };
    if (!parser.positionalArguments().isEmpty())
        return usage("neočekivan argument " + parser.positionalArguments().first());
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

    const std::optional<db::ConnectionSettings> settings = database.Settings(parser, command, io);
    if (!settings) return ExitUsage;
    const QString where = settings->DisplayUrl();

    return RunSchemaChange(io, command, [&]() -> int {
        const auto connection = OpenDatabase(*settings, Access::ReadWrite);
        db::TZConnection& conn = *connection;
        const bool created = hostdb::CreateSchema(conn) == hostdb::CreateResult::Created;
        conn.StartTransaction();
        hostdb::DemoSummary reference;
        QString administrator;
        try {
            // Also what an earlier run cut off after the schema left out.
            reference = hostdb::FillReferenceData(conn);
            administrator = RecordMakerAsAdministrator(conn, created);
            conn.Commit();
        } catch (...) {
            conn.Rollback();
            throw;
        }
        if (created) {
            io.out << "Napravljena je šema Ovintra konzole (" << hostdb::HostTables().size() << " tabela, verzija "
                   << hostdb::kSchemaVersion << ") na " << where << ", sa " << reference.workingStates
                   << " radnih statusa i " << reference.places << " poštanskih brojeva.\n";
        } else if (reference.workingStates > 0 || reference.places > 0) {
            io.out << where
                   << " već ima šemu Ovintra konzole; dopunjeno je ono što je nedostajalo: " << reference.workingStates
                   << " radnih statusa i " << reference.places << " poštanskih brojeva.\n";
        } else if (!administrator.isEmpty()) {
            io.out << where << " već ima šemu Ovintra konzole.\n";
        } else {
            io.out << where << " već ima šemu Ovintra konzole; ništa nije napravljeno.\n";
        }
        if (!administrator.isEmpty())
            io.out << "Nalog " << administrator
                   << " koji je napravio bazu upisan je kao njen korisnik s ulogom Administrator.\n";
        if (employees > 0) {
            const hostdb::DemoSummary s = hostdb::FillDemoData(conn, employees, seedValue);
            io.out << "Dodato je " << s.employees << " demo zaposlenih (seme " << seedValue << "), "
                   << s.previousWorking << " perioda prethodnog zaposlenja, " << s.averageValues
                   << " prethodnih mesečnih zarada, " << s.cards << " kartica, " << s.zones << " transportnih zona i "
                   << s.users << " korisnik(a) konzole.\n";
        }
        return ExitOk;
    });
}

}  // namespace ovintra::admin
