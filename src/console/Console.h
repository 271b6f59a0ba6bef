#pragma once

// The console as its modules see it (IConsole): host modules by name or
// interface, the grid the grid tools work on, and the loaded snap-ins.

#include "console/ModuleLoader.h"
#include "console/PrintWizard.h"
#include "console/SecurityModule.h"
#include "host/Interfaces.h"

#include <QPointer>
#include <QTableView>

#include <functional>
#include <memory>

namespace ovintra::console {

class TConsole : public host::TInterfacedObject, public host::IConsole {
public:
    explicit TConsole(std::unique_ptr<db::TZConnection> connection);

    bool QueryInterface(const host::TGUID& iid, void** out) override;

    // The print wizard by its name (_CMN_PRINT_WIZ_NAME), or a loaded snap-in by
    // its name, which is brought to the front; any other name is reported.
    void RunModule(const QString& name, const QString& params) override;
    QTableView* GetActiveGrid() override { return activeGrid_; }
    void SetActiveGrid(QTableView* grid) override { activeGrid_ = grid; }
    // The security module, the print wizard and whatever a loaded snap-in answers.
    bool FindModule(const host::TGUID& iid, void** out) override;

    TSecurityModule& Security() { return *security_; }
    TModuleLoader& Loader() { return loader_; }
    // Called by RunModule with a snap-in's name; the main window shows that module.
    void SetActivateSnapin(std::function<void(host::ISnapin*)> activate) { activate_ = std::move(activate); }

    // Unloads the modules; the console stays usable for host modules. False
    // when a module library stayed loaded (see TModuleLoader::UnloadAll).
    bool Shutdown();

protected:
    ~TConsole() override;

private:
    host::TIntfPtr<TSecurityModule> security_;
    host::TIntfPtr<TPrintWizard> printWizard_;
    TModuleLoader loader_;
    QPointer<QTableView> activeGrid_;
    std::function<void(host::ISnapin*)> activate_;
};

}  // namespace ovintra::console
