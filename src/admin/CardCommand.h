#pragma once

#include "AdminCommand.h"

namespace ovintra::admin {

// card CODE --pdf FILE [--database URL]: the personnel card of one employee as PDF.
int RunCardCommand(const QStringList& args, CommandIo& io);

}  // namespace ovintra::admin
