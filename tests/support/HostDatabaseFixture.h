#pragma once

// EngineTest's fresh database with the host schema on it, and a connection to it;
// also with the reference data.

#include "TestDatabase.h"

#include "platform/db/TZConnection.h"

#include <memory>

namespace ovintra::test {

class HostDatabaseTest : public EngineTest {
protected:
    void SetUp() override;

    std::unique_ptr<db::TZConnection> conn;
};

// The same with the console's reference data (working states, postal codes) filled in.
class HostReferenceDataTest : public HostDatabaseTest {
protected:
    void SetUp() override;
};

}  // namespace ovintra::test
