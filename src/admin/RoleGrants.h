#pragma once

// The server's privileges for a console user's database account, from the
// rights of the user's role (host/UserRights.h), so that the server itself holds
// what the console shows:
//   every account      reads the host's own tables (schema version, users, roles) and
//                      keeps its settings (hostsettings, read and written);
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
//   admin              every privilege on the database: the one role that may change
//                      or delete history entries.
// Only the administrator's account changes the change history (no UPDATE or DELETE on
// changelog otherwise). Settings are one table keyed by section: the server has no
// row-level privileges, so an account that keeps its own window places and list
// columns can also write another user's; separating them needs a settings table
// per user.

#include "platform/db/TZConnection.h"

#include <QString>
#include <QStringList>

namespace ovintra::admin {

// The GRANT statements for `account` (already quoted: 'name'@'host') on
// `database`, for the rights as held (their dependencies applied here). The
// employee table's columns are read from the server, so a column added later
// is granted as the rest of its table.
QStringList RoleGrantStatements(db::TZConnection& conn, const QString& database, const QString& account,
                                const QStringList& rights);

}  // namespace ovintra::admin
