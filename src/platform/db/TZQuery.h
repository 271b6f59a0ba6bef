#pragma once

// A query dataset on a connection: SQL text with named parameters, editable
// results written back to one table (UpdateTable) located by its key.

#include "platform/Export.h"
#include "platform/db/ChangeRecorder.h"
#include "platform/db/TDataSet.h"
#include "platform/db/TParams.h"
#include "platform/db/TZConnection.h"
#include "platform/db/UpdateConflict.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace ovintra::db {

class OV_EXPORT TZQuery : public TDataSet {
public:
    explicit TZQuery(TZConnection* connection = nullptr);
    ~TZQuery() override;

    TZConnection* Connection() const { return connection_; }
    void SetConnection(TZConnection* connection);

    // Setting the text closes the dataset and re-reads the parameter names.
    const QString& SQL() const { return sql_; }
    void SetSQL(const QString& text);
    void SetSQL(const QStringList& lines);
    void AddSQL(const QString& line);
    void ClearSQL();

    TParams& Params() { return params_; }
    TParam& ParamByName(const QString& name) { return params_.ParamByName(name); }

    // Runs the text as a statement that returns no rows.
    void ExecSQL();
    // Rows the last ExecSQL, post or delete found.
    std::int64_t RowsAffected() const { return rowsAffected_; }
    // Whether the last insert's outcome is unknown (the connection broke after
    // it was sent): the next post first looks for the row it may have stored.
    bool InsertOutcomeUnknown() const { return unknown_ && unknown_->insert; }

    // The table posts and deletes write, and its key columns (comma separated).
    // Empty: taken at open from the result, the base table of the first column
    // and "<table>id".
    QString UpdateTable() const;
    void SetUpdateTable(const QString& table) { updateTable_ = table; }
    QString KeyFields() const;
    void SetKeyFields(const QString& keys) { keyFields_ = keys; }

protected:
    void InternalOpen() override;
    void InternalClose() override;
    void InternalPost(bool inserting, std::vector<QVariant>& values, const std::vector<bool>& assigned) override;
    void InternalDelete() override;

private:
    TZConnection& Conn() const;
    QString Quoted(const QString& identifier) const;
    bool Writable(const TField& field) const;
    QString WhereKey(db::Params& params, const std::vector<QVariant>* values) const;
    QString WhereUnchanged(db::Params& params, const std::vector<TField*>& fields) const;
    // theirsOut: the columns' stored values, as read under the lock.
    void WriteIfUnchanged(TConflictAction action, const std::vector<TField*>& fields,
                          const std::vector<QVariant>* values, const QString& sets, const db::Params& setParams,
                          std::vector<QVariant>* theirsOut = nullptr);
    // The entry of an update, none when no stored value changes.
    std::optional<RowChange> UpdateChange(const std::vector<TField*>& written, const std::vector<QVariant>& before,
                                          const std::vector<QVariant>& values) const;

    TZConnection* connection_;
    QString sql_;
    TParams params_;
    QString updateTable_;
    QString keyFields_;
    // From the result at open.
    QString resultTable_;
    std::vector<QString> columnTables_;  // per field: base table of its column, lower case
    std::int64_t rowsAffected_ = 0;

    // A write whose outcome the connection could not tell (OutcomeUnknownError):
    // the next one looks at what the table holds before writing, so the row is
    // stored or deleted once. An update needs nothing: written again, it stores
    // the same values (and the conflict check sees its own values, not another's).
    struct UnknownWrite {
        bool insert = false;
        std::int64_t keyFloor = -1;  // insert: the greatest generated key before it, -1 when none
        // delete: the row's key; an insert in a transaction: the key the server
        // generated for it before the commit's reply was lost
        QVariantList key;
    };
    std::optional<UnknownWrite> unknown_;
    // The greatest key of the table where an insert's outcome can be unknown,
    // before an insert that generates it; -1 otherwise.
    std::int64_t KeyFloor(const QString& table, const std::vector<TField*>& written) const;
    // After an unknown insert: finds the row it stored (the same written values, a
    // newer key) and puts its key into values.
    bool FindLandedInsert(const QString& table, const std::vector<TField*>& written, std::vector<QVariant>& values);
    // After an unknown delete of this row: whether it is gone.
    bool UnknownDeleteLanded(const QString& table);
    QVariantList StoredKey() const;
    // The key in a record's values.
    QVariantList KeyOf(const std::vector<QVariant>& values) const;
};

}  // namespace ovintra::db
