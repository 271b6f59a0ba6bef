#pragma once

#include "AdminCommand.h"

namespace ovintra::admin {

// report service --as-of DATE[THH:MM] [--database URL]: every employee's length
// of service at the employer and in total as of that moment, as CSV;
// report jubilee --from DATE --to DATE [--database URL]: the jubilee awards of the period.
int RunReportCommand(const QStringList& args, CommandIo& io);

}  // namespace ovintra::admin
