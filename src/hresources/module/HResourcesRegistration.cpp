/*
 * Makes the snap-in factory and data module when the module loads, through the constructor of one
 * static object, and frees them when that object is destroyed. The host reaches the factory
 * through GetSnapinFactory, and the factory's GetSnapin makes the snap-in once and remembers the
 * latest console.
 */
#include "hresources/module/HResourcesRegistration.h"

#include "hresources/data/HResourcesDMUnit.h"
#include "hresources/module/HResourcesSnapin.h"

OCOMMON_DECLARE_MODULE_VERSION()
OCOMMON_DECLARE_MODULE_DESCRIPTION("Ovintra Human Recources Module")

namespace ovintra::hresources {

host::TIntfPtr<host::IConsole> GlobalConsole;

namespace {

host::TIntfPtr<host::ISnapinFactory> Factory;

// Defined after the two references above, so that it is made after them and
// goes before them: the shutdown runs while they still exist.
struct TModuleLifetime {
    TModuleLifetime() { InitializeHResourcesModule(); }
    ~TModuleLifetime() { FinalizeHResourcesModule(); }
    TModuleLifetime(const TModuleLifetime&) = delete;
    TModuleLifetime& operator=(const TModuleLifetime&) = delete;
} ModuleLifetime;

}  // namespace

host::TIntfPtr<host::ISnapin> THResourcesSnapinFactory::GetSnapin(host::IConsole* console) {
    // A later call with another console returns the snap-in made for the first one; only
    // GlobalConsole changes.
    if (!Snapin()) SetSnapin(host::MakeIntf<THResourcesSnapin>(console));
    host::TIntfPtr<host::ISnapin> snapin = Snapin();
    GlobalConsole = host::TIntfPtr<host::IConsole>(console);
    return snapin;
}

void InitializeHResourcesModule() {
    if (!Factory) Factory = host::MakeIntf<THResourcesSnapinFactory>();
    CreateHResourcesDM();
}

void FinalizeHResourcesModule() {
    FreeHResourcesDM();
    Factory.reset();
    GlobalConsole.reset();
}

}  // namespace ovintra::hresources

ovintra::host::ISnapinFactory* GetSnapinFactory() {
    // Detach gives up the temporary pointer's reference without releasing it, so the caller owns
    // that reference.
    return ovintra::host::TIntfPtr<ovintra::host::ISnapinFactory>(ovintra::hresources::Factory.get()).Detach();
}
