#pragma once

// How an engine's SQL text differs, for the statements the layers above build
// themselves (the dataset's writes, the schema's DDL, the text key). Each engine
// says it once, beside its connection (SqliteDialect, MysqlDialect); nothing
// above the connection asks which engine it talks to in order to write SQL.

#include "platform/Export.h"
#include "platform/db/NamedParams.h"
#include "platform/db/TZConnection.h"

#include <QString>
#include <QVariant>

namespace ovintra::db {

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
};

}  // namespace ovintra::db
