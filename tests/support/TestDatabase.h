#pragma once

// One test body run once per engine: SQLite always, MariaDB when the test
// command started a server (OVINTRA_TEST_MYSQL). With OVINTRA_REQUIRE_MYSQL set
// (under CI) a missing server fails the test instead of skipping it.
//
//   class MyTest : public ovintra::test::EngineTest {};
//   TEST_P(MyTest, Works) { auto conn = NewConnection(); ... }
//   OVINTRA_INSTANTIATE_ENGINES(MyTest);

#include "RequireOrSkip.h"
#include "platform/db/TZConnection.h"

#include <gtest/gtest.h>

#include <QString>

#include <memory>

namespace ovintra::test {

// A fresh, empty database for this engine, as a URL: a new file in a temporary
// folder on SQLite, a new database on the test server on MySQL. Empty when the
// engine is not available here.
QString NewDatabaseUrl(db::Engine engine);
// A new, empty database on the MySQL server at serverUrl (its root, without a
// password), as the URL of a connection to it with these timeouts.
QString NewServerDatabaseUrl(const QString& serverUrl, int timeoutSeconds = 10);
// Whether the engine can be tested here; on MySQL it needs OVINTRA_TEST_MYSQL.
bool EngineAvailable(db::Engine engine);
bool EngineRequired(db::Engine engine);
const char* EngineName(db::Engine engine);

class EngineTest : public ::testing::TestWithParam<db::Engine> {
protected:
    void SetUp() override;
    db::Engine engine() const { return GetParam(); }
    // The URL of this test's own empty database.
    const QString& url() const { return url_; }
    // A new open connection to this test's database.
    std::unique_ptr<db::TZConnection> NewConnection() const;

private:
    QString url_;
};

std::string EngineParamName(const ::testing::TestParamInfo<db::Engine>& info);

// Runs f, which must throw DatabaseError, and returns the error; a failure of the
// test (and an error saying "none") when it does not throw.
template <class F>
db::DatabaseError Thrown(F&& f) {
    try {
        f();
    } catch (const db::DatabaseError& e) {
        return e;
    }
    ADD_FAILURE() << "no DatabaseError";
    return db::DatabaseError("none");
}

}  // namespace ovintra::test

// Skips the test without the engine, or fails it where the engine is required.
#define OVINTRA_REQUIRE_ENGINE(engine)                                                                         \
    OVINTRA_REQUIRE_OR_SKIP(::ovintra::test::EngineAvailable(engine), ::ovintra::test::EngineRequired(engine), \
                            ::ovintra::test::EngineName(engine))

// For a body that does not depend on the engine (a window's layout): SQLite only.
#define OVINTRA_INSTANTIATE_SQLITE(Suite)                                                      \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite, ::testing::Values(::ovintra::db::Engine::SQLite), \
                             ::ovintra::test::EngineParamName)

#define OVINTRA_INSTANTIATE_ENGINES(Suite)                                                                   \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite,                                                                 \
                             ::testing::Values(::ovintra::db::Engine::SQLite, ::ovintra::db::Engine::MySQL), \
                             ::ovintra::test::EngineParamName)
