/*
 * Ties a write on a recorded table to its history entries within one transaction. RecordedWrite
 * joins the open transaction or starts its own, queues changes through Add, and Commit passes them
 * to the connection's recorder before committing. ExecWithEntry is a shortcut for a single row
 * that may decline, leaving the caller to take the ordinary way. DeleteRecorded reads the rows
 * first, because their values are gone once the delete has run.
 */
#include "platform/db/ChangeRecorder.h"

#include "platform/db/SqlDialect.h"

#include <QStringList>

namespace ovintra::db {

ChangeRecorder::~ChangeRecorder() = default;

// With this default, Commit falls back to Record, and ExecWithEntry declines before running
// anything.
std::optional<SqlStatement> ChangeRecorder::LastEntry(TZConnection&, const RowChange&) { return std::nullopt; }

RecordedWrite::RecordedWrite(TZConnection& connection, const QString& table) : connection_(connection) {
    ChangeRecorder* recorder = connection.Recorder();
    // Leaving recorder_ null turns Add and Commit into no-ops. The recorder is asked with the
    // lower-case table name.
    if (!recorder || !recorder->Records(table.toLower())) return;
    recorder_ = recorder;
    // Inside a caller's transaction own_ stays false, so Commit stores the entries but leaves
    // committing or rolling back to that caller.
    if (!connection.InTransaction()) {
        connection.StartTransaction();
        own_ = true;
    }
}

RecordedWrite::~RecordedWrite() {
    if (!own_) return;
    try {
        // An exception leaving a destructor would end the program, so a failed rollback is
        // swallowed.
        connection_.Rollback();
    } catch (...) {
        // The connection is gone; the server rolled back with it.
    }
}

ChangeKind RecordedWrite::InsertKind() const {
    return connection_.RestoringDepth() > 0 ? ChangeKind::Restore : ChangeKind::Insert;
}

void RecordedWrite::Add(RowChange change) {
    if (recorder_) changes_.push_back(std::move(change));
}

void RecordedWrite::Commit() {
    if (!recorder_) return;
    // The entry and the commit in one statement where that saves a round trip; elsewhere the
    // entry is not made twice (once for a block that cannot be).
    if (own_ && changes_.size() == 1 && connection_.Dialect().StatementIsRoundTrip())
        if (std::optional<SqlStatement> entry = recorder_->LastEntry(connection_, changes_.front())) {
            const QString block = connection_.Dialect().CommittingBlock(false, {entry->sql}, {});
            if (!block.isEmpty()) {
                connection_.CommitWith(block, entry->params);
                changes_.clear();
                // Cleared only once CommitWith has returned; if it throws, own_ is still set and
                // the destructor attempts a rollback.
                own_ = false;
                return;
            }
        }
    if (!changes_.empty()) {
        // Must precede the commit below, or the entries would fall outside the transaction that
        // holds the rows.
        recorder_->Record(connection_, changes_);
        changes_.clear();
    }
    if (own_) {
        connection_.Commit();
        own_ = false;
    }
}

std::optional<std::int64_t> ExecWithEntry(TZConnection& connection, const QString& sql, const Params& params,
                                          const RowChange& change) {
    ChangeRecorder* recorder = connection.Recorder();
    // The block commits by itself, so it cannot run inside a transaction someone else has open.
    if (!recorder || !recorder->Records(change.table.toLower()) || connection.InTransaction() ||
        !connection.Dialect().StatementIsRoundTrip())
        return std::nullopt;
    std::optional<SqlStatement> entry = recorder->LastEntry(connection, change);
    if (!entry) return std::nullopt;
    const QString block = connection.Dialect().CommittingBlock(true, {sql}, {entry->sql});
    // Up to here nothing has run, so an empty optional means "write it the ordinary way", while 0
    // means the write ran and found no row.
    if (block.isEmpty()) return std::nullopt;
    Params all = params;
    all.insert(all.end(), entry->params.begin(), entry->params.end());
    // The rows counted are the write's and, when it found any, the entry's one.
    const std::int64_t counted = connection.ExecTransaction(block, all);
    // One row found plus its entry counts 2 and gives 1; no row found counts 0 and gives 0.
    return counted > 0 ? counted - 1 : 0;
}

RestoringRows::RestoringRows(TZConnection& connection) : connection_(connection) { ++connection.RestoringDepth(); }

RestoringRows::~RestoringRows() { --connection_.RestoringDepth(); }

std::vector<ColumnValue> RowValues(const Cursor& cursor, BlobValues blobs) {
    std::vector<ColumnValue> values;
    values.reserve(static_cast<std::size_t>(cursor.ColumnCount()));
    for (int c = 0; c < cursor.ColumnCount(); ++c) {
        const ColumnInfo& info = cursor.Column(c);
        // A NULL blob stays a blob, so the entry still says it is one.
        QVariant value = info.type == ColumnType::Blob ? QVariant(QByteArray()) : QVariant();
        if (!cursor.IsNull(c)) {
            switch (info.type) {
            case ColumnType::Integer: value = QVariant::fromValue<qlonglong>(cursor.Int64(c)); break;
            case ColumnType::Double: value = cursor.Real(c); break;
            case ColumnType::Date: value = cursor.Date(c); break;
            case ColumnType::Blob:
                value = blobs == BlobValues::Bytes ? QVariant(cursor.Blob(c))
                                                   : QVariant::fromValue(BlobSize{cursor.Blob(c).size()});
                break;
            default: {
                const std::string_view text = cursor.Text(c);
                // Built from pointer and length, since a string_view need not end in a null
                // character.
                value = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
                break;
            }
            }
        }
        values.push_back({info.name.toLower(), value});
    }
    return values;
}

std::vector<StoredRow> ReadRowsForChange(TZConnection& connection, const QString& table, const QString& key,
                                         const QString& where, const Params& params, BlobValues blobs) {
    const SqlDialect& sql = connection.Dialect();
    const QString select =
        sql.LockingRead(QStringLiteral("SELECT * FROM %1 WHERE %2").arg(sql.QuoteName(table), where));
    std::unique_ptr<Cursor> cursor = connection.OpenCursor(select, params);
    // SELECT * fixes no column order, so the key is looked up by name, ignoring case. A missing
    // key throws even when no row matches.
    int keyColumn = -1;
    for (int c = 0; c < cursor->ColumnCount(); ++c)
        if (cursor->Column(c).name.compare(key, Qt::CaseInsensitive) == 0) keyColumn = c;
    if (keyColumn < 0) throw DataSetError(QStringLiteral("Tabela '%1' nema ključ '%2'").arg(table, key));
    std::vector<StoredRow> rows;
    while (cursor->Next()) rows.push_back({cursor->Int64(keyColumn), RowValues(*cursor, blobs)});
    return rows;
}

std::int64_t DeleteRecorded(RecordedWrite& write, TZConnection& connection, const QString& table, const QString& key,
                            const QString& where, const Params& params, std::optional<std::int64_t> employeeId,
                            BlobValues blobs) {
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE %2").arg(connection.Dialect().QuoteName(table), where);
    if (!write.Recording()) return connection.ExecSQL(sql, params);
    const std::vector<StoredRow> rows = ReadRowsForChange(connection, table, key, where, params, blobs);
    if (rows.empty()) return 0;
    const std::int64_t deleted = connection.ExecSQL(sql, params);
    // Queued only after the delete succeeded; the entries are stored when the caller calls Commit
    // on `write`.
    for (const StoredRow& row : rows) write.Add({table, row.key, ChangeKind::Delete, row.values, {}, employeeId});
    return deleted;
}

}  // namespace ovintra::db
