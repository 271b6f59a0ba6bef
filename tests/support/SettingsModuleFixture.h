#pragma once

// A host data module over the host's settings table, for the host's tests:
// SettingsZQ (hostsettingsid, section, ident, value, labelled) posting and
// deleting through the common handlers, with whatever field rules a test gives.

#include "host/TCustomDM.h"
#include "platform/db/TZQuery.h"

#include <functional>

namespace ovintra::test {

class TSettingsDM : public host::TCustomDM {
public:
    // The rules are added when the data module is created, as a module adds its own.
    explicit TSettingsDM(std::function<void(TSettingsDM&)> rules = {});

    db::TZQuery* SettingsZQ;

protected:
    void CreateFieldValidations() override;

private:
    std::function<void(TSettingsDM&)> FRules;
};

}  // namespace ovintra::test
