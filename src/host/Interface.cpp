#include "host/Interface.h"

namespace ovintra::host {

TInterfacedObject::~TInterfacedObject() = default;

bool TInterfacedObject::QueryInterface(const TGUID& iid, void** out) {
    if (iid == IInterface::IID) return Answer<IInterface>(this, out);
    if (out) *out = nullptr;
    return false;
}

int TInterfacedObject::AddRef() { return ++count_; }

int TInterfacedObject::Release() {
    const int count = --count_;
    if (count == 0) {
        // References taken and dropped while tearing down must not free it twice.
        count_ = 1;
        BeforeDestruction();
        delete this;
    }
    return count;
}

}  // namespace ovintra::host
