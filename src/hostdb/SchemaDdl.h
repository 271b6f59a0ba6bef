#pragma once

// DDL text of the host schema for one engine, derived from HostTables().

#include "platform/Export.h"
#include "hostdb/SchemaModel.h"
#include "platform/db/TZConnection.h"

#include <QString>
#include <QVariant>

#include <vector>

namespace ovintra::hostdb {

// The statements that create one table and its indexes, without trailing ";".
OV_EXPORT std::vector<QString> TableDdl(const Table& table, db::Engine engine);
// Every table of the host schema, in creation order.
OV_EXPORT std::vector<QString> SchemaDdl(db::Engine engine);
// The statements that add these indexes (by IndexName) of the description to an
// existing table, with the virtual columns they need; each does nothing the second
// time (on MySQL one ALTER TABLE), so a step cut off after them can run again.
OV_EXPORT std::vector<QString> AddIndexesDdl(const Table& table, const std::vector<QString>& indexNames,
                                            db::Engine engine);
// What a Key index holds for a text column of that width: what two texts must
// share to count as equal, NULL for an empty or blank text.
OV_EXPORT QString TextKeySql(const QString& column, int width, db::Engine engine);
// The value to compare with TextKeySql of a column to find the rows holding `text`
// as the index compares it.
OV_EXPORT QVariant TextKeyValue(const QString& text, db::Engine engine);
// An identifier quoted for the engine (backticks on MySQL, double quotes on SQLite).
OV_EXPORT QString QuoteName(const QString& name, db::Engine engine);

}  // namespace ovintra::hostdb
