#pragma once

// DDL text of the host schema for one engine, derived from HostTables().

#include "hostdb/SchemaModel.h"
#include "platform/Export.h"
#include "platform/db/TZConnection.h"

#include <QString>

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
// An identifier quoted for the engine (backticks on MySQL, double quotes on SQLite).
OV_EXPORT QString QuoteName(const QString& name, db::Engine engine);

}  // namespace ovintra::hostdb
