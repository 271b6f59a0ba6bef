/*
 * Offers a frame and its commands through IViewer. The frame is made when it is first requested or
 * shown, or when its commands are asked for; hiding never makes one.
 */
#include "host/TCustomViewer.h"

namespace ovintra::host {

TCustomViewer::TCustomViewer(IConsole* console) : TCustomFrameHost(console) {}

TCustomViewer::~TCustomViewer() = default;

bool TCustomViewer::QueryInterface(const TGUID& iid, void** out) {
    if (iid == IViewer::IID) return Answer<IViewer>(this, out);
    return TCustomFrameHost::QueryInterface(iid, out);
}

QWidget* TCustomViewer::GetFrame() { return Frame(); }

void TCustomViewer::Show() { Frame()->show(); }

void TCustomViewer::Hide() {
    if (QWidget* frame = CurrentFrame()) frame->hide();
}

// Makes the frame first, because its creation is what supplies the list; the result is null if
// none was set.
TActionList* TCustomViewer::GetActionList() {
    Frame();
    return FActionList;
}

void TCustomViewer::Load(ISnapin*) {}

void TCustomViewer::InternalDestroyFrame() {
    FActionList = nullptr;
    TCustomFrameHost::InternalDestroyFrame();
}

}  // namespace ovintra::host
