#pragma once

// The change history's hook in the data layer. Every write of a recorded table
// (a dataset's post and delete, and the statements that write such a table
// directly) tells the connection's recorder what it changed, in the same
// transaction as the change: the row and its entry are stored together or not
// at all. The recorder (the host's, which knows the user) decides which tables
// are recorded and how an entry is stored; without one nothing is recorded.

#include "platform/Export.h"
#include "platform/db/TZConnection.h"

#include <QString>
#include <QVariant>

#include <cstdint>
#include <optional>
#include <vector>

namespace ovintra::db {

enum class ChangeKind : char { Insert = 'I', Update = 'U', Delete = 'D', Restore = 'R' };

// A blob known by its size only: all the history keeps of one.
struct BlobSize {
    qint64 bytes = 0;
};

// A column's value as the connection binds it: text, an integer, a double, a
// date, "Y"/"N", bytes or a BlobSize for a blob; a null QVariant for NULL.
struct ColumnValue {
    QString column;
    QVariant value;
};

struct RowChange {
    QString table;
    std::int64_t key = 0;
    ChangeKind kind = ChangeKind::Update;
    // An update: the changed columns before and after, the same columns in the
    // same order. An insert or a restore: `after`, every column stored. A
    // delete: `before`, every column, so the row can be put back.
    std::vector<ColumnValue> before;
    std::vector<ColumnValue> after;
    // The employee the row belongs to, where the writer knows it better than
    // the row's own columns tell.
    std::optional<std::int64_t> employeeId;
    // An update: the row's other columns as stored, which the entry does not
    // hold but which tell whom the row belongs to.
    std::vector<ColumnValue> context;
};

struct SqlStatement {
    QString sql;
    Params params;
};

class OV_EXPORT ChangeRecorder {
public:
    virtual ~ChangeRecorder();
    virtual bool Records(const QString& table) const = 0;
    // Stores the entries in the connection's open transaction.
    virtual void Record(TZConnection& connection, const std::vector<RowChange>& changes) = 0;
    // The one statement that stores `change` as the last entry of the open
    // transaction, or of the transaction it will run in when none is open; none
    // when the recorder cannot say it in one. Nothing is stored until it runs.
    virtual std::optional<SqlStatement> LastEntry(TZConnection& connection, const RowChange& change);
};

// One write of a table and its entries. On a recorded table it works in the
// connection's transaction, or opens one that Commit ends after the entries;
// the destructor rolls back one it opened and did not commit. On a table that
// is not recorded it does nothing at all.
class OV_EXPORT RecordedWrite {
public:
    RecordedWrite(TZConnection& connection, const QString& table);
    ~RecordedWrite();
    RecordedWrite(const RecordedWrite&) = delete;
    RecordedWrite& operator=(const RecordedWrite&) = delete;

    bool Recording() const { return recorder_ != nullptr; }
    // What an insert counts as: a restore under RestoringRows.
    ChangeKind InsertKind() const;
    // Kept until Commit, so the entries of a write go in as few statements as they can.
    void Add(RowChange change);
    // Stores the entries, then commits the transaction this write opened. A
    // commit whose outcome was lost throws OutcomeUnknownError: the rows and
    // their entries were stored together or not at all.
    void Commit();

private:
    TZConnection& connection_;
    ChangeRecorder* recorder_ = nullptr;
    bool own_ = false;
    std::vector<RowChange> changes_;
};

// A write of one row and its entry as one transaction in a single statement,
// where the engine has one and no transaction is open (a round trip saved on a
// server): `sql` runs, and the entry is stored only when it found a row; returns
// the rows it found. None when the table is not recorded or the write must go
// the ordinary way (RecordedWrite). A lost reply throws OutcomeUnknownError:
// the row and its entry were stored together or not at all.
OV_EXPORT std::optional<std::int64_t> ExecWithEntry(TZConnection& connection, const QString& sql, const Params& params,
                                                    const RowChange& change);

// While it lives, the inserts through the connection are recorded as restores
// (a deleted row put back); nested scopes are counted.
class OV_EXPORT RestoringRows {
public:
    explicit RestoringRows(TZConnection& connection);
    ~RestoringRows();
    RestoringRows(const RestoringRows&) = delete;
    RestoringRows& operator=(const RestoringRows&) = delete;

private:
    TZConnection& connection_;
};

// How a row read for its entry holds a blob: its size, or (a delete that must
// be undoable with it: a deleted employee's photo) its bytes.
enum class BlobValues { Size, Bytes };

// Every column of a cursor's current row, as a delete's or an insert's entry
// holds them.
OV_EXPORT std::vector<ColumnValue> RowValues(const Cursor& cursor, BlobValues blobs = BlobValues::Size);

// The rows of the table `where` selects (a condition on its columns), whole,
// locked until the transaction ends; `key` names the table's key column.
struct StoredRow {
    std::int64_t key = 0;
    std::vector<ColumnValue> values;
};
OV_EXPORT std::vector<StoredRow> ReadRowsForChange(TZConnection& connection, const QString& table, const QString& key,
                                                   const QString& where, const Params& params,
                                                   BlobValues blobs = BlobValues::Size);

// Deletes the rows `where` selects, each recorded whole in `write` (which
// must be recording); returns how many went.
OV_EXPORT std::int64_t DeleteRecorded(RecordedWrite& write, TZConnection& connection, const QString& table,
                                      const QString& key, const QString& where, const Params& params,
                                      std::optional<std::int64_t> employeeId = {}, BlobValues blobs = BlobValues::Size);

}  // namespace ovintra::db

Q_DECLARE_METATYPE(ovintra::db::BlobSize)
