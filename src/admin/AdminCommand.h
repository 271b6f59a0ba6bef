#pragma once

// One subcommand of ovintra-admin: its name, a line for the overview and the
// function that runs it with the arguments after the name.

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <vector>

namespace ovintra::admin {

enum ExitCode { ExitOk = 0, ExitFailed = 1, ExitUsage = 2 };

struct CommandIo {
    QTextStream& out;
    QTextStream& err;
};

struct AdminCommand {
    QString name;
    QString summary;
    int (*run)(const QStringList& args, CommandIo& io);
    // Lays out text and pictures (a PDF): runs with fonts, on a screen of its own, never shown.
    bool paints = false;
};

// Every subcommand; a new one is one line here and a unit of its own.
const std::vector<AdminCommand>& AdminCommands();

}  // namespace ovintra::admin
