#pragma once

// ModuleTest's fresh host database, clock and message boxes, with a data module
// of the test's own (dm) connected to it.

#include "ModuleTestSupport.h"

#include "hresources/data/HResourcesDMUnit.h"

#include <memory>

namespace ovintra::hresources::hrtest {

class DataModuleFixture : public ModuleTest {
protected:
    void SetUp() override;

    std::unique_ptr<THResourcesDM> dm;
};

}  // namespace ovintra::hresources::hrtest
