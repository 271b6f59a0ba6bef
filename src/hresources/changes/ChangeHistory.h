#pragma once

// The change history as the module reads it: the host's changelog holds one
// entry per written row (the moment, the user, the table, the row's key, the
// employee it belongs to, the kind of change and a JSON array of the column
// changes); the program only inserts into it (anonymising a person takes its
// values out, EmployeeAnonymise.h). This reads the entries back,
// newest first, and parses their column changes. Needs only the database
// connection, so the admin tool builds it in as well.

#include "platform/Export.h"
#include "platform/db/TZConnection.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace ovintra::hresources {

// As stored in changelog.kind: 'I', 'U', 'D', 'R'.
enum class TChangeKind { Insert, Update, Delete, Restore, Unknown };

OV_EXPORT TChangeKind ChangeKindFromCode(const QString& code);
OV_EXPORT QChar ChangeKindCode(TChangeKind kind);
// "Unos", "Izmena", "Brisanje", "Vraćanje".
OV_EXPORT QString ChangeKindText(TChangeKind kind);

// How a column's values are kept: as text, not at all (the login password: only
// that it changed), or as a size in bytes (the photo).
enum class TValueForm { Text, Secret, Size };

struct TColumnChange {
    QString column;
    // Without a value: the column was NULL, or the kind of change has no such side
    // (an insert has no before, a delete no after).
    std::optional<QString> before;
    std::optional<QString> after;
    TValueForm form = TValueForm::Text;
    // A blob's bytes before the change, where the entry kept them (the photo of a deleted employee).
    std::optional<QByteArray> bytes;
};

struct THistoryEntry {
    std::int64_t id = 0;
    // The entries one transaction wrote share it.
    std::int64_t changeset = 0;
    QDateTime changedAt;
    std::int64_t userId = 0;  // 0: no host user
    QString userName;
    QString table;
    std::int64_t rowKey = 0;
    std::int64_t employeeId = 0;  // 0: the row belongs to no employee
    TChangeKind kind = TChangeKind::Unknown;
    std::vector<TColumnChange> changes;
};

// The entry's JSON array; a text that is no such array gives one change without
// a column holding the text as it is, so nothing stored is hidden.
OV_EXPORT std::vector<TColumnChange> ParseChanges(const QString& json);
// The same for the UTF-8 bytes as the database gives them.
OV_EXPORT std::vector<TColumnChange> ParseChanges(const QByteArray& json);

struct THistoryQuery {
    // Only this employee's entries (the index on employeeid, changelogid).
    std::optional<std::int64_t> employeeId;
    // From this moment on, and before this one; invalid: no bound.
    QDateTime since;
    QDateTime until;
    // At most this many entries, the newest; 0: all.
    int limit = 0;
    bool newestFirst = true;
};

OV_EXPORT std::vector<THistoryEntry> ReadHistory(db::TZConnection& connection, const THistoryQuery& query);

// The entries of one transaction that name the employee, in the order they were written.
OV_EXPORT std::vector<THistoryEntry> ReadChangeset(db::TZConnection& connection, std::int64_t changeset,
                                                   std::int64_t employeeId);

// changedat as the engines give it back ("2024-03-15 10:30:00").
OV_EXPORT QDateTime HistoryMoment(const QString& text);

}  // namespace ovintra::hresources
