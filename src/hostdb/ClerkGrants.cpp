/*
 * Holds the table privileges of a clerk's account and turns them into GRANT statements.
 * ClerkGrantStatements goes through the list from ClerkGrants and makes one statement per table,
 * all for the same quoted account. Nothing is executed here; the caller gets the texts.
 */
#include "hostdb/ClerkGrants.h"

#include "platform/db/SqlDialect.h"
#include "platform/db/TZConnection.h"

namespace ovintra::hostdb {

namespace {

// These lists are built at program start, so ClerkGrants must not be called from another file's
// static initialiser, which might run earlier.
const QStringList kRead{QStringLiteral("SELECT")};
const QStringList kAppend{QStringLiteral("SELECT"), QStringLiteral("INSERT")};
const QStringList kWrite{QStringLiteral("SELECT"), QStringLiteral("INSERT"), QStringLiteral("UPDATE"),
                         QStringLiteral("DELETE")};

// A text as a MariaDB string literal, for the parts of an account name.
QString Literal(const QString& text) {
    // Backslashes and quotes are doubled so that neither can end the literal early: a'b becomes
    // 'a''b'.
    QString quoted = text;
    quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

}  // namespace

const std::vector<TableGrant>& ClerkGrants() {
    static const std::vector<TableGrant> grants = {
        {"employee", kWrite},
        {"workingstate", kWrite},
        {"employeepreviousworking", kWrite},
        {"employeepreviousaveragevalue", kWrite},
        {"employeetransportzone", kWrite},
        {"zipcityframe", kWrite},
        {"employeecard", kWrite},
        {"employeelogin", kWrite},
        {"binarydata", kWrite},
        // Window placements and the options.
        {"hostsettings", kWrite},
        // The console adds the row of a login it meets for the first time.
        {"hostuser", kAppend},
        {"hostrole", kRead},
        {"hostroleright", kRead},
        {"changelog", kAppend},
        {"schemainfo", kRead},
    };
    return grants;
}

std::vector<QString> ClerkGrantStatements(const QString& database, const QString& user, const QString& host) {
    const db::SqlDialect& sql = db::SqlDialect::Of(db::Engine::MySQL);
    const QString account = Literal(user) + QLatin1Char('@') + Literal(host);
    std::vector<QString> statements;
    // All four parts go into a single arg call, so a "%1" inside a name is not taken for a
    // placeholder. For changelog the privileges read "SELECT, INSERT".
    for (const TableGrant& grant : ClerkGrants())
        statements.push_back(QStringLiteral("GRANT %1 ON %2.%3 TO %4")
                                 .arg(grant.privileges.join(QStringLiteral(", ")), sql.QuoteName(database),
                                      sql.QuoteName(QString::fromLatin1(grant.table)), account));
    return statements;
}

}  // namespace ovintra::hostdb
