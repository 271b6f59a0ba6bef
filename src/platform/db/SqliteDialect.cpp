#include "platform/db/SqliteDialect.h"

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

}  // namespace ovintra::db
