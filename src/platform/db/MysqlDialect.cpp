#include "platform/db/MysqlDialect.h"

namespace ovintra::db {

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

}  // namespace ovintra::db
