#pragma once

// The base of a module's viewer: the frame the console shows in its main area
// and the frame's commands.

#include "host/Interfaces.h"
#include "host/TActionList.h"
#include "host/TCustomFrameHost.h"
#include "platform/Export.h"

#include <QPointer>

namespace ovintra::host {

class OV_EXPORT TCustomViewer : public TCustomFrameHost, public IViewer {
public:
    explicit TCustomViewer(IConsole* console);

    bool QueryInterface(const TGUID& iid, void** out) override;

    QWidget* GetFrame() override;
    void Show() override;
    void Hide() override;
    TActionList* GetActionList() override;
    void Load(ISnapin* snapin) override;

    int ViewerType() const { return FViewerType; }

protected:
    ~TCustomViewer() override;
    // InternalCreateFrame gives the frame's commands with this.
    void SetActionList(TActionList* actions) { FActionList = actions; }
    void SetViewerType(int type) { FViewerType = type; }
    void InternalDestroyFrame() override;

private:
    QPointer<TActionList> FActionList;
    int FViewerType = 0;
};

}  // namespace ovintra::host
