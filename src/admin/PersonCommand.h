#pragma once

#include "AdminCommand.h"

namespace ovintra::admin {

// person export CODE [--output FILE] [--database URL]: everything stored about
// one employee, with the change history, as JSON (a request under the law on
// personal data).
int RunPersonCommand(const QStringList& args, CommandIo& io);

}  // namespace ovintra::admin
