/*
 * Creates a widget on first request and frees it on demand or at the object's end. If Qt deletes
 * the widget first, the guarded pointer becomes null and the next request makes a new one.
 */
#include "host/TCustomFrameHost.h"

#include <stdexcept>

namespace ovintra::host {

TCustomFrameHost::TCustomFrameHost(IConsole* console) : FConsole(console) {}

// Overrides of InternalDestroyFrame are out of reach here, so BeforeDestruction must have used
// them already; this deletes only what is left.
TCustomFrameHost::~TCustomFrameHost() { delete FFrame.data(); }

QWidget* TCustomFrameHost::Frame() {
    if (!FFrame) {
        InternalCreateFrame();
        if (!FFrame) throw std::logic_error("InternalCreateFrame made no frame");
    }
    return FFrame;
}

void TCustomFrameHost::DestroyFrame() {
    if (FFrame) InternalDestroyFrame();
    FFrame = nullptr;
}

void TCustomFrameHost::InternalDestroyFrame() { delete FFrame.data(); }

void TCustomFrameHost::SetFrame(QWidget* frame) { FFrame = frame; }

void TCustomFrameHost::BeforeDestruction() { DestroyFrame(); }

}  // namespace ovintra::host
