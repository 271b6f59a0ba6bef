#pragma once

#include "AdminCommand.h"

namespace ovintra::admin {

// person export CODE [--output FILE] [--database URL]: everything stored about
// one employee, with the change history, as JSON (a request under the law on
// personal data).
// person anonymise CODE [--database URL]: a former employee's personal data
// emptied, the code, the dates and the length of service kept.
int RunPersonCommand(const QStringList& args, CommandIo& io);

}  // namespace ovintra::admin
