/*
 * Turns a role's rights into a list of GRANT statements for one database account; nothing is
 * executed here, the caller runs them in order. The rights are first completed with those they
 * depend on, then each one adds its tables, and an administrator gets the whole database in a
 * single statement. Where the protected columns must stay closed, the employee table is granted
 * column by column, from the columns the server reports and host::IsProtectedEmployeeColumn.
 */
#include "RoleGrants.h"

#include "host/ProtectedData.h"
#include "host/UserRights.h"

namespace ovintra::admin {

namespace {

namespace r = host::rights;

// A backtick inside the name is doubled, so a`b becomes `a``b` and cannot end the identifier
// early.
QString Quoted(const QString& identifier) {
    QString q = identifier;
    q.replace(QLatin1Char('`'), QLatin1String("``"));
    return QLatin1Char('`') + q + QLatin1Char('`');
}

// With `stored`, the columns a statement can write (no generated ones).
QStringList EmployeeColumns(db::TZConnection& conn, const QString& database, bool stored) {
    QStringList columns;
    auto cursor = conn.OpenCursor(
        QStringLiteral("SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = :db AND "
                       "TABLE_NAME = 'employee'%1 ORDER BY ORDINAL_POSITION")
            .arg(stored ? QStringLiteral(" AND IS_GENERATED = 'NEVER'") : QString()),
        {{"db", database}});
    while (cursor->next()) columns << QString::fromUtf8(cursor->text(0));
    return columns;
}

}  // namespace

QStringList RoleGrantStatements(db::TZConnection& conn, const QString& database, const QString& account,
                                const QStringList& rights) {
    // Test rights against this completed list and not against the parameter, or a right implied by
    // another would be missed.
    const QStringList held = host::EffectiveRights(rights);
    auto has = [&held](const char* right) { return held.contains(QLatin1String(right)); };
    const QString db = Quoted(database);
    QStringList grants;
    auto grant = [&](const QString& privileges, const char* table) {
        // Gives for example GRANT SELECT ON `hr`.`changelog` TO the account. The account is
        // inserted as it stands, so it must arrive quoted.
        grants << QStringLiteral("GRANT %1 ON %2.%3 TO %4").arg(privileges, db, Quoted(QLatin1String(table)), account);
    };
    // All privileges on the database cover every grant below, so the list ends here.
    if (has(r::kAdmin)) {
        grants << QStringLiteral("GRANT ALL PRIVILEGES ON %1.* TO %2").arg(db, account);
        return grants;
    }

    // These and the settings grant do not depend on any right, so even an empty list of rights
    // yields statements.
    for (const char* table : {"schemainfo", "hostuser", "hostrole", "hostroleright"}) grant("SELECT", table);
    grant("SELECT, INSERT, UPDATE", "hostsettings");
    if (has(r::kEmployeesView)) {
        for (const char* table :
             {"workingstate", "zipcityframe", "employeetransportzone", "employeepreviousworking", "employeecard"})
            grant("SELECT", table);
        if (has(r::kProtectedView)) {
            grant("SELECT", "employee");
            grant("SELECT", "employeepreviousaveragevalue");
            grant("SELECT", "binarydata");
        } else {
            QStringList open;
            // Generated columns are included, because they can be read though not written.
            for (const QString& column : EmployeeColumns(conn, database, false))
                if (!host::IsProtectedEmployeeColumn(column)) open << Quoted(column);
            // With no open column the statement would read SELECT () and fail on the server, so it
            // is left out.
            if (!open.isEmpty()) grant(QStringLiteral("SELECT (%1)").arg(open.join(QStringLiteral(", "))), "employee");
        }
    }
    if (has(r::kEmployeesEdit)) {
        grant("INSERT, UPDATE, DELETE", "employeepreviousworking");
        grant("INSERT, UPDATE, DELETE", "employeetransportzone");
        // Insert alone: an editor can add history entries but not alter them.
        grant("INSERT", "changelog");
        if (has(r::kProtectedEdit)) {
            grant("INSERT, UPDATE, DELETE", "employee");
            grant("INSERT, UPDATE, DELETE", "employeepreviousaveragevalue");
            grant("INSERT, UPDATE, DELETE", "binarydata");
            // Deleting an employee deletes what belongs to the employee.
            grant("DELETE", "employeecard");
            grant("DELETE", "employeelogin");
        } else {
            QStringList open;
            // Only stored columns are asked for, as a generated one cannot be updated. The key is
            // left out too, so this account cannot renumber employees. It also gets no INSERT or
            // DELETE on the table, since a whole row would include the protected columns.
            for (const QString& column : EmployeeColumns(conn, database, true))
                if (!host::IsProtectedEmployeeColumn(column) && column != QLatin1String("employeeid"))
                    open << Quoted(column);
            if (!open.isEmpty()) grant(QStringLiteral("UPDATE (%1)").arg(open.join(QStringLiteral(", "))), "employee");
        }
    }
    if (has(r::kIdentityEdit)) grant("SELECT, INSERT, UPDATE, DELETE", "employeelogin");
    if (has(r::kHistoryView)) grant("SELECT", "changelog");
    return grants;
}

}  // namespace ovintra::admin
