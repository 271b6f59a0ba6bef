/*
 * Adds up wheel deltas and carries the remainder in partial_: 80 and then 80 give 0, then 1 with
 * 40 kept.
 */
#include "platform/widgets/WheelNotches.h"

#include <QWheelEvent>

namespace ovintra::widgets {

int TWheelNotches::Add(const QWheelEvent& event) { return Add(event.angleDelta().y()); }

int TWheelNotches::Add(int angleDelta) {
    if ((angleDelta > 0 && partial_ < 0) || (angleDelta < 0 && partial_ > 0)) partial_ = 0;
    partial_ += angleDelta;
    const int notches = partial_ / kNotch;
    partial_ -= notches * kNotch;
    return notches;
}

}  // namespace ovintra::widgets
