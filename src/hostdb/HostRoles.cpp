/*
 * Keeps the shipped roles as a constant table and writes them into a database. InstallShippedRoles
 * looks each role up by name, inserts the absent ones with their rights, then gives the
 * administrator role to users whose roleid is NULL. It works on hostrole, hostroleright and
 * hostuser, so createAll runs it only after the DDL has made those tables.
 */
#include "hostdb/HostRoles.h"

namespace ovintra::hostdb {

const std::vector<ShippedRole>& ShippedRoles() {
    using namespace rights;
    static const std::vector<ShippedRole> roles = {
        {kAdministratorRole,
         "Sva prava",
         {kEmployeesView, kEmployeesEdit, kProtectedView, kProtectedEdit, kIdentityEdit, kHistoryView, kAdmin}},
        {kClerkRole,
         "Sva prava osim podešavanja i korisnika",
         {kEmployeesView, kEmployeesEdit, kProtectedView, kProtectedEdit, kIdentityEdit, kHistoryView}},
        {kViewerRole, "Pregled zaposlenih bez zaštićenih podataka", {kEmployeesView}},
    };
    return roles;
}

namespace {

// Returns -1 when no role has this name. The unique index on hostrole.name means at most one row
// can match.
std::int64_t roleId(db::TZConnection& conn, const QString& name) {
    auto found = conn.OpenCursor("SELECT roleid FROM hostrole WHERE name = :name", {{"name", name}});
    return found->next() ? found->int64(0) : -1;
}

}  // namespace

void InstallShippedRoles(db::TZConnection& conn) {
    for (const ShippedRole& role : ShippedRoles()) {
        const QString name = QString::fromUtf8(role.name);
        if (roleId(conn, name) >= 0) continue;
        conn.ExecSQL("INSERT INTO hostrole (name, description) VALUES (:name, :description)",
                     {{"name", name}, {"description", QString::fromUtf8(role.description)}});
        // The database generates roleid, so it is read back by name before the rights can refer to
        // it.
        const std::int64_t id = roleId(conn, name);
        for (const char* right : role.rights)
            conn.ExecSQL("INSERT INTO hostroleright (roleid, rightname) VALUES (:role, :right)",
                         {{"role", QVariant::fromValue<qint64>(id)}, {"right", QString::fromUtf8(right)}});
    }
    const std::int64_t administrator = roleId(conn, kAdministratorRole);
    // Only NULL roleids are filled, so a repeated run does not touch a user who already has a
    // role.
    if (administrator >= 0)
        conn.ExecSQL("UPDATE hostuser SET roleid = :role WHERE roleid IS NULL",
                     {{"role", QVariant::fromValue<qint64>(administrator)}});
}

}  // namespace ovintra::hostdb
