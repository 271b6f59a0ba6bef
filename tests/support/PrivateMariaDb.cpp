/*
 * Drives a server through a shell script, passing it the command, the temporary folder and the
 * port. The port is chosen at the first Start and kept, so a restart finds the same address and
 * data.
 */
#include "PrivateMariaDb.h"

#include <QProcess>
#include <QStringList>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ovintra::test {

namespace {

// A port the system just handed out, so parallel tests do not collide.
quint16 FreePort() {
    // Binding to port 0 makes the system pick a free one, which getsockname then reads back. Any
    // failure leaves 0, which Start treats as an error.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    quint16 port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    if (fd >= 0) ::close(fd);
    return port;
}

}  // namespace

TPrivateMariaDb::~TPrivateMariaDb() { Stop(); }

bool TPrivateMariaDb::Start() {
    if (port_ == 0) port_ = FreePort();
    return port_ != 0 && Run("start", &url_);
}

bool TPrivateMariaDb::Stop() { return Run("stop", nullptr); }

bool TPrivateMariaDb::Run(const char* command, QString* out) {
    const QString source = qEnvironmentVariable("OVINTRA_SOURCE_DIR");
    // Without the environment variable or a usable folder the script is not run.
    if (source.isEmpty() || !dir_.isValid()) return false;
    QProcess p;
    p.start(QStringLiteral("bash"), {source + QStringLiteral("/scripts/mariadb.sh"), QString::fromLatin1(command),
                                     dir_.path(), QString::number(port_)});
    // Waits up to 120000 ms, two minutes; a timeout, a crash and a non-zero exit code all count as
    // failure.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning("mariadb.sh %s failed: %s", command, p.readAllStandardError().constData());
        return false;
    }
    // The script's output is the URL; trimming removes its line end. On failure the earlier URL
    // stays.
    if (out) *out = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    return true;
}

}  // namespace ovintra::test
