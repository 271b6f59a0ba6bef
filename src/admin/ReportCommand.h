#pragma once

#include "AdminCommand.h"

namespace ovintra::admin {

// report service --as-of DATE[THH:MM] [--database URL]: every employee's length
// of service at the employer and in total as of that moment, as CSV.
int RunReportCommand(const QStringList& args, CommandIo& io);

}  // namespace ovintra::admin
