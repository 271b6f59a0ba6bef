#pragma once

// What a clerk's MariaDB account may do, table by table: the one list the
// account's GRANT statements are made from. Clerks read every table and write
// the module's; the change history they may only add to (SELECT and INSERT on
// changelog, never UPDATE or DELETE), so no clerk can change or remove an entry,
// whatever program they run. Roles, the schema's version and other users are
// the administrator's.

#include "platform/Export.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace ovintra::hostdb {

struct TableGrant {
    const char* table;
    QStringList privileges;  // SELECT, INSERT, UPDATE, DELETE
};

// Every table of the host schema with what a clerk may do with it.
OV_EXPORT const std::vector<TableGrant>& ClerkGrants();

// The GRANT statements that give the account ('user'@'host') exactly that on the
// database; the account must exist.
OV_EXPORT std::vector<QString> ClerkGrantStatements(const QString& database, const QString& user, const QString& host);

}  // namespace ovintra::hostdb
