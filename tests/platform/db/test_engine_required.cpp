// The require-or-skip check every server test starts with: under CI, where the
// server is required, a missing server must fail the test, never skip it.

#include "TestDatabase.h"

#include <gtest/gtest-spi.h>

#include <QByteArray>

namespace {

class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    ~ScopedEnv() {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

TEST(RequiredEngine, AMissingServerFailsTheTestWhereItIsRequired) {
    const ScopedEnv noServer("OVINTRA_TEST_MYSQL", nullptr);
    {
        const ScopedEnv required("OVINTRA_REQUIRE_MYSQL", "1");
        EXPECT_FATAL_FAILURE(OVINTRA_REQUIRE_ENGINE(::ovintra::db::Engine::MySQL), "MySQL is required");
    }
    const ScopedEnv notRequired("OVINTRA_REQUIRE_MYSQL", nullptr);
    EXPECT_FALSE(ovintra::test::EngineRequired(ovintra::db::Engine::MySQL));
    EXPECT_TRUE(ovintra::test::EngineRequired(ovintra::db::Engine::SQLite));
}

}  // namespace
