/*
 * Seeds the role tables from a built-in list and gives logins the Administrator role.
 * ShippedRoles() supplies the list, InstallShippedRoles() writes what the tables lack, and
 * EnsureAdministrator() adds or completes the row of one login, for instance the one
 * SessionLogin() reads from the server. Roles are found by name through roleId(), so the install
 * must come first: without an Administrator row EnsureAdministrator() writes nothing.
 */
#include "hostdb/HostRoles.h"

#include "platform/db/SqlDialect.h"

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

// Returns -1 when no role has that name; callers test the sign, so role ids must not be negative.
std::int64_t roleId(db::TZConnection& conn, const QString& name) {
    auto found = conn.OpenCursor("SELECT roleid FROM hostrole WHERE name = :name", {{"name", name}});
    return found->Next() ? found->Int64(0) : -1;
}

}  // namespace

void InstallShippedRoles(db::TZConnection& conn) {
    for (const ShippedRole& role : ShippedRoles()) {
        const QString name = QString::fromUtf8(role.name);
        // A role found by name is skipped whole, so a right taken away from it is not put back on
        // the next run.
        if (roleId(conn, name) >= 0) continue;
        conn.ExecSQL("INSERT INTO hostrole (name, description) VALUES (:name, :description)",
                     {{"name", name}, {"description", QString::fromUtf8(role.description)}});
        // The database assigns the key, so the id is read back by the name just written before the
        // rights can refer to it.
        const std::int64_t id = roleId(conn, name);
        for (const char* right : role.rights)
            conn.ExecSQL("INSERT INTO hostroleright (roleid, rightname) VALUES (:role, :right)",
                         {{"role", QVariant::fromValue<qint64>(id)}, {"right", QString::fromUtf8(right)}});
    }
    const std::int64_t administrator = roleId(conn, kAdministratorRole);
    if (administrator >= 0)
        conn.ExecSQL("UPDATE hostuser SET roleid = :role WHERE roleid IS NULL",
                     {{"role", QVariant::fromValue<qint64>(administrator)}});
}

QString SessionLogin(db::TZConnection& conn) {
    const QString expression = conn.Dialect().SessionUser();
    if (expression.isEmpty()) return {};
    auto cursor = conn.OpenCursor(QStringLiteral("SELECT ") + expression);
    return cursor->Next() && !cursor->IsNull(0) ? QString::fromUtf8(cursor->Text(0)) : QString();
}

bool EnsureAdministrator(db::TZConnection& conn, const QString& login) {
    const std::int64_t administrator = roleId(conn, kAdministratorRole);
    if (administrator < 0 || login.isEmpty()) return false;
    const QVariant role = QVariant::fromValue<qint64>(administrator);
    std::int64_t userId = -1;
    {
        auto found =
            conn.OpenCursor("SELECT userid, active, roleid FROM hostuser WHERE login = :login", {{"login", login}});
        if (found->Next()) {
            const std::string_view active = found->IsNull(1) ? std::string_view() : found->Text(1);
            // A row that already has a role or is not active ends here: NULL, empty text and 'N'
            // in active all give false, while 'Y' and 'y' go on.
            if (!found->IsNull(2) || active.empty() || (active[0] != 'Y' && active[0] != 'y')) return false;
            userId = found->Int64(0);
        }
    }
    // Still -1 means that no row has this login. The first name is cut to 50 characters, the width
    // of hostuser.firstname.
    if (userId < 0) {
        conn.ExecSQL("INSERT INTO hostuser (login, firstname, active, roleid) VALUES (:login, :firstname, 'Y', :role)",
                     {{"login", login}, {"firstname", login.left(50)}, {"role", role}});
        return true;
    }
    // Only while it still has no role: another administrator may have given it one meanwhile.
    return conn.ExecSQL("UPDATE hostuser SET roleid = :role WHERE userid = :id AND roleid IS NULL",
                        {{"role", role}, {"id", QVariant::fromValue<qint64>(userId)}}) > 0;
}

}  // namespace ovintra::hostdb
