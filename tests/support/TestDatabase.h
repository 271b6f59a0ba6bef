#pragma once

// One test body run once per engine: SQLite always, MariaDB when the test
// command started a server (OVINTRA_TEST_MYSQL). With OVINTRA_REQUIRE_MYSQL set
// (under CI) a missing server fails the test instead of skipping it.
//
//   class MyTest : public ovintra::test::EngineTest {};
//   TEST_P(MyTest, Works) { auto conn = NewConnection(); ... }
//   OVINTRA_INSTANTIATE_ENGINES(MyTest);

#include "platform/db/TZConnection.h"

#include <gtest/gtest.h>

#include <QString>

#include <memory>

namespace ovintra::test {

// A fresh, empty database for this engine, as a URL: a new file in a temporary
// folder on SQLite, a new database on the test server on MySQL. Empty when the
// engine is not available here.
QString NewDatabaseUrl(db::Engine engine);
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

}  // namespace ovintra::test

// For a plain TEST that needs the engine: fails where the engine is required
// (under CI, OVINTRA_REQUIRE_MYSQL), skips where it is merely not here.
#define OVINTRA_REQUIRE_ENGINE(engine)                                                                  \
    do {                                                                                                \
        if (!::ovintra::test::EngineAvailable(engine)) {                                                \
            if (::ovintra::test::EngineRequired(engine))                                                \
                FAIL() << ::ovintra::test::EngineName(engine) << " is required but OVINTRA_TEST_MYSQL is not set"; \
            GTEST_SKIP() << "no " << ::ovintra::test::EngineName(engine) << " server (OVINTRA_TEST_MYSQL unset)"; \
        }                                                                                               \
    } while (false)

#define OVINTRA_INSTANTIATE_ENGINES(Suite)                                              \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite,                                            \
                             ::testing::Values(::ovintra::db::Engine::SQLite,           \
                                               ::ovintra::db::Engine::MySQL),           \
                             ::ovintra::test::EngineParamName)
