/*
 * The overrides build SQL text from their arguments or return a fixed trait of the engine, and the
 * class adds no data members of its own.
 */
#pragma once

// SQLite's SQL, as SqlDialect asks it.

#include "platform/db/SqlDialect.h"

namespace ovintra::db {

class SqliteDialect final : public SqlDialect {
public:
    SqlLexicon Lexicon() const override;
    QString QuoteName(const QString& name) const override;
    QString NullSafeEqual(const QString& left, const QString& right) const override;
    QString InsertDefaultRow(const QString& quotedTable) const override;
    QString LockingRead(const QString& select) const override;
    bool OutcomeMayBeUnknown() const override;
};

}  // namespace ovintra::db
