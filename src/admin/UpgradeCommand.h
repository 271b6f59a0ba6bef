#pragma once

#include "AdminCommand.h"

namespace ovintra::admin {

// upgrade --database URL: brings a database made by an older program to this
// program's schema version, one step per version.
int RunUpgradeCommand(const QStringList& args, CommandIo& io);

}  // namespace ovintra::admin
