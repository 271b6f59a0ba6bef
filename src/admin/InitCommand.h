#pragma once

#include "AdminCommand.h"

namespace ovintra::admin {

// init --database URL [--demo N] [--seed S]: the host schema and its reference
// data on an empty database, then N demo employees.
int RunInitCommand(const QStringList& args, CommandIo& io);

}  // namespace ovintra::admin
