#pragma once

#include "AdminCommand.h"

namespace ovintra::admin {

// export employees --format csv|xlsx [--output FILE] [--columns list|all]
// [--database URL]: every employee as the console's list exports them.
int RunExportCommand(const QStringList& args, CommandIo& io);

}  // namespace ovintra::admin
