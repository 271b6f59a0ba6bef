/*
 * Prints the personnel card of one employee, chosen by code, into a PDF. The arguments are all
 * checked before OpenDatabase is called. The rest runs inside RunReported, which turns a thrown
 * failure into a message and an exit code. The order there matters: connection, data module, the
 * operator's rights, then the employee, and the card is built from what the module holds by then.
 */
#include "CardCommand.h"

#include "AdminDatabase.h"
#include "CommandLine.h"
#include "ModuleData.h"
#include "host/Clock.h"
#include "host/OperatingSystemUser.h"
#include "hresources/data/EmployeeAccess.h"
#include "hresources/data/HResourcesDMUnit.h"
#include "hresources/detail/PersonnelCard.h"
#include "hresources/views/HResourcesNavigatorUnit.h"

#include <QTextDocument>

namespace ovintra::admin {

namespace {

// Gives the name to print for a console user: first and last name, else the login, and an empty
// string when no row has that id. A missing half leaves no stray space: NULL and "Petrović" join
// as " Petrović", which is trimmed to "Petrović".
QString HostUserName(db::TZConnection& conn, int userId) {
    auto cursor = conn.OpenCursor(QStringLiteral("SELECT firstname, lastname, login FROM hostuser WHERE userid = :id"),
                                  {{QStringLiteral("id"), userId}});
    if (!cursor->Next()) return {};
    auto text = [&](int column) {
        if (cursor->IsNull(column)) return QString();
        const std::string_view t = cursor->Text(column);
        return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
    };
    const QString name = (text(0) + u' ' + text(1)).trimmed();
    return name.isEmpty() ? text(2) : name;
}

}  // namespace

int RunCardCommand(const QStringList& args, CommandIo& io) {
    const QString command = "card";
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QString("Karton zaposlenog sa datim kodom kao PDF: fotografija, sve grupe forme zaposlenog, prethodni radni "
                "staž sa stažom na današnji dan, prethodne zarade, datum i korisnik koji je štampao (korisnik "
                "operativnog sistema). Kad je korisnik baze (na SQLite korisnik operativnog sistema) korisnik "
                "konzole, karton sadrži samo ono što njegova uloga sme da vidi. Bez --database čita se ugrađena "
                "baza konzole. %1")
            .arg(DatabaseOption::PasswordNote()));
    parser.addPositionalArgument("kod", "Kod zaposlenog.");
    const QCommandLineOption pdf("pdf", "PDF datoteka u koju se piše karton.", "datoteka");
    const DatabaseOption database(/*required=*/false);
    parser.addOptions({pdf, database.option()});
    // ParseCommandLine answers -1 to go on, so zero or more is already the exit code, ExitOk after
    // --help included.
    if (const int done = ParseCommandLine(parser, command, args, io); done >= 0) return done;

    auto usage = [&](const QString& message) { return Report(io, command, message, ExitUsage); };
    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty()) return usage("nedostaje kod zaposlenog");
    if (positional.size() > 1) return usage("neočekivan argument " + positional.at(1));
    if (!parser.isSet(pdf) || parser.value(pdf).isEmpty()) return usage("--pdf DATOTEKA je obavezan");
    const QString code = positional.first();

    const std::optional<db::ConnectionSettings> settings = database.Settings(parser, command, io);
    if (!settings) return ExitUsage;

    return RunReported(io, command, [&]() -> int {
        const auto connection = OpenDatabase(*settings, Access::ReadOnly);
        const ModuleData module(*connection);
        // LoadEmployees below is not handed this module, yet its result is read from
        // dm.EmployeeZQ, so the module has to exist before the load.
        hresources::THResourcesDM& dm = module.dm();
        // A console user prints what their role lets them see, as the console would.
        if (const std::optional<QStringList> rights = OperatorRights(*connection))
            dm.SetAccess(hresources::TEmployeeAccess::FromRights(*rights));
        // The code is the user's text: a bound value, never part of the statement.
        hresources::LoadEmployees({hresources::THResourcesNavigatorForm::EmployeeSelect() + "WHERE e.code = :code",
                                   {{QStringLiteral("code"), code}}});
        // An unknown code shows only after the query, so it ends with ExitFailed rather than
        // ExitUsage, and before any PDF is written.
        if (dm.EmployeeZQ->IsEmpty()) return Report(io, command, QString("nema zaposlenog sa kodom %1").arg(code));
        db::TZConnection& conn = *connection;
        // The name lookup holds the connection by reference, so `print` must not be kept beyond
        // this block.
        const hresources::TCardPrint print{host::CurrentOsUser().login + " (ovintra-admin)", host::Now(),
                                           [&conn](int id) { return HostUserName(conn, id); }};
        const std::unique_ptr<QTextDocument> card = hresources::PersonnelCard(dm, print);
        hresources::WriteCardPdf(*card, parser.value(pdf));
        return ExitOk;
    });
}

}  // namespace ovintra::admin
