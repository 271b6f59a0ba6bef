#pragma once

// A MariaDB server of one test's own (scripts/mariadb.sh on a free port in a
// temporary folder), which the test may stop and start again without
// disturbing any other test. Stopped when the object goes.

#include <QString>
#include <QTemporaryDir>

namespace ovintra::test {

class TPrivateMariaDb {
public:
    TPrivateMariaDb() = default;
    ~TPrivateMariaDb();
    TPrivateMariaDb(const TPrivateMariaDb&) = delete;
    TPrivateMariaDb& operator=(const TPrivateMariaDb&) = delete;

    // Starts the server (again on the same port and data after a stop); false
    // when it does not come up or the source folder is unknown.
    bool Start();
    bool Stop();
    // The server's root URL, known after the first Start.
    const QString& Url() const { return url_; }

private:
    bool Run(const char* command, QString* out);

    QTemporaryDir dir_;
    quint16 port_ = 0;
    QString url_;
};

}  // namespace ovintra::test
