/*
 * Offers a lazily made frame through INavigable and leaves other interface ids to the base. Asking
 * for the frame or showing it creates it, while hiding leaves a frame not yet made unmade.
 */
#include "host/TCustomNavigator.h"

namespace ovintra::host {

TCustomNavigator::TCustomNavigator(IConsole* console) : TCustomFrameHost(console) {}

TCustomNavigator::~TCustomNavigator() = default;

bool TCustomNavigator::QueryInterface(const TGUID& iid, void** out) {
    if (iid == INavigable::IID) return Answer<INavigable>(this, out);
    return TCustomFrameHost::QueryInterface(iid, out);
}

QWidget* TCustomNavigator::GetFrame() { return Frame(); }

void TCustomNavigator::ShowNavigator() { Frame()->show(); }

void TCustomNavigator::HideNavigator() {
    if (QWidget* frame = CurrentFrame()) frame->hide();
}

}  // namespace ovintra::host
