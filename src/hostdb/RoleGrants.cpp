/*
 * Turns the rights of a role into the GRANT statements for one database account. RightGrants() is
 * the fixed table of what each right opens, and RoleGrantStatements() walks it, keeps the rows
 * that apply and builds the text. Where a row covers only part of the employee table, the column
 * names come from the server through EmployeeColumns() and are filtered by the caller's
 * isProtected. The statements are only returned; nothing here executes them.
 */
#include "hostdb/RoleGrants.h"

#include "hostdb/HostRoles.h"
#include "hostdb/HostSchema.h"
#include "platform/db/SqlDialect.h"

namespace ovintra::hostdb {

namespace {

// The MySQL dialect is fixed here, whatever engine the connection uses, because the names go into
// MySQL statements.
QString Quoted(const QString& identifier) { return db::SqlDialect::Of(db::Engine::MySQL).QuoteName(identifier); }

// With `stored`, the columns a statement can write (no generated ones).
QStringList EmployeeColumns(db::TZConnection& conn, const QString& database, bool stored) {
    QStringList columns;
    auto cursor = conn.OpenCursor(
        QStringLiteral("SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = :db AND "
                       "TABLE_NAME = 'employee'%1 ORDER BY ORDINAL_POSITION")
            .arg(stored ? QStringLiteral(" AND IS_GENERATED = 'NEVER'") : QString()),
        {{"db", database}});
    while (cursor->Next()) columns << QString::fromUtf8(cursor->Text(0));
    return columns;
}

}  // namespace

const std::vector<RightGrant>& RightGrants() {
    using namespace rights;
    using enum GrantColumns;
    // Rows for different rights add up. A row limited to some columns carries a single privilege,
    // because the column list is appended to the end of the text and would bind only the last of
    // several.
    static const std::vector<RightGrant> grants = {
        {nullptr, "schemainfo", "SELECT"},
        {nullptr, "hostuser", "SELECT"},
        {nullptr, "hostrole", "SELECT"},
        {nullptr, "hostroleright", "SELECT"},
        {nullptr, "hostsettings", "SELECT"},
        {nullptr, kOwnSettingsView, "SELECT, INSERT, UPDATE, DELETE"},

        {kEmployeesView, "workingstate", "SELECT"},
        {kEmployeesView, "zipcityframe", "SELECT"},
        {kEmployeesView, "employeetransportzone", "SELECT"},
        {kEmployeesView, "employeepreviousworking", "SELECT"},
        {kEmployeesView, "employeecard", "SELECT"},
        {kEmployeesView, "employee", "SELECT", Unprotected, kProtectedView},
        {kProtectedView, "employee", "SELECT"},
        {kProtectedView, "employeepreviousaveragevalue", "SELECT"},
        {kProtectedView, "binarydata", "SELECT"},

        {kEmployeesEdit, "employeepreviousworking", "INSERT, UPDATE, DELETE"},
        {kEmployeesEdit, "employeetransportzone", "INSERT, UPDATE, DELETE"},
        {kEmployeesEdit, "changelog", "INSERT"},
        {kEmployeesEdit, "employee", "UPDATE", UnprotectedStored, kProtectedEdit},
        {kProtectedEdit, "employee", "INSERT, UPDATE, DELETE"},
        {kProtectedEdit, "employeepreviousaveragevalue", "INSERT, UPDATE, DELETE"},
        {kProtectedEdit, "binarydata", "INSERT, UPDATE, DELETE"},
        // Deleting an employee deletes what belongs to the employee.
        {kProtectedEdit, "employeecard", "DELETE"},
        {kProtectedEdit, "employeelogin", "DELETE"},

        {kIdentityEdit, "employeelogin", "SELECT, INSERT, UPDATE, DELETE"},
        {kHistoryView, "changelog", "SELECT"},
    };
    return grants;
}

QStringList RoleGrantStatements(db::TZConnection& conn, const QString& database, const QString& account,
                                const QStringList& rights, const ProtectedColumn& isProtected) {
    // False for nullptr, so a row without `unless` is not dropped by it; a row without `right`
    // needs the separate test in the loop.
    auto has = [&rights](const char* right) { return right && rights.contains(QLatin1String(right)); };
    const QString db = Quoted(database);
    QStringList grants;
    if (has(rights::kAdmin)) {
        grants << QStringLiteral("GRANT ALL PRIVILEGES ON %1.* TO %2").arg(db, account);
        return grants;
    }
    for (const RightGrant& grant : RightGrants()) {
        // With employees.view alone, the employee table gets SELECT on its unprotected columns;
        // with protected.view as well, that row is skipped and the whole-table SELECT applies.
        if ((grant.right && !has(grant.right)) || has(grant.unless)) continue;
        QString privileges = QLatin1String(grant.privileges);
        if (grant.columns != GrantColumns::Whole) {
            const bool stored = grant.columns == GrantColumns::UnprotectedStored;
            QStringList open;
            // employeeid is left out of the UPDATE list only, so this grant lets an account read
            // the key but not change it.
            for (const QString& column : EmployeeColumns(conn, database, stored))
                if (!isProtected(column) && !(stored && column == QLatin1String("employeeid"))) open << Quoted(column);
            // An empty list would end the text in " ()", which GRANT does not accept, so the row
            // yields no statement.
            if (open.isEmpty()) continue;
            privileges += QStringLiteral(" (%1)").arg(open.join(QStringLiteral(", ")));
        }
        // One arg() call fills all four places, so a %1 inside a name is not taken for a
        // placeholder.
        grants << QStringLiteral("GRANT %1 ON %2.%3 TO %4")
                      .arg(privileges, db, Quoted(QLatin1String(grant.table)), account);
    }
    return grants;
}

}  // namespace ovintra::hostdb
