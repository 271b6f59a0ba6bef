#pragma once

// Where a command's bytes go: a file, written whole or not at all (an existing
// one stays as it was when the write fails), or the standard output.

#include "AdminCommand.h"

#include <QByteArray>
#include <QString>

namespace ovintra::admin {

// Writes `bytes` into `fileName` through a temporary file; raises OvintraError naming the file.
void WriteOutputFile(const QString& fileName, const QByteArray& bytes);

// Into `fileName`, or to the standard output when it is empty (after what the command has printed so far).
void WriteOutput(CommandIo& io, const QByteArray& bytes, const QString& fileName);

}  // namespace ovintra::admin
