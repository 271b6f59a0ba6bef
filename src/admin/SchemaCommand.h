#pragma once

#include "AdminCommand.h"

namespace ovintra::admin {

// schema --dialect mysql|sqlite: the DDL, one statement after the other, each ending with ";".
int RunSchemaCommand(const QStringList& args, CommandIo& io);

}  // namespace ovintra::admin
