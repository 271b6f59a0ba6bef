#pragma once

// What the viewer and the navigator share: the console they are built with and
// one frame, made by the subclass's InternalCreateFrame on first use and freed
// by InternalDestroyFrame when the object goes (or DestroyFrame is called).

#include "host/Interfaces.h"
#include "platform/Export.h"

#include <QPointer>
#include <QWidget>

namespace ovintra::host {

class OV_EXPORT TCustomFrameHost : public TInterfacedObject {
public:
    IConsole* Console() const { return FConsole.get(); }
    // The frame, made now if there is none.
    QWidget* Frame();
    bool HasFrame() const { return !FFrame.isNull(); }
    void DestroyFrame();

protected:
    explicit TCustomFrameHost(IConsole* console);
    ~TCustomFrameHost() override;

    // Makes the frame and hands it over with SetFrame.
    virtual void InternalCreateFrame() = 0;
    // Frees the frame; the default deletes it.
    virtual void InternalDestroyFrame();
    void SetFrame(QWidget* frame);
    // The frame as it is, null before it is made (or after a parent freed it).
    QWidget* CurrentFrame() const { return FFrame.data(); }

    void BeforeDestruction() override;

private:
    TIntfPtr<IConsole> FConsole;
    // A frame placed in the console's window may be freed with that window.
    QPointer<QWidget> FFrame;
};

}  // namespace ovintra::host
