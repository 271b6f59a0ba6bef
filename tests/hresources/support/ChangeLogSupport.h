#pragma once

// History entries written straight into changelog, as the change recorder writes
// them, for the tests of what reads the history.

#include "platform/db/TZConnection.h"

#include <QDateTime>
#include <QString>

#include <cstdint>

namespace ovintra::hresources::hrtest {

struct TEntry {
    QDateTime at;
    QString user;
    QString table;
    std::int64_t rowKey = 0;
    std::int64_t employeeId = 0;  // 0: NULL
    QString kind;
    QString changes;             // the JSON array
    std::int64_t changeset = 0;  // 0: NULL, the entry opens its own set
};

// Returns the entry's changelogid.
std::int64_t AddEntry(db::TZConnection& conn, const TEntry& entry);

// Deletes the employee and the rows that belong to it as the program's delete does, with their delete
// entries in one changeset by `user` at `at`, as the recorder writes them: every column with its old
// value, the password only as changed, the photo as its size and its bytes (or, `photoBytes` false,
// as a delete recorded before the bytes were kept: its size only). Returns the changeset.
std::int64_t DeleteEmployeeRecorded(db::TZConnection& conn, std::int64_t employeeId, const QDateTime& at,
                                    const QString& user = QStringLiteral("marko"), bool photoBytes = true);

}  // namespace ovintra::hresources::hrtest
