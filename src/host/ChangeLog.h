#pragma once

// The host's change history: every insert, update and delete of the module's
// tables leaves one row in changelog, written by the data layer's recorder in
// the same transaction as the change (platform/db/ChangeRecorder.h). The
// program only ever inserts into changelog, but for anonymising a former
// employee (hresources/changes/EmployeeAnonymise.h), which marks the emptied
// values of the employee's entries as changed.
//
// An entry's changes are a JSON array with one object per column: {"c":
// column, "o": old, "n": new}, values as text ("Y"/"N", dates as YYYY-MM-DD,
// numbers as the shortest text that reads back the same) or null. An update
// holds the columns it changed; an insert or a restore the columns it stored
// with a value; a delete every column, nulls too, so the row can be put back.
// The login password is only {"c":"password","changed":true}; a blob (the
// photo) is its sizes, {"c":"data","o_size":N,"n_size":M}; a delete that is to
// be undoable with it (a deleted employee's photo) keeps its bytes too,
// {"c":"data","o_size":N,"o_data":BASE64}. Characters the
// server's code page cannot hold are written as \u escapes.

#include "platform/Export.h"
#include "platform/db/ChangeRecorder.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace ovintra::host {

// The tables whose writes are recorded (lower case).
OV_EXPORT bool RecordedTable(const QString& table);

// The entry's changes as stored.
OV_EXPORT QString ChangesJson(const db::RowChange& change);

// The employee a written row belongs to: the writer's word, the employee's own
// key, the row's employeeid, or for binarydata the employee it hangs on; none
// for a transport zone.
OV_EXPORT std::optional<std::int64_t> ChangeEmployeeId(const db::RowChange& change);

class OV_EXPORT TChangeLogRecorder : public db::ChangeRecorder {
public:
    // The user the entries name: their hostuser key (none when they have no
    // row there) and their login as it is now.
    TChangeLogRecorder(std::optional<std::int64_t> userId, QString login);

    bool Records(const QString& table) const override;
    void Record(db::TZConnection& connection, const std::vector<db::RowChange>& changes) override;
    std::optional<db::SqlStatement> LastEntry(db::TZConnection& connection, const db::RowChange& change) override;

private:
    // Whether the connection's open transaction already holds an entry (FChangeSet names its set).
    bool HasEntries(const db::TZConnection& connection) const;
    std::vector<QVariant> EntryValues(const db::RowChange& change, const QVariant& changeSet) const;

    std::optional<std::int64_t> FUserId;
    QString FLogin;
    // The transaction whose first entry is FChangeSet, to tell the later entries of it.
    const db::TZConnection* FConnection = nullptr;
    std::uint64_t FTransaction = 0;
    std::int64_t FChangeSet = 0;
};

// Records the writes through the connection as the user's from now on.
OV_EXPORT void RecordChanges(db::TZConnection& connection, std::optional<std::int64_t> userId, const QString& login);

}  // namespace ovintra::host
