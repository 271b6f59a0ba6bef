#pragma once

// How an engine's SQL text differs, for the statements the layers above build
// themselves (the dataset's writes, the schema's DDL, text keys, pick lists).
// Each engine says it once, beside its connection (SqliteDialect, MysqlDialect);
// nothing above the connection asks which engine it talks to in order to write SQL.

#include "platform/Export.h"
#include "platform/db/NamedParams.h"
#include "platform/db/TZConnection.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace ovintra::db {

// The kinds of column a table declares; each engine names its own type for them.
// Date holds a day (the module's dates); DateTime a moment to the second; Memo a
// text too long for a width of its own (MySQL MEDIUMTEXT, SQLite TEXT).
enum class ColumnKind { Int64, Int32, Int16, Text, Double, Date, DateTime, Boolean, Blob, Memo };

// The widest text column a key index is made for. On SQLite the key's expression
// is some two thousand characters a position, written into the index and into
// every statement the index answers: codes and identity numbers, not free text.
inline constexpr int kMaxTextKeyWidth = 100;

// A condition on a text column with the value to bind to its parameter (see TextKey.h).
struct KeyCondition {
    QString sql;
    QVariant value;
};

// What an index is built over: the list inside CREATE INDEX's parentheses, and the
// definition of a column the table needs for it (empty when the index holds the
// expression itself).
struct IndexedForm {
    QString parts;
    QString column;
};

// One index to add to an existing table.
struct NewIndex {
    QString name;  // unquoted
    bool unique = false;
    IndexedForm form;
};

class OV_EXPORT SqlDialect {
public:
    virtual ~SqlDialect();

    // The dialect of an engine: the one place that maps an engine to its SQL.
    static const SqlDialect& Of(Engine engine);

    // What quotes and comments a statement's text, for finding its placeholders.
    virtual SqlLexicon Lexicon() const = 0;
    // An identifier quoted for the engine, quote characters inside it doubled.
    virtual QString QuoteName(const QString& name) const = 0;
    // "left equals right", where NULL equals NULL.
    virtual QString NullSafeEqual(const QString& left, const QString& right) const = 0;
    // An INSERT of one row that takes every column's default.
    virtual QString InsertDefaultRow(const QString& quotedTable) const = 0;
    // The SELECT made to lock the rows it reads until the transaction ends (as it is
    // where the transaction already holds the whole database).
    virtual QString LockingRead(const QString& select) const = 0;
    // Whether a statement can end without the client knowing if it ran (a server
    // over a network); only then is it worth noting what would tell afterwards.
    virtual bool OutcomeMayBeUnknown() const = 0;
    // Whether each statement costs a round trip, so that many rows in one INSERT pay.
    virtual bool StatementIsRoundTrip() const = 0;
    // The server's clock as a DATETIME value in its local time, for a statement to store.
    virtual QString CurrentDateTime() const = 0;
    // Where each statement is a round trip: one statement that runs `statements`
    // ("; "-joined, each without its own terminator) and then commits, after
    // starting a transaction of its own when `begin`; on any error it rolls the
    // transaction back and fails with that error. The statements of `whenFound`
    // run only when the last of `statements` found a row. Empty where the engine
    // has no such statement (or needs none: a call costs no round trip).
    virtual QString CommittingBlock(bool begin, const QStringList& statements, const QStringList& whenFound) const;

    // --- text as the tables compare it (see TextKey.h)
    virtual QString TextKey(const QString& column, int width) const = 0;
    virtual KeyCondition TextKeyEquals(const QString& column, int width, const QString& parameter,
                                       const QString& value) const = 0;
    // The length of a text column, as its length index holds it.
    virtual QString IndexedLength(const QString& column) const = 0;

    // --- pick lists
    // A query of (first column, index name) of every index of the table bound to :t.
    virtual QString LeadingIndexesQuery() const = 0;
    // The distinct values of a column, NULL among them if it holds one; read by a
    // loose scan of `index` (unquoted) when one is named.
    virtual QString DistinctValues(const QString& column, const QString& table, const QString& index) const = 0;

    // --- schema
    virtual QString ColumnType(ColumnKind kind, int width) const = 0;
    virtual QString GeneratedKeyColumn(const QString& quotedName, ColumnKind kind) const = 0;
    // What follows a column's type, NOT NULL and default (a check, a collation); empty when nothing.
    virtual QString ColumnRule(ColumnKind kind, const QString& quotedName) const;
    // What follows CREATE TABLE's parenthesis.
    virtual QString TableOptions() const;
    // An index over the key of a text column (see TextKey; at most kMaxTextKeyWidth
    // wide), and one over its length then its text.
    virtual IndexedForm TextKeyIndex(const QString& column, int width) const = 0;
    virtual IndexedForm LengthThenTextIndex(const QString& column, int width) const = 0;
    // The statement that adds a column to an existing table, doing nothing the
    // second time where the engine can say so.
    virtual QString AddColumn(const QString& table, const QString& columnDefinition) const = 0;
    // The statements that add indexes (with the columns they need) to an existing
    // table; each does nothing the second time.
    virtual std::vector<QString> AddIndexes(const QString& table, const std::vector<NewIndex>& indexes) const = 0;
    // Whether DDL runs inside a transaction, so a failed step leaves nothing behind.
    virtual bool TransactionalDdl() const = 0;
    // Queries that take and give back a lock named across the server's sessions,
    // waiting `seconds` and answering 1 when taken; empty where one writer holds
    // the whole database anyway.
    virtual QString TakeNamedLock(const QString& name, int seconds) const;
    virtual QString ReleaseNamedLock(const QString& name) const;
    // The statement that brings the planner's statistics up to date after a large
    // load, empty where the planner does without.
    virtual QString RefreshStatistics(const QStringList& quotedTables) const;
    // The session's own login as the server checks it (the account's user name),
    // as an SQL expression; empty where the engine has no accounts.
    virtual QString SessionUser() const;
    // The statement that makes (or remakes) `view` over `columns` of `table`,
    // showing each database account only the rows whose `ownerColumn` holds its
    // user name and refusing any write that would leave them: the server keeps an
    // account to its own rows, whatever program it runs. Empty where the engine
    // has no accounts.
    virtual QString OwnRowsView(const QString& view, const QString& table, const QStringList& columns,
                                const QString& ownerColumn) const;

    // CREATE TABLE [IF NOT EXISTS] table (columns) and its options.
    QString CreateTable(const QString& table, const QStringList& columns, bool ifNotExists) const;
    // CREATE [UNIQUE] INDEX [IF NOT EXISTS] name ON table (parts), the same on every engine.
    QString CreateIndex(const QString& table, const NewIndex& index, bool ifNotExists) const;

protected:
    // The types every engine names alike.
    static QString StandardType(ColumnKind kind, int width);
};

}  // namespace ovintra::db
