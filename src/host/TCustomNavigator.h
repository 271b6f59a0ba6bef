#pragma once

// The base of a module's navigator: the frame the console shows in its search area.

#include "host/Interfaces.h"
#include "host/TCustomFrameHost.h"
#include "platform/Export.h"

namespace ovintra::host {

class OV_EXPORT TCustomNavigator : public TCustomFrameHost, public INavigable {
public:
    explicit TCustomNavigator(IConsole* console);

    bool QueryInterface(const TGUID& iid, void** out) override;

    QWidget* GetFrame() override;
    void ShowNavigator() override;
    void HideNavigator() override;

protected:
    ~TCustomNavigator() override;
};

}  // namespace ovintra::host
