#pragma once

// The host's rights and how a module asks for the logged-in user's. A role is a
// named set of rights (hostrole, hostroleright); every user has one role
// (hostuser.roleid), read once at login by the security module. A user without a
// role has no right at all: the console opens, shows who is logged in and that
// nothing is allowed, and reads no employee.
//
// What each right allows:
//   employees.view  - the employee list, search, picker and the detail form, read only,
//                     without the protected data (ProtectedData.h)
//   employees.edit  - adding, changing and deleting employees and their previous
//                     employment; transport zones
//   protected.view  - the protected data: shown, searched, exported and printed
//   protected.edit  - changing the protected data, the previous average earnings and the photo
//   identity.edit   - an employee's login password and smart card
//   history.view    - the change history
//   admin           - the options and the users

#include "host/Guid.h"
#include "host/Interface.h"
#include "platform/Export.h"
#include "platform/rtl/OvintraError.h"

#include <QString>
#include <QStringList>

namespace ovintra::host {

namespace rights {
inline constexpr const char* kEmployeesView = "employees.view";
inline constexpr const char* kEmployeesEdit = "employees.edit";
inline constexpr const char* kProtectedView = "protected.view";
inline constexpr const char* kProtectedEdit = "protected.edit";
inline constexpr const char* kIdentityEdit = "identity.edit";  // passwords and cards
inline constexpr const char* kHistoryView = "history.view";
inline constexpr const char* kAdmin = "admin";  // options and users
}  // namespace rights

// The rights a user holding `held` really has: a right that needs another one
// counts only with it. Seeing anything of employees needs employees.view;
// changing employees needs their protected data in view (a record is checked
// whole, its identity number included); changing protected data, passwords and
// cards needs the right to change employees.
OV_EXPORT QStringList EffectiveRights(const QStringList& held);

// A refused action: the logged-in user lacks the right. The record and the
// database stay as they were.
class OV_EXPORT TRightError : public OvintraError {
public:
    using OvintraError::OvintraError;
};

// Why an action needs the right, as the user reads it ("Nemate pravo ...").
OV_EXPORT QString NoRightText(const QString& right);

// Answered by the console's security module (IConsole::FindModule).
class OV_EXPORT IUserRights : public virtual IInterface {
public:
    static constexpr TGUID IID = TGUID::Parse("{6B0F7C52-3D1E-4A8B-9E57-2C4D81F0A6B3}");
    // Whether the logged-in user's role holds the right (a name of host::rights).
    virtual bool HasRight(const QString& right) = 0;
    // The role's name; empty for a user without a role.
    virtual QString GetRoleName() = 0;

protected:
    ~IUserRights() = default;
};

}  // namespace ovintra::host
