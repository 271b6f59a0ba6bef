/*
 * Lends the caller's connection to the module's data module for the lifetime of one object, then
 * closes its datasets and resets its access before detaching the connection.
 */
#include "ModuleData.h"

#include "hresources/data/EmployeeAccess.h"
#include "hresources/data/HResourcesDMUnit.h"

namespace ovintra::admin {

ModuleData::ModuleData(db::TZConnection& connection) : dm_(hresources::DM()) {
    dm_.SetZConnection(&connection);
    dm_.LoadOptions();
}

ModuleData::~ModuleData() {
    for (db::TZQuery* query : dm_.DataSets()) query->Close();
    // The next command's module starts unrestricted again.
    dm_.SetAccess(hresources::TEmployeeAccess::Everything());
    dm_.SetZConnection(nullptr);
}

}  // namespace ovintra::admin
