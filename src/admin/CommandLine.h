#pragma once

// Parsing a subcommand's options with QCommandLineParser, reporting usage errors
// the same way for every subcommand.

#include "AdminCommand.h"

#include <QCommandLineParser>

namespace ovintra::admin {

// Parses args (the words after the subcommand's name). On --help prints the help
// and returns ExitOk; on an error prints it with the help and returns ExitUsage;
// returns -1 when the command should go on.
int ParseCommandLine(QCommandLineParser& parser, const QString& command, const QStringList& args, CommandIo& io);

}  // namespace ovintra::admin
