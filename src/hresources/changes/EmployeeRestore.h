#pragma once

// Deleted employees, and putting one back. Deleting an employee records the
// employee's row and every row that belonged to it as delete entries of one
// changeset; an employee is deleted while its latest delete entry has no row in
// the employee table. Putting it back inserts those rows again with their old
// keys, in one transaction, recorded as a restore. Needs only the database
// connection, so the admin tool builds it in as well.

#include "platform/Export.h"
#include "platform/db/TZConnection.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace ovintra::hresources {

struct OV_EXPORT TDeletedEmployee {
    std::int64_t id = 0;
    QString code;
    QString lastname;
    QString firstname;
    QString personalidentificator;
    QDateTime deletedAt;
    QString deletedBy;
    // The delete entry of the employee's row and the changeset it opened or joined.
    std::int64_t entryId = 0;
    std::int64_t changeset = 0;

    // "Petrović Marko (001)"
    QString Name() const;
};

// Every employee deleted now, the latest delete first.
OV_EXPORT std::vector<TDeletedEmployee> ReadDeletedEmployees(db::TZConnection& connection);

// The deleted employee with that code, compared as the code's unique key compares; the
// latest deleted when several were; none when no deleted employee had it.
OV_EXPORT std::optional<TDeletedEmployee> FindDeletedEmployee(db::TZConnection& connection, const QString& code);

struct TRestoreOutcome {
    TDeletedEmployee employee;
    // Rows put back, the employee's own included.
    int rows = 0;
    // What the history cannot give back, said to the user ("lozinka", "slika").
    QStringList notRestored;
};

// Puts the employee back from its latest delete, with its key, its code and the rows
// that belonged to it, in one transaction of its own; the history records it as a
// restore. Refused with db::ValidationError, the database unchanged, when the employee
// is back already, or another employee now holds its code or identity number (naming
// that employee), or a row's key was taken meanwhile.
OV_EXPORT TRestoreOutcome RestoreEmployee(db::TZConnection& connection, std::int64_t employeeId);

// "Zaposleni Petrović Marko (001) je vraćen." and what was not.
OV_EXPORT QString RestoreOutcomeText(const TRestoreOutcome& outcome);

}  // namespace ovintra::hresources
