#pragma once

// Runs the built ovintra-admin as a process, as an administrator's script would.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <span>

namespace ovintra::test {

struct Outcome {
    int code = -1;  // -1 when the tool crashed or did not finish
    QString out, err;
};

inline Outcome RunAdmin(const QStringList& args, const QByteArray& input = {},
                        const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(OVINTRA_ADMIN_EXE, args);
    p.write(input);
    p.closeWriteChannel();
    Outcome r;
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Each command line is refused as a usage error: exit code 2, a message on the
// error stream and nothing on the standard output.
inline void ExpectUsageErrors(std::span<const QStringList> cases) {
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const Outcome r = RunAdmin(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_FALSE(r.err.trimmed().isEmpty());
        EXPECT_TRUE(r.out.isEmpty());
    }
}

}  // namespace ovintra::test
