/*
 * Answers ISnapinFactory and hands out the held snap-in without using the console argument; the
 * result is null until a subclass calls SetSnapin.
 */
#include "host/TCustomSnapinFactory.h"

namespace ovintra::host {

TCustomSnapinFactory::TCustomSnapinFactory() = default;

TCustomSnapinFactory::~TCustomSnapinFactory() = default;

bool TCustomSnapinFactory::QueryInterface(const TGUID& iid, void** out) {
    if (iid == ISnapinFactory::IID) return Answer<ISnapinFactory>(this, out);
    return TInterfacedObject::QueryInterface(iid, out);
}

TIntfPtr<ISnapin> TCustomSnapinFactory::GetSnapin(IConsole*) { return FSnapin; }

}  // namespace ovintra::host
