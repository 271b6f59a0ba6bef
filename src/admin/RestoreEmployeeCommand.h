#pragma once

#include "AdminCommand.h"

namespace ovintra::admin {

// restore-employee CODE [--database URL]: puts the deleted employee with that
// code back from the change history, as "Obrisani zaposleni" does. Exit 0 when
// restored, 1 when refused (a code or identity number taken meanwhile, no such
// deleted employee) or the database failed, 2 on a usage error.
int RunRestoreEmployeeCommand(const QStringList& args, CommandIo& io);

}  // namespace ovintra::admin
