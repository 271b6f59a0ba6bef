/*
 * Chooses the SQL dialect of an engine and holds what the dialects have in common. An optional
 * hook returns an empty string here, meaning there is nothing to run or append, unless a dialect
 * overrides it. CREATE TABLE and CREATE INDEX are put together once, from the virtual QuoteName
 * and TableOptions.
 */
#include "platform/db/SqlDialect.h"

#include "platform/db/MysqlDialect.h"
#include "platform/db/SqliteDialect.h"

namespace ovintra::db {

SqlDialect::~SqlDialect() = default;

// Both dialects are built on the first call and live until the program exits, so the reference may
// be kept. Whatever is not SQLite gets MySQL's.
const SqlDialect& SqlDialect::Of(Engine engine) {
    static const SqliteDialect sqlite;
    static const MysqlDialect mysql;
    if (engine == Engine::SQLite) return sqlite;
    return mysql;
}

QString SqlDialect::ColumnRule(ColumnKind, const QString&) const { return {}; }

QString SqlDialect::TableOptions() const { return {}; }

QString SqlDialect::TakeNamedLock(const QString&, int) const { return {}; }

QString SqlDialect::ReleaseNamedLock(const QString&) const { return {}; }

QString SqlDialect::RefreshStatistics(const QStringList&) const { return {}; }

QString SqlDialect::SessionUser() const { return {}; }

QString SqlDialect::OwnRowsView(const QString&, const QString&, const QStringList&, const QString&) const { return {}; }

QString SqlDialect::CommittingBlock(bool, const QStringList&, const QStringList&) const { return {}; }

// Only the table's name is quoted here; the column definitions go in as they come.
QString SqlDialect::CreateTable(const QString& table, const QStringList& columns, bool ifNotExists) const {
    return QStringLiteral("CREATE TABLE %1%2 (\n")
               .arg(ifNotExists ? QStringLiteral("IF NOT EXISTS ") : QString(), QuoteName(table)) +
           columns.join(QStringLiteral(",\n")) + QStringLiteral("\n)") + TableOptions();
}

QString SqlDialect::CreateIndex(const QString& table, const NewIndex& index, bool ifNotExists) const {
    return QStringLiteral("CREATE %1INDEX %2%3 ON %4 (%5)")
        .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(),
             ifNotExists ? QStringLiteral("IF NOT EXISTS ") : QString(), QuoteName(index.name), QuoteName(table),
             index.form.parts);
}

// Boolean, Blob and Memo give an empty string, so a dialect has to name those itself. Only Text
// uses the width: 30 gives VARCHAR(30).
QString SqlDialect::StandardType(ColumnKind kind, int width) {
    switch (kind) {
    case ColumnKind::Int64: return QStringLiteral("BIGINT");
    case ColumnKind::Int32: return QStringLiteral("INT");
    case ColumnKind::Int16: return QStringLiteral("SMALLINT");
    case ColumnKind::Text: return QStringLiteral("VARCHAR(%1)").arg(width);
    case ColumnKind::Double: return QStringLiteral("DOUBLE");
    case ColumnKind::Date: return QStringLiteral("DATE");
    case ColumnKind::DateTime: return QStringLiteral("DATETIME");
    case ColumnKind::Boolean:
    case ColumnKind::Blob:
    case ColumnKind::Memo: break;
    }
    return {};
}

}  // namespace ovintra::db
