/*
 * Connects the modules with each other: a request by name or by interface goes first to the
 * security module or print wizard that the console owns, then to the loaded snap-ins in the
 * loader's order. The console holds the active grid and the callback that shows a snap-in, but
 * does no display work of its own beyond error messages.
 */
#include "console/Console.h"

#include "host/HostTexts.h"
#include "host/MessageBoxes.h"

namespace ovintra::console {

// The wizard receives the console while it is still being built. The loader is constructed after
// it, so the wizard's constructor must not look for modules through this pointer.
TConsole::TConsole(std::unique_ptr<db::TZConnection> connection)
    : security_(host::MakeIntf<TSecurityModule>(std::move(connection))),
      printWizard_(host::MakeIntf<TPrintWizard>(this)),
      loader_([](const QString& message) { host::ShowError(message); }) {}

// Unloads the modules while the security module and the print wizard still exist, since members
// are destroyed only after this body.
TConsole::~TConsole() { Shutdown(); }

bool TConsole::QueryInterface(const host::TGUID& iid, void** out) {
    if (iid == host::IConsole::IID) return Answer<host::IConsole>(this, out);
    return TInterfacedObject::QueryInterface(iid, out);
}

void TConsole::RunModule(const QString& name, const QString& params) {
    // Compared before the snap-ins, so a snap-in with the same name cannot take the wizard's
    // place. Only the wizard receives params.
    if (name == host::HostText(host::CMN_PRINT_WIZ_NAME)) {
        printWizard_->Execute(params);
        return;
    }
    for (const auto& module : loader_.Modules()) {
        if (module->snapin->GetName() == name) {
            // Without a callback set, a known name is accepted and nothing is shown.
            if (activate_) activate_(module->snapin.get());
            return;
        }
    }
    host::ShowError(host::HostText(host::CMN_NO_MODULE, {name}));
}

bool TConsole::FindModule(const host::TGUID& iid, void** out) {
    if (!out) return false;
    *out = nullptr;
    // The logged-in user and their rights are the security module's.
    if (iid == host::ISecurityModule::IID || iid == host::IUserRights::IID) return security_->QueryInterface(iid, out);
    if (iid == IPrintWizard::IID || iid == host::IDocumentPrint::IID) return printWizard_->QueryInterface(iid, out);
    // The first snap-in that answers wins. Success needs both a true result and a pointer, so
    // callers never get true with null.
    for (const auto& module : loader_.Modules())
        if (module->snapin->QueryInterface(iid, out) && *out) return true;
    *out = nullptr;
    return false;
}

bool TConsole::Shutdown() {
    // The grid may belong to a module, so it is let go before the libraries are unloaded.
    activeGrid_ = nullptr;
    return loader_.UnloadAll();
}

}  // namespace ovintra::console
