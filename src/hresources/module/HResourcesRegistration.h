#pragma once

// The module's entry: the snap-in factory made at load, the GetSnapinFactory
// export, and the console of the latest GetSnapin call.

#include "host/Interfaces.h"
#include "host/TCustomSnapinFactory.h"
#include "platform/Export.h"

namespace ovintra::hresources {

class OV_EXPORT THResourcesSnapinFactory : public host::TCustomSnapinFactory {
public:
    // Makes the one snap-in on the first call; every call stores the console in GlobalConsole.
    host::TIntfPtr<host::ISnapin> GetSnapin(host::IConsole* console) override;

protected:
    ~THResourcesSnapinFactory() override = default;
};

// The console of the latest GetSnapin call, for code without a snap-in at hand.
OV_EXPORT extern host::TIntfPtr<host::IConsole> GlobalConsole;

// The module's start-up (factory, then data module) and its shutdown in the
// reverse order. They run at load and unload; the start-up is harmless when
// done already, the shutdown when nothing is left.
OV_EXPORT void InitializeHResourcesModule();
OV_EXPORT void FinalizeHResourcesModule();

}  // namespace ovintra::hresources

// A new reference to the factory made at load; every call gives the same factory.
extern "C" OV_EXPORT ovintra::host::ISnapinFactory* GetSnapinFactory();
