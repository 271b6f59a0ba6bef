/*
 * Turns the rights a user holds into a TEmployeeAccess and enforces it on the data module's
 * datasets. FromConsole collects the held rights and FromRights makes flags of them; SetAccess
 * stores the result in the data module and rewrites the employee statement to match.
 * GuardEmployeeData has to run after the module has assigned its own handlers, because it wraps
 * what it finds there. The guards read the module's access when an event fires, so a later
 * SetAccess takes effect without hanging them again. History goes the same way: the right is
 * checked, the entries are read, then protected data is taken out.
 */
#include "hresources/data/EmployeeAccess.h"

#include "host/Interfaces.h"
#include "host/ProtectedData.h"
#include "hresources/changes/ChangeHistory.h"
#include "hresources/data/HResourcesDMUnit.h"
#include "platform/db/TDataSet.h"

#include <functional>

namespace ovintra::hresources {

namespace r = host::rights;

// The members default to true, so each flag has to be cleared by name. A flag added to the struct
// and forgotten here would be granted to a user with no rights.
TEmployeeAccess TEmployeeAccess::Nothing() {
    TEmployeeAccess none;
    none.View = none.Edit = none.ProtectedView = none.ProtectedEdit = false;
    none.IdentityEdit = none.HistoryView = none.Admin = false;
    return none;
}

TEmployeeAccess TEmployeeAccess::FromRights(const QStringList& rights) {
    // The flags are tested against the result of EffectiveRights, not the list passed in, so
    // dependencies between rights are settled before a flag is set.
    const QStringList effective = host::EffectiveRights(rights);
    auto has = [&effective](const char* right) { return effective.contains(QLatin1String(right)); };
    TEmployeeAccess access;
    access.View = has(r::kEmployeesView);
    access.Edit = has(r::kEmployeesEdit);
    access.ProtectedView = has(r::kProtectedView);
    access.ProtectedEdit = has(r::kProtectedEdit);
    access.IdentityEdit = has(r::kIdentityEdit);
    access.HistoryView = has(r::kHistoryView);
    access.Admin = has(r::kAdmin);
    return access;
}

TEmployeeAccess TEmployeeAccess::FromConsole(host::IConsole* console) {
    if (!console) return Everything();
    const host::TIntfPtr<host::IUserRights> userRights = console->FindModuleAs<host::IUserRights>();
    if (!userRights) return Nothing();
    QStringList held;
    // This list has to name the same rights that FromRights tests; one left out would not be asked
    // for, and its holder could be refused.
    for (const char* right : {r::kEmployeesView, r::kEmployeesEdit, r::kProtectedView, r::kProtectedEdit,
                              r::kIdentityEdit, r::kHistoryView, r::kAdmin})
        if (userRights->HasRight(QLatin1String(right))) held << QLatin1String(right);
    return FromRights(held);
}

QString AccessRefusal(const TEmployeeAccess& access, const char* right) {
    const QString name = QLatin1String(right);
    // A refusal names the right to obtain first. With View and ProtectedView both false, asking
    // for kProtectedView names kEmployeesView, since the protected right alone would not open the
    // list.
    auto refuse = [](const char* missing) { return host::NoRightText(QLatin1String(missing)); };
    if (name == QLatin1String(r::kEmployeesView)) return access.View ? QString() : refuse(r::kEmployeesView);
    if (name == QLatin1String(r::kProtectedView))
        return access.ProtectedView ? QString() : refuse(access.View ? r::kProtectedView : r::kEmployeesView);
    if (name == QLatin1String(r::kEmployeesEdit)) return access.Edit ? QString() : refuse(r::kEmployeesEdit);
    if (name == QLatin1String(r::kProtectedEdit)) {
        // The flag alone decides; Edit just picks which missing right the text names. Callers that
        // need both rights ask for both.
        if (access.ProtectedEdit) return {};
        return refuse(access.Edit ? r::kProtectedEdit : r::kEmployeesEdit);
    }
    if (name == QLatin1String(r::kIdentityEdit)) {
        if (access.IdentityEdit) return {};
        return refuse(access.Edit ? r::kIdentityEdit : r::kEmployeesEdit);
    }
    if (name == QLatin1String(r::kHistoryView)) return access.HistoryView ? QString() : refuse(r::kHistoryView);
    if (name == QLatin1String(r::kAdmin)) return access.Admin ? QString() : refuse(r::kAdmin);
    // A name that matches none of the rights above is refused, so a new right stays closed until
    // it gets a branch here.
    return refuse(right);
}

void RequireAccess(const TEmployeeAccess& access, const char* right) {
    const QString refusal = AccessRefusal(access, right);
    if (!refusal.isEmpty()) throw host::TRightError(refusal);
}

void RequireRight(const char* right) {
    if (HResourcesDM) RequireAccess(HResourcesDM->Access(), right);
}

QString EmployeeSelectList(const db::TDataSet& employees, const TEmployeeAccess& access) {
    if (access.ProtectedView) return QStringLiteral("e.*");
    QStringList columns;
    for (const db::TField* field : employees.Fields()) {
        // WorkingYears is not a column of the table: EmployeeSelectSQL adds it as an expression of
        // its own, and listing it here would ask for e.WorkingYears.
        if (field->Calculated()) continue;
        const QString& column = field->FieldName();
        // Left out by the statement itself: the server never sends it, and a
        // database account without the column's privilege can run it.
        columns << (host::IsProtectedEmployeeColumn(column) ? QStringLiteral("NULL AS ") + column
                                                            : QStringLiteral("e.") + column);
    }
    return columns.join(QStringLiteral(", "));
}

// Returns display labels, not column names, because the guard on BeforePost shows them to the user
// in its refusal.
QStringList ChangedProtectedFields(const db::TDataSet& employees) {
    QStringList changed;
    for (const db::TField* field : employees.Fields()) {
        if (!host::IsProtectedEmployeeColumn(field->FieldName()) || !employees.FieldAssigned(*field)) continue;
        const QVariant now = field->Value(), before = field->OldValue();
        const bool nullNow = !now.isValid() || now.isNull(), nullBefore = !before.isValid() || before.isNull();
        if (nullNow && nullBefore) continue;
        // Both sides null was passed over above, so equal flags here mean two real values to
        // compare. A value of 100 cleared to null has differing flags and counts as changed; 100
        // entered over 100 does not.
        if (nullNow == nullBefore && now == before) continue;
        changed << field->DisplayLabel();
    }
    return changed;
}

void WithholdProtectedChanges(std::vector<THistoryEntry>& entries) {
    if (!HResourcesDM || HResourcesDM->Access().ProtectedView) return;
    // Rows of the protected tables and of the photo table go as whole entries, since their mere
    // presence would tell something.
    std::erase_if(entries, [](const THistoryEntry& entry) {
        return host::ProtectedEmployeeTables().contains(entry.table, Qt::CaseInsensitive) ||
               entry.table.compare(QLatin1String(host::kProtectedPhotoTable), Qt::CaseInsensitive) == 0;
    });
    // An employee entry stays even when its last visible change is removed, so it can end with an
    // empty change list.
    for (THistoryEntry& entry : entries) {
        if (entry.table.compare(QLatin1String("employee"), Qt::CaseInsensitive) != 0) continue;
        std::erase_if(entry.changes,
                      [](const TColumnChange& change) { return host::IsProtectedEmployeeColumn(change.column); });
    }
}

std::vector<THistoryEntry> ReadVisibleHistory(db::TZConnection& connection, const THistoryQuery& query) {
    // Checked before the read, so a refused user causes no history query.
    RequireRight(r::kHistoryView);
    std::vector<THistoryEntry> entries = ReadHistory(connection, query);
    WithholdProtectedChanges(entries);
    return entries;
}

namespace {

using Event = std::function<void(db::TDataSet&)>;

// The check first, then what the dataset did before.
void Prepend(Event& event, std::function<void(db::TDataSet&)> check) {
    // The old handler is moved into the new one before the event is overwritten. A check that
    // throws keeps it from running.
    Event before = std::move(event);
    event = [check = std::move(check), before = std::move(before)](db::TDataSet& dataSet) {
        check(dataSet);
        // An event without a handler leaves this empty, and calling an empty std::function throws.
        if (before) before(dataSet);
    };
}

void Require(THResourcesDM& dm, const char* right) { RequireAccess(dm.Access(), right); }

}  // namespace

void GuardEmployeeData(THResourcesDM& dm) {
    db::TZQuery& employees = *dm.EmployeeZQ;
    Prepend(employees.BeforeOpen, [&dm](db::TDataSet&) { Require(dm, r::kEmployeesView); });
    // Refused as soon as asked, and again at the post, whoever put the row in edit.
    Prepend(employees.BeforeEdit, [&dm](db::TDataSet&) { Require(dm, r::kEmployeesEdit); });
    // A new row carries protected values too, so inserting needs both rights.
    Prepend(employees.BeforeInsert, [&dm](db::TDataSet&) {
        Require(dm, r::kEmployeesEdit);
        Require(dm, r::kProtectedEdit);
    });
    Prepend(employees.BeforePost, [&dm](db::TDataSet& dataSet) {
        const TEmployeeAccess& access = dm.Access();
        // AddOrDelete is false when either right is missing, and the matching Require below raises
        // the refusal for that one.
        if (dataSet.State() == db::TDataSetState::dsInsert && !access.AddOrDelete()) {
            Require(dm, r::kEmployeesEdit);
            Require(dm, r::kProtectedEdit);
        }
        Require(dm, r::kEmployeesEdit);
        if (access.ProtectedEdit) return;
        // Without the protected right a post still passes as long as no protected field differs
        // from what was read.
        const QStringList changed = ChangedProtectedFields(dataSet);
        if (!changed.isEmpty())
            throw host::TRightError(AccessRefusal(access, r::kProtectedEdit) + QStringLiteral(" (") +
                                    changed.join(QStringLiteral(", ")) + QStringLiteral(")"));
    });
    // Runs ahead of DeleteEmployeeBelongings, the handler already there, so a refused delete has
    // not touched the employee's other rows.
    Prepend(employees.BeforeDelete, [&dm](db::TDataSet&) {
        Require(dm, r::kEmployeesEdit);
        Require(dm, r::kProtectedEdit);
    });

    for (db::TZQuery* query : {dm.EmployeePreviousWorkingZQ, dm.EmployeeTransportZoneZQ}) {
        Prepend(query->BeforeOpen, [&dm](db::TDataSet&) { Require(dm, r::kEmployeesView); });
        Prepend(query->BeforeEdit, [&dm](db::TDataSet&) { Require(dm, r::kEmployeesEdit); });
        Prepend(query->BeforeInsert, [&dm](db::TDataSet&) { Require(dm, r::kEmployeesEdit); });
        Prepend(query->BeforePost, [&dm](db::TDataSet&) { Require(dm, r::kEmployeesEdit); });
        Prepend(query->BeforeDelete, [&dm](db::TDataSet&) { Require(dm, r::kEmployeesEdit); });
    }
    // Previous earnings count as protected data as a whole, so even opening them needs the
    // protected right.
    db::TZQuery& earnings = *dm.EmployeePreviousAverageValueZQ;
    Prepend(earnings.BeforeOpen, [&dm](db::TDataSet&) { Require(dm, r::kProtectedView); });
    Prepend(earnings.BeforeEdit, [&dm](db::TDataSet&) { Require(dm, r::kProtectedEdit); });
    Prepend(earnings.BeforeInsert, [&dm](db::TDataSet&) { Require(dm, r::kProtectedEdit); });
    Prepend(earnings.BeforePost, [&dm](db::TDataSet&) { Require(dm, r::kProtectedEdit); });
    Prepend(earnings.BeforeDelete, [&dm](db::TDataSet&) { Require(dm, r::kProtectedEdit); });
}

}  // namespace ovintra::hresources

namespace ovintra::hresources {

void THResourcesDM::SetAccess(const TEmployeeAccess& access) {
    // The same access again leaves the open datasets and their current row alone.
    if (access == FAccess) return;
    // Set before the statement is rebuilt, because EmployeeSelectSQL reads it. Both datasets are
    // closed, as their rows were read under the former access; opening them again is left to the
    // caller.
    FAccess = access;
    EmployeeZQ->Close();
    EmployeePreviousAverageValueZQ->Close();
    EmployeeZQ->SetSQL(EmployeeSelectSQL() + QStringLiteral("\n") + QLatin1String(EmployeeDesignSQL[2]));
}

// Entry 0 of the design text gives way to the select list for the current access, while entries 1
// and 2 are kept. The alias WorkingYears must match the calculated field of that name.
QString THResourcesDM::EmployeeSelectSQL() const {
    return QStringLiteral("SELECT ") + EmployeeSelectList(*EmployeeZQ, FAccess) +
           QStringLiteral(", (e.previousworkingyears + 0) AS WorkingYears ") + QLatin1String(EmployeeDesignSQL[1]) +
           QLatin1Char(' ');
}

}  // namespace ovintra::hresources
