#pragma once

// Parsing a subcommand's options with QCommandLineParser, reporting usage errors
// the same way for every subcommand.

#include "AdminCommand.h"

#include <QCommandLineParser>
#include <QDateTime>

#include <optional>

namespace ovintra::admin {

// Parses args (the words after the subcommand's name). On --help prints the help
// and returns ExitOk; on an error prints it with the help and returns ExitUsage;
// returns -1 when the command should go on.
int ParseCommandLine(QCommandLineParser& parser, const QString& command, const QStringList& args, CommandIo& io);

// A moment on the command line: "2023-03-14" is the start of that day, "2023-03-14T10:30" that minute.
std::optional<QDateTime> ParseMoment(const QString& text);

}  // namespace ovintra::admin
