#pragma once

// The personnel module's data module on the admin tool's connection, for the
// commands that read employees as the console shows them (the same fields,
// labels, coded values as words, options): given the connection for the
// lifetime of this object, and taken back after.

#include "platform/db/TZConnection.h"

namespace ovintra::hresources {
class THResourcesDM;
}

namespace ovintra::admin {

class ModuleData {
public:
    explicit ModuleData(db::TZConnection& connection);
    ~ModuleData();
    ModuleData(const ModuleData&) = delete;
    ModuleData& operator=(const ModuleData&) = delete;

    hresources::THResourcesDM& dm() const { return dm_; }

private:
    hresources::THResourcesDM& dm_;
};

}  // namespace ovintra::admin
