#include "platform/db/SqliteDialect.h"

#include "platform/db/SqliteCollation.h"
#include "platform/db/TextCollation.h"

namespace ovintra::db {

SqlLexicon SqliteDialect::Lexicon() const { return {.bracketNames = true}; }

QString SqliteDialect::QuoteName(const QString& name) const {
    QString s = name;
    s.replace(u'"', QStringLiteral("\"\""));
    return u'"' + s + u'"';
}

QString SqliteDialect::NullSafeEqual(const QString& left, const QString& right) const {
    return left + QStringLiteral(" IS ") + right;
}

QString SqliteDialect::InsertDefaultRow(const QString& quotedTable) const {
    return QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quotedTable);
}

// A writing transaction holds the whole file: the rows it reads cannot change under it.
QString SqliteDialect::LockingRead(const QString& select) const { return select; }

// The database is a file of this process: a statement ran or it reported why not.
bool SqliteDialect::OutcomeMayBeUnknown() const { return false; }

bool SqliteDialect::StatementIsRoundTrip() const { return false; }

// CURRENT_TIMESTAMP would be UTC here; the other engine gives its local time.
QString SqliteDialect::CurrentDateTime() const { return QStringLiteral("datetime('now', 'localtime')"); }

// The key index's own expression, of built-in functions only, so the index means
// the same on every SQLite client.
QString SqliteDialect::TextKey(const QString& column, int width) const { return cp1250KeySql(column, width); }

// The key index's own expression, so the index answers; a column too wide for a
// key index is compared through the connection's collation, which holds equal
// exactly the texts with equal keys, in a statement of a few dozen characters
// rather than of megabytes.
KeyCondition SqliteDialect::TextKeyEquals(const QString& column, int width, const QString& parameter,
                                          const QString& value) const {
    const QString key = cp1250Key(value);
    const QVariant bound = key.isNull() ? QVariant() : QVariant(key);
    if (width > kMaxTextKeyWidth)
        return {column + QStringLiteral(" = :") + parameter + QStringLiteral(" COLLATE CP1250_CI"), bound};
    return {cp1250KeySql(column, width) + QStringLiteral(" = :") + parameter, bound};
}

QString SqliteDialect::IndexedLength(const QString& column) const { return QStringLiteral("LENGTH(") + column + u')'; }

QString SqliteDialect::LeadingIndexesQuery() const {
    return QStringLiteral(
        "SELECT ii.name, il.name FROM pragma_index_list(:t) AS il, pragma_index_info(il.name) AS ii "
        "WHERE ii.seqno = 0");
}

QString SqliteDialect::DistinctValues(const QString& column, const QString& table, const QString& index) const {
    if (index.isEmpty()) return QStringLiteral("SELECT DISTINCT %1 FROM %2").arg(column, table);
    // A loose index scan: from each value to the next larger one, one seek each.
    return QStringLiteral(
               "WITH RECURSIVE v(x) AS (SELECT MIN(%1) FROM %2 UNION ALL "
               "SELECT (SELECT MIN(%1) FROM %2 WHERE %1 > v.x) FROM v WHERE v.x IS NOT NULL) "
               "SELECT x FROM v WHERE x IS NOT NULL "
               "UNION ALL SELECT NULL WHERE EXISTS (SELECT 1 FROM %2 WHERE %1 IS NULL)")
        .arg(column, table);
}

// The declared types are the names the connection maps back to field kinds.
QString SqliteDialect::ColumnType(ColumnKind kind, int width) const {
    if (kind == ColumnKind::Boolean) return QStringLiteral("YESNO");
    if (kind == ColumnKind::Blob) return QStringLiteral("BLOB");
    if (kind == ColumnKind::Memo) return QStringLiteral("TEXT");
    return StandardType(kind, width);
}

QString SqliteDialect::GeneratedKeyColumn(const QString& quotedName, ColumnKind) const {
    return quotedName + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
}

// 'y' filters must match 'Y' rows as on MySQL's case-insensitive ENUM, while only
// the two capital letters may be stored.
QString SqliteDialect::ColumnRule(ColumnKind kind, const QString& quotedName) const {
    if (kind != ColumnKind::Boolean) return {};
    return QStringLiteral(" COLLATE NOCASE CHECK (%1 COLLATE BINARY IN ('Y','N'))").arg(quotedName);
}

IndexedForm SqliteDialect::TextKeyIndex(const QString& column, int width) const {
    return {TextKey(QuoteName(column), width), {}};
}

IndexedForm SqliteDialect::LengthThenTextIndex(const QString& column, int) const {
    const QString quoted = QuoteName(column);
    return {QStringLiteral("LENGTH(") + quoted + QStringLiteral("), ") + quoted, {}};
}

// SQLite's ADD COLUMN knows no IF NOT EXISTS; its DDL runs inside the step's transaction.
QString SqliteDialect::AddColumn(const QString& table, const QString& columnDefinition) const {
    return QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(QuoteName(table), columnDefinition);
}

std::vector<QString> SqliteDialect::AddIndexes(const QString& table, const std::vector<NewIndex>& indexes) const {
    std::vector<QString> out;
    for (const NewIndex& index : indexes) out.push_back(CreateIndex(table, index, true));
    return out;
}

bool SqliteDialect::TransactionalDdl() const { return true; }

}  // namespace ovintra::db
