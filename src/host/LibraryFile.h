#pragma once

// Checks a library file before the system loader maps it. The loader maps a
// library's segments where its program headers say; a segment that lies past
// the end of the file (a truncated copy, a download cut short) is mapped all
// the same, and the first touch of it ends the process with SIGBUS. The
// console's modules and the card-memory library are checked here first, so
// such a file is refused like any other unusable library.

#include "platform/Export.h"

#include <QString>

namespace ovintra::host {

// Empty when the file is a complete ELF shared object of this machine: its
// class, byte order and architecture are the running program's, and its
// program header table and every segment's bytes lie inside the file.
// Otherwise why not, as a sentence to follow "... nije učitan: ".
OV_EXPORT QString LibraryFileProblem(const QString& path);

}  // namespace ovintra::host
