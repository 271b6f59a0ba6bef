/*
 * Creates the host schema on a database and reads back the marker row in schemainfo that
 * identifies it. The installer first looks at the tables present: an empty database gets
 * everything, one marked with this version is left alone, and the rest are refused before any
 * write. Reading the version goes through the same table listing, so a database without schemainfo
 * is recognised without a failing query.
 */
#include "hostdb/SchemaInstall.h"

#include "hostdb/HostRoles.h"
#include "hostdb/HostSchema.h"
#include "hostdb/SchemaDdl.h"
#include "platform/db/SqlDialect.h"

#include <QStringList>

#include <algorithm>

namespace ovintra::hostdb {

namespace {

void createAll(db::TZConnection& conn) {
    for (const QString& statement : SchemaDdl(conn.Engine())) conn.ExecSQL(statement);
    // The roles and the marker row are data, so they wait until the tables exist.
    InstallShippedRoles(conn);
    conn.ExecSQL("INSERT INTO schemainfo (product, version) VALUES (:product, :version)",
                 {{"product", QString(kSchemaProduct)}, {"version", kSchemaVersion}});
}

}  // namespace

std::vector<QString> UserTables(db::TZConnection& conn) {
    std::vector<QString> names;
    // SQLite reserves this prefix for its own tables, such as sqlite_sequence; counting them could
    // make an empty database look used.
    for (QString& n : conn.TableNames())
        if (!n.startsWith("sqlite_")) names.push_back(std::move(n));
    return names;
}

// Gives nullopt when there is no schemainfo table, no row for this product, or a NULL version.
std::optional<int> HostSchemaVersion(db::TZConnection& conn) {
    const std::vector<QString> names = UserTables(conn);
    if (std::find(names.begin(), names.end(), "schemainfo") == names.end()) return std::nullopt;
    auto cursor = conn.OpenCursor("SELECT version FROM schemainfo WHERE product = :product",
                                  {{"product", QString(kSchemaProduct)}});
    if (!cursor->Next() || cursor->IsNull(0)) return std::nullopt;
    return static_cast<int>(cursor->Int64(0));
}

// An empty optional never equals a number, so an unmarked database gives false.
bool IsHostSchema(db::TZConnection& conn) { return HostSchemaVersion(conn) == kSchemaVersion; }

CreateResult CreateSchema(db::TZConnection& conn) {
    const std::vector<QString> existing = UserTables(conn);
    if (!existing.empty()) {
        const std::optional<int> version = HostSchemaVersion(conn);
        if (version == kSchemaVersion) return CreateResult::AlreadyPresent;
        if (version && *version < kSchemaVersion)
            throw SchemaError(QString("Baza ima stariju verziju %1 šeme Ovintra konzole (ovaj program radi sa "
                                      "verzijom %2); prevedite je naredbom ovintra-admin upgrade. Ništa nije "
                                      "promenjeno.")
                                  .arg(*version)
                                  .arg(kSchemaVersion));
        if (version)
            throw SchemaError(QString("Baza ima verziju %1 šeme Ovintra konzole, noviju od verzije %2 koju zna "
                                      "ovaj program. Ništa nije promenjeno.")
                                  .arg(*version)
                                  .arg(kSchemaVersion));
        // Reached with tables but no readable version, which includes what a broken run leaves
        // where DDL cannot be rolled back. Ten tables are shown as eight names and "...", while
        // the count still says 10.
        QStringList shown;
        for (std::size_t i = 0; i < existing.size() && i < 8; ++i) shown << existing[i];
        if (existing.size() > 8) shown << "...";
        throw SchemaError(QString("Baza već ima tabele (%1: %2), ali ne i šemu Ovintra konzole. "
                                  "Ništa nije promenjeno; šema se pravi samo na praznoj bazi.")
                              .arg(existing.size())
                              .arg(shown.join(", ")));
    }

    // Where DDL runs inside a transaction a failure leaves the database empty.
    // Elsewhere each statement commits; the marker row comes last, so a broken run
    // is never taken for a complete schema.
    if (conn.Dialect().TransactionalDdl()) {
        conn.StartTransaction();
        try {
            createAll(conn);
            conn.Commit();
        } catch (...) {
            conn.Rollback();
            throw;
        }
    } else {
        createAll(conn);
    }
    return CreateResult::Created;
}

}  // namespace ovintra::hostdb
