/*
 * Gives database code written against SqlDialect the MySQL and MariaDB wording of what differs
 * between engines, from quoting and row locking to schema changes and named locks. No method is
 * handed a connection: most build and return text for the caller, and a few answer yes or no about
 * how the engine behaves. The class adds no data members and each override is const, so no state
 * is kept here between calls.
 */
#pragma once

// MySQL's and MariaDB's SQL, as SqlDialect asks it.

#include "platform/db/SqlDialect.h"

namespace ovintra::db {

class MysqlDialect final : public SqlDialect {
public:
    // parseNamedParams needs these flags to skip strings and comments while it looks for
    // placeholders. MySQL takes "--" as a comment only before a blank, so 5--1 is arithmetic.
    SqlLexicon Lexicon() const override;
    QString QuoteName(const QString& name) const override;
    QString NullSafeEqual(const QString& left, const QString& right) const override;
    QString InsertDefaultRow(const QString& quotedTable) const override;
    QString LockingRead(const QString& select) const override;
    bool OutcomeMayBeUnknown() const override;
    bool StatementIsRoundTrip() const override;
    QString CurrentDateTime() const override;
    QString CommittingBlock(bool begin, const QStringList& statements, const QStringList& whenFound) const override;

    QString TextKey(const QString& column, int width) const override;
    KeyCondition TextKeyEquals(const QString& column, int width, const QString& parameter,
                               const QString& value) const override;
    QString IndexedLength(const QString& column) const override;

    QString LeadingIndexesQuery() const override;
    QString DistinctValues(const QString& column, const QString& table, const QString& index) const override;

    QString ColumnType(ColumnKind kind, int width) const override;
    QString GeneratedKeyColumn(const QString& quotedName, ColumnKind kind) const override;
    QString TableOptions() const override;
    IndexedForm TextKeyIndex(const QString& column, int width) const override;
    IndexedForm LengthThenTextIndex(const QString& column, int width) const override;
    QString AddColumn(const QString& table, const QString& columnDefinition) const override;
    std::vector<QString> AddIndexes(const QString& table, const std::vector<NewIndex>& indexes) const override;
    // MySQL implicitly commits the open transaction at most schema statements, so a later rollback
    // cannot undo them.
    bool TransactionalDdl() const override;
    QString TakeNamedLock(const QString& name, int seconds) const override;
    QString ReleaseNamedLock(const QString& name) const override;
    QString RefreshStatistics(const QStringList& quotedTables) const override;
    QString SessionUser() const override;
    QString OwnRowsView(const QString& view, const QString& table, const QStringList& columns,
                        const QString& ownerColumn) const override;
};

}  // namespace ovintra::db
