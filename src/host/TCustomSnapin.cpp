/*
 * Answers ISnapin itself and passes other interface ids to the base; the console and dataset given
 * at construction are kept for the getters.
 */
#include "host/TCustomSnapin.h"

namespace ovintra::host {

TCustomSnapin::TCustomSnapin(IConsole* console, db::TDataSet* dataSet) : FConsole(console), FDataSet(dataSet) {}

TCustomSnapin::~TCustomSnapin() = default;

bool TCustomSnapin::QueryInterface(const TGUID& iid, void** out) {
    if (iid == ISnapin::IID) return Answer<ISnapin>(this, out);
    return TInterfacedObject::QueryInterface(iid, out);
}

}  // namespace ovintra::host
