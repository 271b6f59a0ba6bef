#include "platform/db/MysqlDialect.h"

#include "platform/db/TextCollation.h"

namespace ovintra::db {

namespace {

QString quoteLiteral(const QString& text) {
    QString s = text;
    s.replace(u'\'', QStringLiteral("''"));
    return u'\'' + s + u'\'';
}

}  // namespace

SqlLexicon MysqlDialect::Lexicon() const {
    return {.backslashEscapes = true, .dashCommentNeedsBlank = true, .hashComments = true};
}

QString MysqlDialect::QuoteName(const QString& name) const {
    QString s = name;
    s.replace(u'`', QStringLiteral("``"));
    return u'`' + s + u'`';
}

QString MysqlDialect::NullSafeEqual(const QString& left, const QString& right) const {
    return left + QStringLiteral(" <=> ") + right;
}

QString MysqlDialect::InsertDefaultRow(const QString& quotedTable) const {
    return QStringLiteral("INSERT INTO %1 () VALUES ()").arg(quotedTable);
}

QString MysqlDialect::LockingRead(const QString& select) const { return select + QStringLiteral(" FOR UPDATE"); }

// The connection can be lost after the server got a statement and before its answer came.
bool MysqlDialect::OutcomeMayBeUnknown() const { return true; }

bool MysqlDialect::StatementIsRoundTrip() const { return true; }

QString MysqlDialect::CurrentDateTime() const { return QStringLiteral("NOW()"); }

// An anonymous compound statement: prepared and run like any other, values
// bound, so the transaction costs one round trip. ROW_COUNT() counts found rows
// as the session does (CLIENT_FOUND_ROWS).
QString MysqlDialect::CommittingBlock(bool begin, const QStringList& statements, const QStringList& whenFound) const {
    QString block =
        QStringLiteral("BEGIN NOT ATOMIC DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END; ");
    if (begin) block += QStringLiteral("START TRANSACTION; ");
    for (const QString& statement : statements) block += statement + QStringLiteral("; ");
    if (!whenFound.isEmpty()) {
        block += QStringLiteral("IF ROW_COUNT() > 0 THEN ");
        for (const QString& statement : whenFound) block += statement + QStringLiteral("; ");
        block += QStringLiteral("END IF; ");
    }
    return block + QStringLiteral("COMMIT; END");
}

// The column's collation already compares so; only the empty text has to go.
QString MysqlDialect::TextKey(const QString& column, int) const { return "NULLIF(" + column + ", '')"; }

// The column's own comparison, answered from its plain index.
KeyCondition MysqlDialect::TextKeyEquals(const QString& column, int, const QString& parameter,
                                         const QString& value) const {
    return {column + QStringLiteral(" = :") + parameter, cp1250Key(value).isNull() ? QVariant() : QVariant(value)};
}

// The invisible virtual column of the length index (see LengthThenTextIndex).
QString MysqlDialect::IndexedLength(const QString& column) const { return column + QStringLiteral("_length"); }

QString MysqlDialect::LeadingIndexesQuery() const {
    return QStringLiteral(
        "SELECT column_name, index_name FROM information_schema.statistics "
        "WHERE table_schema = DATABASE() AND table_name = :t AND seq_in_index = 1");
}

QString MysqlDialect::DistinctValues(const QString& column, const QString& table, const QString& index) const {
    // The loose index scan, named: the server's own choice takes a full index
    // scan for it on a small table, or while its statistics lag behind a load.
    if (index.isEmpty()) return QStringLiteral("SELECT %1 FROM %2 GROUP BY %1").arg(column, table);
    return QStringLiteral("SELECT %1 FROM %2 FORCE INDEX (`%3`) GROUP BY %1")
        .arg(column, table, QString(index).remove(u'`'));
}

// The declared types are the names the connection maps back to field kinds.
QString MysqlDialect::ColumnType(ColumnKind kind, int width) const {
    if (kind == ColumnKind::Boolean) return QStringLiteral("ENUM('Y','N')");
    if (kind == ColumnKind::Blob) return QStringLiteral("LONGBLOB");
    if (kind == ColumnKind::Memo) return QStringLiteral("MEDIUMTEXT");
    return StandardType(kind, width);
}

QString MysqlDialect::GeneratedKeyColumn(const QString& quotedName, ColumnKind kind) const {
    return quotedName + u' ' + ColumnType(kind, 0) + QStringLiteral(" NOT NULL AUTO_INCREMENT PRIMARY KEY");
}

QString MysqlDialect::TableOptions() const { return QStringLiteral(" ENGINE=InnoDB DEFAULT CHARSET=cp1250"); }

// The derived forms are indexed over a virtual column the table does not show in
// SELECT *: the statements and stored rows see the table as before.
IndexedForm MysqlDialect::TextKeyIndex(const QString& column, int width) const {
    const QString derived = QuoteName(column + QStringLiteral("_key"));
    return {derived, QStringLiteral("%1 VARCHAR(%2) AS (NULLIF(%3, '')) VIRTUAL INVISIBLE")
                         .arg(derived)
                         .arg(width)
                         .arg(QuoteName(column))};
}

IndexedForm MysqlDialect::LengthThenTextIndex(const QString& column, int) const {
    const QString derived = QuoteName(IndexedLength(column));
    const QString quoted = QuoteName(column);
    return {derived + QStringLiteral(", ") + quoted,
            QStringLiteral("%1 INT AS (LENGTH(%2)) VIRTUAL INVISIBLE").arg(derived, quoted)};
}

QString MysqlDialect::AddColumn(const QString& table, const QString& columnDefinition) const {
    return QStringLiteral("ALTER TABLE %1 ADD COLUMN IF NOT EXISTS %2").arg(QuoteName(table), columnDefinition);
}

// One ALTER TABLE: the columns first, then the indexes over them.
std::vector<QString> MysqlDialect::AddIndexes(const QString& table, const std::vector<NewIndex>& indexes) const {
    QStringList changes;
    for (const NewIndex& index : indexes)
        if (!index.form.column.isEmpty()) changes << QStringLiteral("ADD COLUMN IF NOT EXISTS ") + index.form.column;
    for (const NewIndex& index : indexes)
        changes << QStringLiteral("ADD %1INDEX IF NOT EXISTS %2 (%3)")
                       .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(), QuoteName(index.name),
                            index.form.parts);
    return {QStringLiteral("ALTER TABLE ") + QuoteName(table) + QStringLiteral("\n  ") +
            changes.join(QStringLiteral(",\n  "))};
}

// Each DDL statement commits by itself.
bool MysqlDialect::TransactionalDdl() const { return false; }

QString MysqlDialect::TakeNamedLock(const QString& name, int seconds) const {
    return QStringLiteral("SELECT GET_LOCK(%1, %2)").arg(quoteLiteral(name)).arg(seconds);
}

QString MysqlDialect::ReleaseNamedLock(const QString& name) const {
    return QStringLiteral("SELECT RELEASE_LOCK(%1)").arg(quoteLiteral(name));
}

QString MysqlDialect::RefreshStatistics(const QStringList& quotedTables) const {
    return QStringLiteral("ANALYZE TABLE ") + quotedTables.join(QStringLiteral(", "));
}

// USER() is the name the client logged in with, even inside a view or a routine
// that runs as its definer (CURRENT_USER() there is the definer's).
QString MysqlDialect::SessionUser() const { return QStringLiteral("SUBSTRING_INDEX(USER(), '@', 1)"); }

// Runs with the definer's privileges, so an account needs a grant on the view
// only, never on the table. USER() is the session's own login even inside the
// view. The owner is compared byte for byte: account names differ by case, the
// table's collation does not.
QString MysqlDialect::OwnRowsView(const QString& view, const QString& table, const QStringList& columns,
                                  const QString& ownerColumn) const {
    QStringList quoted;
    for (const QString& column : columns) quoted << QuoteName(column);
    return QStringLiteral(
               "CREATE OR REPLACE SQL SECURITY DEFINER VIEW %1 AS SELECT %2 FROM %3 WHERE CONVERT(%4 USING utf8mb4) "
               "COLLATE utf8mb4_bin = %5 WITH CASCADED CHECK OPTION")
        .arg(QuoteName(view), quoted.join(QStringLiteral(", ")), QuoteName(table), QuoteName(ownerColumn),
             SessionUser());
}

}  // namespace ovintra::db
