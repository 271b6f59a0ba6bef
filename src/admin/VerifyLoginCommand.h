#pragma once

#include "AdminCommand.h"

namespace ovintra::admin {

// verify-login --database URL --employee CODE: reads one line from standard
// input as the password and exits 0 when the host's login check accepts it for
// the employee with that code, 1 when it refuses.
int RunVerifyLoginCommand(const QStringList& args, CommandIo& io);

}  // namespace ovintra::admin
