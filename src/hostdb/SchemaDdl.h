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
// The same for an upgrade step: each statement does nothing when its table or
// index is already there, so a step cut off on MySQL can run again.
OV_EXPORT std::vector<QString> AddTableDdl(const Table& table, db::Engine engine);
// The statement that adds one column of the description to an existing table (on
// MySQL doing nothing the second time). throws std::out_of_range
OV_EXPORT std::vector<QString> AddColumnDdl(const Table& table, const QString& column, db::Engine engine);
// The views of the host schema (made after their tables; remade the same when
// they exist): on MySQL the one through which each account keeps its own
// settings. None on an engine without accounts.
OV_EXPORT std::vector<QString> ViewDdl(db::Engine engine);
// Every table of the host schema, in creation order, then the views.
OV_EXPORT std::vector<QString> SchemaDdl(db::Engine engine);
// The statements that add these indexes (by IndexName) of the description to an
// existing table, with the columns they need; each does nothing the second time,
// so a step cut off after them can run again.
OV_EXPORT std::vector<QString> AddIndexesDdl(const Table& table, const std::vector<QString>& indexNames,
                                             db::Engine engine);

}  // namespace ovintra::hostdb
