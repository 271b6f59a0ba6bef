#pragma once

// The console's command line, parsed before the application object exists
// (whether there is a display decides how Qt may start).

#include <QKeySequence>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace ovintra::console {

struct CommandLine {
    QString databaseUrl;              // --database URL
    QString settingsFile;             // --settings FILE, the console's INI file
    QString moduleDir;                // --module-dir DIR
    QString screenshot;               // --screenshot FILE.png: render off screen and exit
    std::optional<int> openEmployee;  // --open-employee ID
    QList<QKeySequence> keys;         // --press KEY, repeatable: pressed in order before the screenshot
    QString stateFile;                // --state FILE.json: what the screenshot shows (ScreenState.h)
    bool help = false;
    QString error;  // set when the arguments are malformed
};

CommandLine ParseCommandLine(const QStringList& arguments);
QString CommandLineHelp();

}  // namespace ovintra::console
