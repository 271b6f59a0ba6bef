/*
 * Adds the host schema only if the base set-up neither skipped nor failed fatally.
 */
#include "HostDatabaseFixture.h"

#include "hostdb/SchemaInstall.h"

namespace ovintra::test {

void HostDatabaseTest::SetUp() {
    EngineTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    conn = NewConnection();
    hostdb::CreateSchema(*conn);
}

}  // namespace ovintra::test
