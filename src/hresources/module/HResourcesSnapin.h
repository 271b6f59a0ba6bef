#pragma once

// The snap-in through which the console knows the module, and the viewer and
// navigator that put the employee list and the search into the console.

#include "host/Interfaces.h"
#include "host/TCustomNavigator.h"
#include "host/TCustomSnapin.h"
#include "host/TCustomViewer.h"
#include "platform/Export.h"

namespace ovintra::host {
class TCustomNavigatorForm;
class TCustomViewerForm;
}  // namespace ovintra::host

namespace ovintra::hresources {

// The type code of the module, reported by the snap-in and its viewer.
inline constexpr int HResourcesSnapinType = 1015;

class OV_EXPORT THResourcesViewer : public host::TCustomViewer {
public:
    explicit THResourcesViewer(host::IConsole* console);

    // Connects the data module through the console's security module when it has
    // no open connection, then loads the card-memory settings (every call).
    void Load(host::ISnapin* snapin) override;
    void Show() override;
    void Hide() override;

    // The list frame, null before it is made.
    host::TCustomViewerForm* ViewerFrame() const;

protected:
    ~THResourcesViewer() override = default;
    void InternalCreateFrame() override;
};

class OV_EXPORT THResourcesNavigator : public host::TCustomNavigator {
public:
    explicit THResourcesNavigator(host::IConsole* console);

    // Fills the search keys once the connection is open, then shows the frame.
    void ShowNavigator() override;

    host::TCustomNavigatorForm* NavigatorFrame() const;

protected:
    ~THResourcesNavigator() override = default;
    void InternalCreateFrame() override;
};

class OV_EXPORT THResourcesSnapin : public host::TCustomSnapin,
                                    public host::IOptionsTab,
                                    public host::IEmployeeService {
public:
    explicit THResourcesSnapin(host::IConsole* console);

    // IOptionsTab and IEmployeeService answered by the snap-in, INavigable and
    // IViewer by the objects it holds.
    bool QueryInterface(const host::TGUID& iid, void** out) override;

    QWidget* CreateFrame() override;
    void DestroyFrame() override;
    bool CheckValues() override;
    void Update() override;
    QString GetTabCaption() override;

    bool GetEmployee(db::TDataSet*& dataSet) override;
    bool GetEmployee(host::TEmployeeDesc& employee) override;
    bool GetEmployee(host::TEmployeeDescArr& employees) override;
    void OpenEmployee(std::int32_t id) override;

    const host::TIntfPtr<host::IViewer>& Viewer() const { return FViewer; }
    const host::TIntfPtr<host::INavigable>& Navigator() const { return FNavigator; }

protected:
    ~THResourcesSnapin() override;

private:
    void Load();

    host::TIntfPtr<host::IViewer> FViewer;
    host::TIntfPtr<host::INavigable> FNavigator;
};

}  // namespace ovintra::hresources
