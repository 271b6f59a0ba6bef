// The one list of what each right grants an account: every table of the schema
// reachable by the roles that need it, and nothing below the administrator that
// writes what only the administrator may.

#include "hostdb/HostRoles.h"
#include "hostdb/HostSchema.h"
#include "hostdb/RoleGrants.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace ovintra::hostdb;

namespace {

QStringList Privileges(const RightGrant& grant) {
    QStringList privileges;
    for (const QString& p : QString::fromLatin1(grant.privileges).split(QLatin1Char(','))) privileges << p.trimmed();
    return privileges;
}

// A table added to the schema without a grant would be out of every clerk's reach.
TEST(RoleGrants, EveryTableButTheUsersSettingsIsReadByTheRolesThatNeedIt) {
    QStringList read;
    for (const RightGrant& grant : RightGrants())
        if (Privileges(grant).contains(QLatin1String("SELECT"))) read << QString::fromLatin1(grant.table);
    for (const Table& table : HostTables()) {
        if (table.name == QLatin1String(kUserSettingsTable))
            EXPECT_FALSE(read.contains(table.name)) << "reached through its view only";
        else
            EXPECT_TRUE(read.contains(table.name)) << table.name.toStdString();
    }
    EXPECT_TRUE(read.contains(QLatin1String(kOwnSettingsView)));
}

TEST(RoleGrants, OnlyTheAdministratorWritesTheOptionsUsersRolesAndChangesTheHistory) {
    const struct {
        const char* table;
        QStringList allowed;  // what any grant below the administrator may give
    } rules[] = {
        {"hostsettings", {"SELECT"}},  {"hostuser", {"SELECT"}},   {"hostrole", {"SELECT"}},
        {"hostroleright", {"SELECT"}}, {"schemainfo", {"SELECT"}}, {"changelog", {"SELECT", "INSERT"}},
        {kUserSettingsTable, {}},
    };
    for (const RightGrant& grant : RightGrants()) {
        EXPECT_STRNE(grant.right, rights::kAdmin) << "the administrator gets the whole database";
        for (const auto& rule : rules) {
            if (QLatin1String(grant.table) != QLatin1String(rule.table)) continue;
            for (const QString& privilege : Privileges(grant))
                EXPECT_TRUE(rule.allowed.contains(privilege)) << privilege.toStdString() << " on " << rule.table
                                                              << " for " << (grant.right ? grant.right : "all");
        }
    }
}

}  // namespace
