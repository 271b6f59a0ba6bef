#pragma once

// EngineTest's fresh database with the host schema on it, and a connection to it.

#include "TestDatabase.h"

#include "platform/db/TZConnection.h"

#include <memory>

namespace ovintra::test {

class HostDatabaseTest : public EngineTest {
protected:
    void SetUp() override;

    std::unique_ptr<db::TZConnection> conn;
};

}  // namespace ovintra::test
