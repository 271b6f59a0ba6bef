#pragma once

// Anonymising a former employee, as the law on personal data asks once the
// office no longer needs to know who the person was. What tells who the person
// was goes: the protected data (host/ProtectedData.h), the name, the free-text
// description and the other facts of the person's life (sex, marital status,
// children, citizenship, schooling, the municipality of residence); the previous
// earnings, the photo and every other blob hung on the employee, the login and
// the cards are deleted. What tells about the employment stays: the code, the
// dates, the previous service (its counts and periods), the working state, the
// job and its units, and so the length of service. The change history keeps
// every entry (when, who, which table, row and columns) but no longer the values
// of what went: they are marked as changed, the way the login password always is.
// Needs only the database connection, so the admin tool builds it in as well.

#include "platform/Export.h"
#include "platform/db/TZConnection.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace ovintra::hresources {

// The columns of employee that anonymising empties, the protected ones first.
OV_EXPORT const QStringList& AnonymisedEmployeeColumns();

// The last name an anonymised employee keeps, so the list still says what the row is.
OV_EXPORT QString AnonymisedLastName();

struct TAnonymiseOutcome {
    QString code;
    int columns = 0;  // values of the employee's row emptied
    int rows = 0;     // rows deleted (earnings, photo, login, cards)
    int entries = 0;  // history entries whose values were taken out
    bool Changed() const { return columns > 0 || rows > 0 || entries > 0; }
};

// Anonymises the employee in one transaction of its own, recorded in the change
// history as the connection's user's. Refused with db::ValidationError, nothing
// changed, while the person is still employed as of `today`: the employment's end
// day is not set (the same as its first day, as the length of service counts it) or
// still to come, or the record is still marked active. Anonymising an employee a
// second time changes nothing.
OV_EXPORT TAnonymiseOutcome AnonymiseEmployee(db::TZConnection& connection, std::int64_t employeeId, QDate today);

// "Zaposleni 0042 je anonimizovan: ..." or that there was nothing left to do.
OV_EXPORT QString AnonymiseOutcomeText(const TAnonymiseOutcome& outcome);

}  // namespace ovintra::hresources
