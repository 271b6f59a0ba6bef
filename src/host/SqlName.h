#pragma once

// Table and column names that the host's helpers put into statement text. They
// come from code, but are checked anyway: only plain identifiers pass.

#include "platform/Export.h"

#include <QString>

namespace ovintra::host {

// Returns the name, or throws std::invalid_argument when it is not an
// identifier of letters, digits and underscores that starts with a letter or
// underscore.
OV_EXPORT const QString& CheckedSqlName(const QString& name);

}  // namespace ovintra::host
