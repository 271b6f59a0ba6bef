#pragma once

// Whole notches of the mouse wheel. A plain wheel reports each notch as one
// event of 120 units; a high-resolution wheel (or a touchpad) reports a notch as
// several smaller events. Lists move one row per notch, so the parts are added
// up and only whole notches count.

#include "platform/Export.h"

class QWheelEvent;

namespace ovintra::widgets {

class OV_EXPORT TWheelNotches {
public:
    // One notch of the wheel, in the units of QWheelEvent::angleDelta.
    static constexpr int kNotch = 120;

    // The whole notches the event completes: positive for a turn away from the
    // user, negative towards; 0 while a notch is still incomplete. Turning back
    // drops the part of a notch gathered the other way.
    int Add(const QWheelEvent& event);
    int Add(int angleDelta);

private:
    int partial_ = 0;
};

}  // namespace ovintra::widgets
