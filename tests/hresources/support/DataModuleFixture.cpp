/*
 * Gives each test its own data module, connected to the base fixture's database once that is
 * ready.
 */
#include "DataModuleFixture.h"

namespace ovintra::hresources::hrtest {

void DataModuleFixture::SetUp() {
    ModuleTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    dm = std::make_unique<THResourcesDM>();
    dm->SetZConnection(&Conn());
}

}  // namespace ovintra::hresources::hrtest
