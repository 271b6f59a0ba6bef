#pragma once

#include "AdminCommand.h"

namespace ovintra::admin {

// ovintra-admin import employees FILE [--dry-run] [--errors FILE] [--database URL]
// ovintra-admin import template [FILE]
int RunImportCommand(const QStringList& args, CommandIo& io);

}  // namespace ovintra::admin
