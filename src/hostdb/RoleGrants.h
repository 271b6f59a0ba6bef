#pragma once

// The server's privileges for a console user's database account, from the rights
// of the user's role (host/UserRights.h says what each right allows): the one list
// every account's GRANT statements are made from, so that the server itself holds
// what the console shows.
//   every account      reads the host's own tables (schema version, users, roles)
//                      and the shared options (hostsettings), and keeps its own
//                      settings through the view hostmysettings (its rows only);
//   employees.view     reads employees without the protected columns (a column-level
//                      SELECT), their previous employment, cards, zones and places;
//   protected.view     reads every employee column, the previous average earnings and
//                      the attachments (the photo);
//   employees.edit     changes employees but the protected columns, previous employment
//                      and zones, and adds entries to the change history;
//   protected.edit     changes the protected columns, the earnings and the photo, adds
//                      and deletes employees with what belongs to them;
//   identity.edit      reads and writes the logins (passwords and cards);
//   history.view       reads the change history;
//   admin              every privilege on the database: the one role that may write the
//                      shared options (the card library every console loads among them),
//                      and change or delete history entries.
// No other account changes or deletes a history entry, writes the shared options, or
// reaches another user's settings (no grant on hostusersettings itself).

#include "platform/Export.h"
#include "platform/db/TZConnection.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace ovintra::hostdb {

// Which columns of a table a grant names.
enum class GrantColumns {
    Whole,              // the table
    Unprotected,        // the employee columns outside the protected data (read)
    UnprotectedStored,  // the same that a statement can write (no generated ones, no key)
};

// What holding `right` (nullptr: any account) lets an account do with `table`;
// with `unless`, only for an account that does not hold that right (it has a
// wider grant from it).
struct RightGrant {
    const char* right;
    const char* table;
    const char* privileges;
    GrantColumns columns = GrantColumns::Whole;
    const char* unless = nullptr;
};

// Every grant below the administrator's (who gets every privilege on the database).
OV_EXPORT const std::vector<RightGrant>& RightGrants();

// Whether an employee column is protected data; the host's rule (host/ProtectedData.h).
using ProtectedColumn = std::function<bool(const QString& column)>;

// The GRANT statements for `account` (already quoted: 'name'@'host') on
// `database`, for `rights` as the user really holds them (their dependencies
// applied: host::EffectiveRights). The employee table's columns are read from the
// server, so a column added later is granted as the rest of its table.
OV_EXPORT QStringList RoleGrantStatements(db::TZConnection& conn, const QString& database, const QString& account,
                                          const QStringList& rights, const ProtectedColumn& isProtected);

}  // namespace ovintra::hostdb
