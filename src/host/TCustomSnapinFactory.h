#pragma once

#include "host/Interfaces.h"
#include "platform/Export.h"

#include <utility>

namespace ovintra::host {

// The base of a module's snap-in factory: holds the one snap-in once a subclass
// has made it.
class OV_EXPORT TCustomSnapinFactory : public TInterfacedObject, public ISnapinFactory {
public:
    TCustomSnapinFactory();
    bool QueryInterface(const TGUID& iid, void** out) override;
    // Returns the snap-in held so far; a module overrides it to make the snap-in.
    TIntfPtr<ISnapin> GetSnapin(IConsole* console) override;

protected:
    ~TCustomSnapinFactory() override;
    const TIntfPtr<ISnapin>& Snapin() const { return FSnapin; }
    void SetSnapin(TIntfPtr<ISnapin> snapin) { FSnapin = std::move(snapin); }

private:
    TIntfPtr<ISnapin> FSnapin;
};

}  // namespace ovintra::host
