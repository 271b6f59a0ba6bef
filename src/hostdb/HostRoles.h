#pragma once

// The roles every host database starts with, and the names of the host's rights
// they are made of. What a right allows is decided by the host and the modules;
// the database keeps which role holds which right (hostrole, hostroleright) and
// each user's role (hostuser.roleid).

#include "host/UserRights.h"
#include "platform/Export.h"
#include "platform/db/TZConnection.h"

#include <QString>

#include <vector>

namespace ovintra::hostdb {

// The right names are the host's (host/UserRights.h says what each allows).
namespace rights = host::rights;

inline constexpr const char* kAdministratorRole = "Administrator";
inline constexpr const char* kClerkRole = "Kadrovik";
inline constexpr const char* kViewerRole = "Pregled";

struct ShippedRole {
    const char* name;
    const char* description;
    std::vector<const char*> rights;
};

// Administrator, Kadrovik and Pregled with their rights.
OV_EXPORT const std::vector<ShippedRole>& ShippedRoles();

// Writes the shipped roles and their rights where missing (a role renamed or
// changed by the administrator is left as it is), and gives every user without
// a role the Administrator's: the users of a database made before roles keep
// what they could do. Safe to run again.
OV_EXPORT void InstallShippedRoles(db::TZConnection& conn);

// The session's own login as the server names it (SqlDialect::SessionUser): the
// login its hostuser row has. Empty on an engine without accounts, where the
// operating-system user is the operator.
OV_EXPORT QString SessionLogin(db::TZConnection& conn);

// Makes `login` the database's administrator in the user table when it holds no
// role there: a new row, or an active row without a role (as a console writes for
// a login it meets first), gets the Administrator role. A user with a role keeps
// it, and one removed stays removed. Returns whether it wrote. For the account that
// makes the database or administers its users, which the server already lets do
// everything: without its row it would be locked out of its own console once
// another user holds a role.
OV_EXPORT bool EnsureAdministrator(db::TZConnection& conn, const QString& login);

}  // namespace ovintra::hostdb
