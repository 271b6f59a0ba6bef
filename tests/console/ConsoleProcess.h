#pragma once

// The console executable run as a user starts it, in a private home, and what
// it left: its exit code, its messages, and the JSON of --state.

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace ovintra::console::test {

struct ProcessResult {
    int exitCode = -1;  // -1 when it crashed or did not finish
    QString errors;
    QString output;
};

// The console's data and config folders live in the home; off screen, no module
// folder but the one the arguments name.
inline QProcessEnvironment ConsoleEnvironment(const QTemporaryDir& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_DATA_HOME", home.filePath("data"));
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("XDG_RUNTIME_DIR", home.path());
    env.remove("OVINTRA_MODULE_DIR");
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;
}

inline ProcessResult RunConsole(const QString& executable, const QStringList& arguments,
                                const QProcessEnvironment& env) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(executable, arguments);
    ProcessResult run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        run.errors = "timed out";
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.errors = QString::fromLocal8Bit(process.readAllStandardError());
    run.output = QString::fromUtf8(process.readAllStandardOutput());
    return run;
}

// The state file's object; empty when it is missing or not JSON.
inline QJsonObject ReadState(const QString& file) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(in.readAll()).object();
}

inline QStringList Strings(const QJsonValue& array) {
    QStringList texts;
    for (const QJsonValue& value : array.toArray()) texts << value.toString();
    return texts;
}

}  // namespace ovintra::console::test
