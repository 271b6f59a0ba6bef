/*
 * Sets up test databases in layers: a connection and the schema, then reference data.
 */
#include "HostDatabaseFixture.h"

#include "hostdb/DemoData.h"
#include "hostdb/SchemaInstall.h"

namespace ovintra::test {

void HostDatabaseTest::SetUp() {
    EngineTest::SetUp();
    // A skip or fatal failure in the base only returns here.
    if (IsSkipped() || HasFatalFailure()) return;
    conn = NewConnection();
    hostdb::CreateSchema(*conn);
}

void HostReferenceDataTest::SetUp() {
    HostDatabaseTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    hostdb::FillReferenceData(*conn);
}

}  // namespace ovintra::test
