#pragma once

// The list editors' application-events component. While it exists it sees every
// event of the application before it is delivered and turns a turn of the mouse
// wheel into a press of the Up arrow key (away from the user) or the Down arrow
// key (towards the user) for the same widget, one press per whole notch, so one
// notch of the wheel moves a list by one row. Other events, sideways scrolling
// among them, pass unchanged.

#include "platform/Export.h"
#include "platform/widgets/WheelNotches.h"

#include <QObject>

#include <functional>

namespace ovintra::hresources {

class OV_EXPORT TApplicationEvents : public QObject {
    Q_OBJECT

public:
    explicit TApplicationEvents(QObject* parent = nullptr);
    ~TApplicationEvents() override;

    // Runs for every event; `handled` true stops its delivery.
    std::function<void(QObject* receiver, QEvent* event, bool& handled)> OnMessage;
    // The parts of a notch turned so far.
    widgets::TWheelNotches& Wheel() { return wheel_; }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    widgets::TWheelNotches wheel_;
};

// The wheel translation; true when the event was a vertical wheel turn: it went out
// as a key press per notch it completed (none while a notch is still incomplete).
OV_EXPORT bool TranslateMouseWheel(QObject* receiver, QEvent* event, widgets::TWheelNotches& notches);

}  // namespace ovintra::hresources
