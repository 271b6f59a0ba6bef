/*
 * Gives each engine test an empty database under a random name, so tests do not see each other's
 * data. SetUp first checks that the engine is available, then stores the URL that NewConnection
 * opens on each call. On SQLite the URL names a path in a temporary folder; on MySQL an admin
 * connection creates the database first.
 */
#include "TestDatabase.h"

#include <QDir>
#include <QTemporaryDir>
#include <QUuid>

#include <cstdlib>

namespace ovintra::test {

namespace {

QString mysqlServerUrl() { return QString::fromLocal8Bit(qgetenv("OVINTRA_TEST_MYSQL")); }

// Temporary folders live as long as the test process.
QTemporaryDir& scratch() {
    // Created on first use and removed with its files when the process exits normally.
    static QTemporaryDir dir;
    return dir;
}

}  // namespace

bool EngineAvailable(db::Engine engine) { return engine == db::Engine::SQLite || !mysqlServerUrl().isEmpty(); }

bool EngineRequired(db::Engine engine) {
    return engine == db::Engine::SQLite || qEnvironmentVariableIsSet("OVINTRA_REQUIRE_MYSQL");
}

const char* EngineName(db::Engine engine) { return engine == db::Engine::SQLite ? "SQLite" : "MySQL"; }

std::string EngineParamName(const ::testing::TestParamInfo<db::Engine>& info) { return EngineName(info.param); }

QString NewDatabaseUrl(db::Engine engine) {
    const QString name = "ovt_" + QUuid::createUuid().toString(QUuid::Id128).left(16);
    if (engine == db::Engine::SQLite) return "sqlite:" + QDir(scratch().path()).filePath(name + ".db");
    const QString server = mysqlServerUrl();
    if (server.isEmpty()) return {};
    return NewServerDatabaseUrl(server);
}

QString NewServerDatabaseUrl(const QString& serverUrl, int timeoutSeconds) {
    // The prefix and 16 hex digits make a 20-character name that needs no quoting in the SQL
    // below.
    const QString name = "ovt_" + QUuid::createUuid().toString(QUuid::Id128).left(16);
    auto admin = db::TZConnection::FromUrl(serverUrl);
    admin->Connect();
    admin->ExecSQL("CREATE DATABASE " + name + " DEFAULT CHARACTER SET cp1250");
    // Parsing the server's URL again keeps its other settings while the database and timeout are
    // replaced.
    auto settings = db::ConnectionSettings::Parse(serverUrl);
    settings.database = name;
    settings.timeoutSeconds = timeoutSeconds;
    return settings.DisplayUrl();  // a test server's root has no password
}

void EngineTest::SetUp() {
    // The macro returns from SetUp on a skip or failure, so no database is made without the
    // engine.
    OVINTRA_REQUIRE_ENGINE(engine());
    url_ = NewDatabaseUrl(engine());
}

// Connections from repeated calls share one database, so a test can check through one what another
// wrote.
std::unique_ptr<db::TZConnection> EngineTest::NewConnection() const {
    auto conn = db::TZConnection::FromUrl(url_);
    conn->Connect();
    return conn;
}

}  // namespace ovintra::test
