#include "platform/db/TZQuery.h"

#include "platform/db/ChangeRecorder.h"
#include "platform/db/RowStore.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/UpdateConflict.h"

#include <QHash>

#include <QStringList>
#include <algorithm>

namespace ovintra::db {

namespace {

// The value as the connection binds it: Booleans as the letters the tables store.
QVariant bindable(const TField& field, const QVariant& value) {
    if (!value.isValid() || value.isNull()) return {};
    if (field.DataType() == TFieldType::ftBoolean) return value.toBool() ? QStringLiteral("Y") : QStringLiteral("N");
    return value;
}

bool yes(std::string_view text) {
    return !text.empty() && (text[0] == 'Y' || text[0] == 'y' || text[0] == '1' || text[0] == 'T' || text[0] == 't');
}

// A cell of the cursor's current row in the field's canonical form.
QVariant readCell(const Cursor& cursor, int column, const TField& field) {
    if (cursor.IsNull(column)) return {};
    switch (field.DataType()) {
    case TFieldType::ftString: {
        const std::string_view t = cursor.Text(column);
        return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
    }
    case TFieldType::ftFloat: return cursor.Real(column);
    case TFieldType::ftDate: {
        const QDate d = cursor.Date(column);
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case TFieldType::ftBoolean: return yes(cursor.Text(column));
    case TFieldType::ftBlob: return cursor.Blob(column);
    default: return QVariant::fromValue<qlonglong>(cursor.Int64(column));
    }
}

bool sameCanonical(const QVariant& a, const QVariant& b) {
    const bool nullA = !a.isValid() || a.isNull(), nullB = !b.isValid() || b.isNull();
    if (nullA || nullB) return nullA == nullB;
    return a == b;
}

QString valueText(const TField& field, const QVariant& value) {
    if (!value.isValid() || value.isNull()) return {};
    try {
        return field.FormatValue(value, true);
    } catch (...) {
        return value.toString();
    }
}

std::vector<QString> splitNames(const QString& list) {
    std::vector<QString> names;
    for (const QString& part : list.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!part.trimmed().isEmpty()) names.push_back(part.trimmed());
    return names;
}

}  // namespace

TZQuery::TZQuery(TZConnection* connection) : connection_(connection) {}

TZQuery::~TZQuery() = default;

void TZQuery::SetConnection(TZConnection* connection) {
    if (connection == connection_) return;
    Close();
    connection_ = connection;
}

void TZQuery::SetSQL(const QString& text) {
    Close();
    sql_ = text;
    params_.ParseNames(sql_);
}

void TZQuery::SetSQL(const QStringList& lines) { SetSQL(lines.join(QLatin1Char('\n'))); }

void TZQuery::AddSQL(const QString& line) { SetSQL(sql_.isEmpty() ? line : sql_ + QLatin1Char('\n') + line); }

void TZQuery::ClearSQL() { SetSQL(QString()); }

TZConnection& TZQuery::Conn() const {
    if (!connection_) throw DataSetError(QStringLiteral("Skup podataka '%1' nema vezu sa bazom").arg(Name()));
    return *connection_;
}

// Identifiers come from the result's own metadata.
QString TZQuery::Quoted(const QString& identifier) const { return Conn().Dialect().QuoteName(identifier); }

void TZQuery::ExecSQL() { rowsAffected_ = Conn().ExecSQL(sql_, params_.Bound()); }

QString TZQuery::UpdateTable() const { return updateTable_.isEmpty() ? resultTable_ : updateTable_; }

QString TZQuery::KeyFields() const {
    if (!keyFields_.isEmpty()) return keyFields_;
    const QString table = UpdateTable();
    return table.isEmpty() ? QString() : table + QStringLiteral("id");
}

void TZQuery::InternalOpen() {
    // Read to the end here, with no other statement between: streamed.
    std::unique_ptr<Cursor> cursor = Conn().OpenStreamedCursor(sql_, params_.Bound());
    const int columns = cursor->ColumnCount();

    if (!HasPersistentFields()) {
        ClearDefaultFields();
        for (int c = 0; c < columns; ++c) {
            const ColumnInfo& info = cursor->Column(c);
            if (FindField(info.name)) continue;
            switch (info.type) {
            case ColumnType::Integer: AddField<TLargeintField>(info.name); break;
            case ColumnType::Double: AddField<TFloatField>(info.name); break;
            case ColumnType::Date: AddField<TDateField>(info.name); break;
            case ColumnType::YesNo: AddField<TBooleanField>(info.name); break;
            case ColumnType::Blob: AddField<TBlobField>(info.name); break;
            default: AddField<TStringField>(info.name, info.type == ColumnType::Text ? info.width : 0); break;
            }
        }
        MarkDefaultFields();
    }

    QHash<QString, int> byName;
    for (int c = columns - 1; c >= 0; --c) byName.insert(cursor->Column(c).name.toLower(), c);

    struct Load {
        int column;
        int store;
        RowStore::Kind kind;
    };
    std::vector<Load> loads;
    columnTables_.assign(Fields().size(), QString());
    for (TField* field : Fields()) {
        const auto it = byName.constFind(field->FieldName().toLower());
        if (it == byName.constEnd()) {
            if (field->Calculated()) continue;
            throw DataSetError(QStringLiteral("Polje '%1' skupa podataka '%2' nema kolonu u rezultatu upita")
                                   .arg(field->Name().isEmpty() ? field->FieldName() : field->Name(), Name()));
        }
        columnTables_[static_cast<std::size_t>(field->Index())] = cursor->Column(*it).table.toLower();
        loads.push_back({*it, field->Index(), RowStore::Kind::Int});
    }
    resultTable_ = columns > 0 ? cursor->Column(0).table : QString();

    BeginLoad();
    RowStore& store = Store();
    for (Load& l : loads) l.kind = store.ColumnKind(l.store);
    while (cursor->Next()) {
        const int row = store.AppendRow();
        for (const Load& l : loads) {
            // A text, a yes/no or a date tells a null by itself (no data, no valid
            // date): one call a cell, not a null check first.
            switch (l.kind) {
            case RowStore::Kind::Text: {
                const std::string_view text = cursor->Text(l.column);
                if (text.data()) store.SetText(l.store, row, text);
                break;
            }
            case RowStore::Kind::Bool: {
                const std::string_view text = cursor->Text(l.column);
                if (text.data()) store.SetInt(l.store, row, yes(text) ? 1 : 0);
                break;
            }
            case RowStore::Kind::Date: {
                const QDate d = cursor->Date(l.column);
                if (d.isValid()) store.SetInt(l.store, row, d.toJulianDay());
                break;
            }
            default:
                if (cursor->IsNull(l.column)) break;
                if (l.kind == RowStore::Kind::Int)
                    store.SetInt(l.store, row, cursor->Int64(l.column));
                else if (l.kind == RowStore::Kind::Real)
                    store.SetReal(l.store, row, cursor->Real(l.column));
                else
                    store.SetBlob(l.store, row, cursor->Blob(l.column));
                break;
            }
        }
        RowLoaded(row);
    }
}

void TZQuery::InternalClose() {
    resultTable_.clear();
    columnTables_.clear();
}

bool TZQuery::Writable(const TField& field) const {
    if (field.Calculated()) return false;
    const auto i = static_cast<std::size_t>(field.Index());
    if (i >= columnTables_.size() || columnTables_[i].isEmpty()) return false;
    return columnTables_[i] == UpdateTable().toLower();
}

// "`a` = :k0 AND `b` = :k1", binding each key's value: the stored one, or the
// posted one when `values` is given (a new row).
QString TZQuery::WhereKey(db::Params& params, const std::vector<QVariant>* values) const {
    const std::vector<QString> keys = splitNames(KeyFields());
    if (keys.empty())
        throw DataSetError(
            QStringLiteral("Skup podataka '%1' nema ključ za upis u tabelu '%2'").arg(Name(), UpdateTable()));
    QStringList parts;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        TField* key = FindField(keys[k]);
        if (!key)
            throw DataSetError(QStringLiteral("Skup podataka '%1' nema ključno polje '%2' tabele '%3'")
                                   .arg(Name(), keys[k], UpdateTable()));
        const QVariant value = values ? (*values)[static_cast<std::size_t>(key->Index())] : StoredValue(*key);
        if (!value.isValid() || value.isNull())
            throw DataSetError(
                QStringLiteral("Zapis skupa podataka '%1' nema vrednost ključa '%2'").arg(Name(), keys[k]));
        const QString param = QStringLiteral("k%1").arg(k);
        parts << Quoted(key->FieldName()) + QStringLiteral(" = :") + param;
        params.emplace_back(param, bindable(*key, value));
    }
    return parts.join(QStringLiteral(" AND "));
}

void TZQuery::InternalPost(bool inserting, std::vector<QVariant>& values, const std::vector<bool>& assigned) {
    if (ReadOnly()) throw DataSetError(QStringLiteral("Skup podataka '%1' je samo za čitanje").arg(Name()));
    const QString table = UpdateTable();
    std::vector<TField*> written;
    for (TField* field : Fields()) {
        const auto i = static_cast<std::size_t>(field->Index());
        if (!assigned[i] || !Writable(*field)) continue;
        if (!inserting) {
            const QVariant old = StoredValue(*field);
            const bool same = old.isValid() == values[i].isValid() && (!old.isValid() || old == values[i]);
            if (same) continue;
        }
        written.push_back(field);
    }

    if (!inserting) {
        if (written.empty()) {
            rowsAffected_ = 0;
            return;  // nothing of the table changed
        }
        if (table.isEmpty()) throw DataSetError(QStringLiteral("Skup podataka '%1' nema tabelu za upis").arg(Name()));
        db::Params setParams;
        QStringList sets;
        for (std::size_t n = 0; n < written.size(); ++n) {
            const QString param = QStringLiteral("v%1").arg(n);
            sets << Quoted(written[n]->FieldName()) + QStringLiteral(" = :") + param;
            setParams.emplace_back(param, bindable(*written[n], values[static_cast<std::size_t>(written[n]->Index())]));
        }
        const QString assignments = sets.join(QStringLiteral(", "));
        db::Params params = setParams;
        const QString where = WhereKey(params, nullptr);
        // Only while the columns still hold what this user read; the others merge.
        const QString guard = WhereUnchanged(params, written);
        const QString update =
            QStringLiteral("UPDATE %1 SET %2 WHERE %3 AND %4").arg(Quoted(table), assignments, where, guard);
        std::vector<QVariant> before;
        for (TField* field : written) before.push_back(StoredValue(*field));
        // Where the guard holds, the columns held what this user read: the entry is known
        // before the write, and both go in one statement where a statement is a round trip.
        // Otherwise the ordinary way below.
        if (Conn().Recorder() && Conn().Dialect().StatementIsRoundTrip())
            if (const std::optional<RowChange> change = UpdateChange(written, before, values))
                if (const std::optional<std::int64_t> found = ExecWithEntry(Conn(), update, params, *change);
                    found && *found > 0) {
                    rowsAffected_ = *found;
                    return;
                }
        RecordedWrite write(Conn(), table);
        rowsAffected_ = Conn().ExecSQL(update, params);
        if (rowsAffected_ == 0) {
            before.clear();
            WriteIfUnchanged(TConflictAction::Post, written, &values, assignments, setParams, &before);
        }
        if (write.Recording())
            if (std::optional<RowChange> change = UpdateChange(written, before, values)) write.Add(std::move(*change));
        write.Commit();
        return;
    }

    if (table.isEmpty()) throw DataSetError(QStringLiteral("Skup podataka '%1' nema tabelu za upis").arg(Name()));
    db::Params params;
    QStringList names, marks;
    for (std::size_t n = 0; n < written.size(); ++n) {
        const QString param = QStringLiteral("v%1").arg(n);
        names << Quoted(written[n]->FieldName());
        marks << QStringLiteral(":") + param;
        params.emplace_back(param, bindable(*written[n], values[static_cast<std::size_t>(written[n]->Index())]));
    }
    QString sql;
    if (names.isEmpty())
        sql = Conn().Dialect().InsertDefaultRow(Quoted(table));
    else
        sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(Quoted(table), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    // The row and its entry go in one transaction, so a commit whose outcome was
    // lost is found the same way as a lost insert: the row is there with its entry, or neither.
    RecordedWrite write(Conn(), table);
    const bool landed = unknown_ && unknown_->insert && FindLandedInsert(table, written, values);
    std::int64_t floor = -1;
    if (!landed) {
        unknown_.reset();
        // In a transaction only the commit's reply can be lost, and by then the
        // insert told its key: no floor is needed to find the row afterwards.
        if (!Conn().InTransaction()) floor = KeyFloor(table, written);
        try {
            rowsAffected_ = Conn().ExecSQL(sql, params);
        } catch (const OutcomeUnknownError&) {
            unknown_ = UnknownWrite{true, floor, KeyOf(values)};
            throw;
        }
    }

    // The generated key, then the stored row, so the table's defaults show.
    const std::vector<QString> keys = splitNames(KeyFields());
    if (keys.size() == 1 && !landed)
        if (TField* key = FindField(keys[0]); key && !assigned[static_cast<std::size_t>(key->Index())])
            values[static_cast<std::size_t>(key->Index())] =
                key->Normalize(QVariant::fromValue<qlonglong>(Conn().GetLastInsertID()));
    db::Params keyParams;
    const QString where = WhereKey(keyParams, &values);
    std::unique_ptr<Cursor> cursor =
        Conn().OpenCursor(QStringLiteral("SELECT * FROM %1 WHERE %2").arg(Quoted(table), where), keyParams);
    if (cursor->Next()) {
        QHash<QString, int> byName;
        for (int c = cursor->ColumnCount() - 1; c >= 0; --c) byName.insert(cursor->Column(c).name.toLower(), c);
        for (TField* field : Fields()) {
            if (!Writable(*field)) continue;
            const auto it = byName.constFind(field->FieldName().toLower());
            if (it != byName.constEnd())
                values[static_cast<std::size_t>(field->Index())] = readCell(*cursor, *it, *field);
        }
        if (!landed && write.Recording())
            write.Add({table, keyParams.front().second.toLongLong(), write.InsertKind(), {}, RowValues(*cursor)});
    }
    cursor.reset();
    try {
        write.Commit();
    } catch (const OutcomeUnknownError&) {
        if (!landed) unknown_ = UnknownWrite{true, floor, KeyOf(values)};
        throw;
    }
    unknown_.reset();
}

void TZQuery::InternalDelete() {
    if (ReadOnly()) throw DataSetError(QStringLiteral("Skup podataka '%1' je samo za čitanje").arg(Name()));
    const QString table = UpdateTable();
    if (table.isEmpty()) throw DataSetError(QStringLiteral("Skup podataka '%1' nema tabelu za upis").arg(Name()));
    db::Params params;
    const QString where = WhereKey(params, nullptr);
    // A row another user changed since it was read is not deleted unseen.
    std::vector<TField*> compared;
    for (TField* field : Fields())
        if (Writable(*field) && field->DataType() != TFieldType::ftBlob) compared.push_back(field);
    QString sql = QStringLiteral("DELETE FROM %1 WHERE %2").arg(Quoted(table), where);
    if (!compared.empty()) sql += QStringLiteral(" AND ") + WhereUnchanged(params, compared);
    RecordedWrite write(Conn(), table);
    // The entry holds the whole row, also the columns this dataset does not read.
    std::vector<StoredRow> whole;
    if (write.Recording()) {
        db::Params keyParams;
        const QString whereKey = WhereKey(keyParams, nullptr);
        whole = ReadRowsForChange(Conn(), table, splitNames(KeyFields()).front(), whereKey, keyParams);
    }
    try {
        rowsAffected_ = Conn().ExecSQL(sql, params);
        const bool deletedBefore = rowsAffected_ == 0 && UnknownDeleteLanded(table);
        if (deletedBefore) rowsAffected_ = 1;
        unknown_.reset();
        if (rowsAffected_ == 0) WriteIfUnchanged(TConflictAction::Delete, compared, nullptr, QString(), {});
        if (!deletedBefore)
            for (StoredRow& row : whole) write.Add({table, row.key, ChangeKind::Delete, std::move(row.values), {}});
        write.Commit();
    } catch (const OutcomeUnknownError&) {
        unknown_ = UnknownWrite{false, -1, StoredKey()};
        throw;
    }
}

QString TZQuery::WhereUnchanged(db::Params& params, const std::vector<TField*>& fields) const {
    // Null-safe equality, in the column's own type and collation.
    const SqlDialect& dialect = Conn().Dialect();
    QStringList parts;
    for (std::size_t n = 0; n < fields.size(); ++n) {
        const QString param = QStringLiteral("o%1").arg(n);
        parts << dialect.NullSafeEqual(Quoted(fields[n]->FieldName()), QStringLiteral(":") + param);
        params.emplace_back(param, bindable(*fields[n], StoredValue(*fields[n])));
    }
    return parts.join(QStringLiteral(" AND "));
}

// The guarded statement found no row: the row went, another user changed one of
// the columns, or a column holds what this program reads as the same value in
// another form (a row written by hand or by an older program). The row is read
// again under a lock and compared as this program reads it; only a real
// difference refuses, so such rows never block an edit.
void TZQuery::WriteIfUnchanged(TConflictAction action, const std::vector<TField*>& fields,
                               const std::vector<QVariant>* values, const QString& sets, const db::Params& setParams,
                               std::vector<QVariant>* theirsOut) {
    const QString table = UpdateTable();
    TZConnection& conn = Conn();
    const bool own = !conn.InTransaction();
    if (own) conn.StartTransaction();
    try {
        db::Params keyParams;
        const QString where = WhereKey(keyParams, nullptr);
        QStringList columns;
        for (TField* field : fields) columns << Quoted(field->FieldName());
        if (columns.isEmpty()) columns << QStringLiteral("1");
        const QString select = conn.Dialect().LockingRead(
            QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(columns.join(QStringLiteral(", ")), Quoted(table), where));
        std::unique_ptr<Cursor> cursor = conn.OpenCursor(select, keyParams);
        if (!cursor->Next()) {
            if (action == TConflictAction::Post)
                throw DataSetError(QStringLiteral("Zapis više ne postoji u tabeli '%1': obrisao ga je drugi korisnik. "
                                                  "Izmene nisu upisane.")
                                       .arg(table));
            throw DataSetError(
                QStringLiteral("Zapis više ne postoji u tabeli '%1': obrisao ga je drugi korisnik.").arg(table));
        }
        std::vector<TFieldConflict> conflicts;
        for (std::size_t n = 0; n < fields.size(); ++n) {
            const TField& field = *fields[n];
            const QVariant theirs = readCell(*cursor, static_cast<int>(n), field);
            if (theirsOut) theirsOut->push_back(theirs);
            const QVariant read = StoredValue(field);
            if (sameCanonical(theirs, read)) continue;
            QVariant mine;
            if (values) {
                mine = (*values)[static_cast<std::size_t>(field.Index())];
                if (sameCanonical(theirs, mine)) continue;  // both stored the same
            }
            conflicts.push_back({field.FieldName(), field.DisplayLabel(), read, theirs, mine, valueText(field, theirs),
                                 valueText(field, mine)});
        }
        cursor.reset();
        if (!conflicts.empty()) throw UpdateConflictError(*this, action, std::move(conflicts));
        db::Params params = setParams;
        db::Params keys;
        const QString whereAgain = WhereKey(keys, nullptr);
        params.insert(params.end(), keys.begin(), keys.end());
        rowsAffected_ =
            action == TConflictAction::Post
                ? conn.ExecSQL(QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(Quoted(table), sets, whereAgain), params)
                : conn.ExecSQL(QStringLiteral("DELETE FROM %1 WHERE %2").arg(Quoted(table), whereAgain), params);
        if (own) conn.Commit();
    } catch (...) {
        if (own && conn.InTransaction()) {
            try {
                conn.Rollback();
            } catch (...) {
                // The connection is gone; the server rolled back with it.
            }
        }
        throw;
    }
}

// The entry of an update: the columns whose stored value it changed, as they
// were (`before`, per written field) and as they are now.
std::optional<RowChange> TZQuery::UpdateChange(const std::vector<TField*>& written, const std::vector<QVariant>& before,
                                               const std::vector<QVariant>& values) const {
    RowChange change{UpdateTable(), StoredKey().value(0).toLongLong(), ChangeKind::Update, {}, {}, {}, {}};
    for (std::size_t n = 0; n < written.size(); ++n) {
        const TField& field = *written[n];
        const QVariant& now = values[static_cast<std::size_t>(field.Index())];
        if (sameCanonical(before[n], now)) continue;
        change.before.push_back({field.FieldName().toLower(), bindable(field, before[n])});
        change.after.push_back({field.FieldName().toLower(), bindable(field, now)});
    }
    if (change.after.empty()) return std::nullopt;
    for (TField* field : Fields())
        if (Writable(*field) && std::find(written.begin(), written.end(), field) == written.end())
            change.context.push_back({field->FieldName().toLower(), bindable(*field, StoredValue(*field))});
    return change;
}

// --- writes whose outcome was unknown ----------------------------------------

QVariantList TZQuery::KeyOf(const std::vector<QVariant>& values) const {
    QVariantList key;
    for (const QString& name : splitNames(KeyFields()))
        if (const TField* field = FindField(name)) key << values[static_cast<std::size_t>(field->Index())];
    return key;
}

QVariantList TZQuery::StoredKey() const {
    QVariantList key;
    for (const QString& name : splitNames(KeyFields()))
        if (const TField* field = FindField(name)) key << StoredValue(*field);
    return key;
}

std::int64_t TZQuery::KeyFloor(const QString& table, const std::vector<TField*>& written) const {
    if (!Conn().Dialect().OutcomeMayBeUnknown()) return -1;
    const std::vector<QString> keys = splitNames(KeyFields());
    TField* key = keys.size() == 1 ? FindField(keys[0]) : nullptr;
    if (!key || std::find(written.begin(), written.end(), key) != written.end()) return -1;
    const TFieldType type = key->DataType();
    if (type != TFieldType::ftSmallint && type != TFieldType::ftInteger && type != TFieldType::ftLargeint) return -1;
    std::unique_ptr<Cursor> cursor =
        Conn().OpenCursor(QStringLiteral("SELECT MAX(%1) FROM %2").arg(Quoted(key->FieldName()), Quoted(table)));
    return cursor->Next() && !cursor->IsNull(0) ? cursor->Int64(0) : 0;
}

bool TZQuery::FindLandedInsert(const QString& table, const std::vector<TField*>& written,
                               std::vector<QVariant>& values) {
    TZConnection& conn = Conn();
    // On a cluster the insert may have been applied through another node: read after it.
    conn.SyncWithCluster();
    const SqlDialect& dialect = conn.Dialect();
    db::Params params;
    QStringList same;
    for (std::size_t n = 0; n < written.size(); ++n) {
        const QString param = QStringLiteral("w%1").arg(n);
        same << dialect.NullSafeEqual(Quoted(written[n]->FieldName()), QStringLiteral(":") + param);
        params.emplace_back(param, bindable(*written[n], values[static_cast<std::size_t>(written[n]->Index())]));
    }
    const std::vector<QString> keys = splitNames(KeyFields());
    TField* generated = keys.size() == 1 ? FindField(keys[0]) : nullptr;
    if (generated && std::find(written.begin(), written.end(), generated) != written.end()) generated = nullptr;
    if (generated && !unknown_->key.isEmpty() && !unknown_->key.front().isNull()) {
        // The server had given the row its key: that row with those values is the one.
        same << Quoted(generated->FieldName()) + QStringLiteral(" = :known");
        params.emplace_back(QStringLiteral("known"), bindable(*generated, unknown_->key.front()));
        std::unique_ptr<Cursor> cursor = conn.OpenCursor(
            QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(Quoted(table), same.join(QStringLiteral(" AND "))), params);
        if (!cursor->Next()) return false;
        values[static_cast<std::size_t>(generated->Index())] = unknown_->key.front();
        return true;
    }
    if (generated) {
        if (unknown_->keyFloor < 0) return false;  // no key to tell an older equal row from this one
        same << Quoted(generated->FieldName()) + QStringLiteral(" > :floor");
        params.emplace_back(QStringLiteral("floor"), QVariant::fromValue<qlonglong>(unknown_->keyFloor));
        std::unique_ptr<Cursor> cursor =
            conn.OpenCursor(QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %1")
                                .arg(Quoted(generated->FieldName()), Quoted(table), same.join(QStringLiteral(" AND "))),
                            params);
        if (!cursor->Next()) return false;
        values[static_cast<std::size_t>(generated->Index())] =
            generated->Normalize(QVariant::fromValue<qlonglong>(cursor->Int64(0)));
        return true;
    }
    // The key was written too: the row with that key and those values is the one.
    if (same.isEmpty()) return false;
    std::unique_ptr<Cursor> cursor = conn.OpenCursor(
        QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(Quoted(table), same.join(QStringLiteral(" AND "))), params);
    return cursor->Next();
}

bool TZQuery::UnknownDeleteLanded(const QString& table) {
    if (!unknown_ || unknown_->insert || unknown_->key != StoredKey()) return false;
    Conn().SyncWithCluster();
    db::Params params;
    const QString where = WhereKey(params, nullptr);
    return !Conn().OpenCursor(QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(Quoted(table), where), params)->Next();
}

}  // namespace ovintra::db
