#pragma once

// What the logged-in user may do with employee data, from the host's rights
// (host/UserRights.h), and the data module's guards that hold it below the
// screen: the employee statements leave out the protected columns the user may
// not see (they arrive as empty values), and a post, a delete or an opening the
// user has no right to is refused with the reason, the record kept as it was.
//
// A record is validated whole (its identity number is required), so changing
// employees needs the protected data in view, and adding or deleting one needs
// the right to change it.

#include "host/UserRights.h"
#include "platform/Export.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace ovintra::host {
class IConsole;
}

namespace ovintra::db {
class TDataSet;
class TField;
class TZConnection;
}  // namespace ovintra::db

namespace ovintra::hresources {

class THResourcesDM;

struct OV_EXPORT TEmployeeAccess {
    bool View = true;           // the list, the search, the picker, the detail form read only
    bool Edit = true;           // changing employees (with View and ProtectedView)
    bool ProtectedView = true;  // the protected data
    bool ProtectedEdit = true;  // changing it (with Edit)
    bool IdentityEdit = true;   // login passwords and cards (with Edit)
    bool HistoryView = true;
    bool Admin = true;  // options and users

    // A data module working without a host (tools, tests) has no user to restrict.
    static TEmployeeAccess Everything() { return {}; }
    static TEmployeeAccess Nothing();
    // From the names of the rights the user holds, as host::EffectiveRights counts them.
    static TEmployeeAccess FromRights(const QStringList& rights);
    // The logged-in user's, asked from the console; none when the console has no
    // rights to tell (a host without IUserRights grants nothing).
    static TEmployeeAccess FromConsole(host::IConsole* console);

    bool AddOrDelete() const { return Edit && ProtectedEdit; }

    friend bool operator==(const TEmployeeAccess&, const TEmployeeAccess&) = default;
};

// Why the access refuses what needs the right; empty when it allows it.
OV_EXPORT QString AccessRefusal(const TEmployeeAccess& access, const char* right);
// Raises host::TRightError with that reason unless the access allows it.
OV_EXPORT void RequireAccess(const TEmployeeAccess& access, const char* right);
// The same for the data module's current user (nothing without a data module).
OV_EXPORT void RequireRight(const char* right);

// The select list of EmployeeZQ for the access: "e.*" with the protected data in
// view, else every column by name with "NULL AS column" for each protected one.
OV_EXPORT QString EmployeeSelectList(const db::TDataSet& employees, const TEmployeeAccess& access);

// The protected fields of EmployeeZQ that the pending post changes.
OV_EXPORT QStringList ChangedProtectedFields(const db::TDataSet& employees);

// The history entries without what the data module's user may not see: the
// protected columns of employee rows and the rows of protected tables.
struct THistoryEntry;
struct THistoryQuery;
OV_EXPORT void WithholdProtectedChanges(std::vector<THistoryEntry>& entries);
// The change history as the data module's user may read it (history.view).
OV_EXPORT std::vector<THistoryEntry> ReadVisibleHistory(db::TZConnection& connection, const THistoryQuery& query);

// Hangs the access checks on the data module's datasets, in front of the
// handlers already there. Made once, with the data module.
void GuardEmployeeData(THResourcesDM& dm);

}  // namespace ovintra::hresources
