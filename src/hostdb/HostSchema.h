#pragma once

// The host database: the personnel tables the module works on and the host's own
// tables (settings store, users, schema marker). The one description both
// engines' DDL is generated from.

#include "hostdb/SchemaModel.h"
#include "platform/Export.h"

#include <vector>

namespace ovintra::hostdb {

// Identifies a database initialised by this code; kept in table schemainfo.
inline constexpr const char* kSchemaProduct = "ovintra-host";
// Each version's changes are one step of SchemaSteps() (SchemaUpgrade.h).
inline constexpr int kSchemaVersion = 6;

// Each user's own settings, apart from the shared options (hostsettings).
inline constexpr const char* kUserSettingsTable = "hostusersettings";
// On a server with accounts (MySQL), the view through which an account reads
// and writes its own rows of kUserSettingsTable and no one else's; accounts get
// no grant on the table itself.
inline constexpr const char* kOwnSettingsView = "hostmysettings";

// Every table, in creation order.
OV_EXPORT const std::vector<Table>& HostTables();
OV_EXPORT const Table& HostTable(const QString& name);  // throws std::out_of_range

}  // namespace ovintra::hostdb
