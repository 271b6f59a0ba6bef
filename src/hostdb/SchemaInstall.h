#pragma once

// Creating the host schema on a database, and recognising one. Nothing here ever
// drops or alters an existing table.

#include "platform/Export.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/TZConnection.h"

#include <QString>

#include <optional>
#include <vector>

namespace ovintra::hostdb {

// The database is not one this code may initialise (foreign tables, another
// schema version); the message says what was found. Nothing was changed.
class OV_EXPORT SchemaError : public OvintraError {
public:
    using OvintraError::OvintraError;
};

enum class CreateResult { Created, AlreadyPresent };

// Creates every host table on an empty database and marks it as the host schema.
// A database that already holds this schema version is left as it is
// (AlreadyPresent). Any other non-empty database is refused with SchemaError.
OV_EXPORT CreateResult CreateSchema(db::TZConnection& conn);

// Whether the database carries the marker of this schema version.
OV_EXPORT bool IsHostSchema(db::TZConnection& conn);

// The schema version the marker records, if the database has one.
OV_EXPORT std::optional<int> HostSchemaVersion(db::TZConnection& conn);

// The database's own tables, lower case, without the engine's internal ones.
OV_EXPORT std::vector<QString> UserTables(db::TZConnection& conn);

}  // namespace ovintra::hostdb
