#include "hresources/history/ApplicationEvents.h"

#include "host/ErrorDisplay.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWheelEvent>

#include <cstdlib>

namespace ovintra::hresources {

TApplicationEvents::TApplicationEvents(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("ApplicationEvents"));
    if (qApp) qApp->installEventFilter(this);
}

TApplicationEvents::~TApplicationEvents() {
    if (qApp) qApp->removeEventFilter(this);
}

bool TApplicationEvents::eventFilter(QObject* receiver, QEvent* event) {
    if (!OnMessage) return false;
    bool handled = false;
    host::RunGuarded([&] { OnMessage(receiver, event, handled); });
    return handled;
}

bool TranslateMouseWheel(QObject* receiver, QEvent* event, widgets::TWheelNotches& notches) {
    // A wheel event reaches the window first and then the widget under the
    // pointer; only the widget's copy is turned into key presses.
    if (event->type() != QEvent::Wheel || !receiver->isWidgetType()) return false;
    const auto* wheel = static_cast<QWheelEvent*>(event);
    const QPoint delta = wheel->angleDelta();
    if (delta.y() == 0 && delta.x() != 0) return false;
    // Part of a notch moves nothing, and is not delivered as a wheel turn either.
    const int turned = notches.Add(*wheel);
    for (int i = 0; i < std::abs(turned); ++i) {
        QKeyEvent key(QEvent::KeyPress, turned > 0 ? Qt::Key_Up : Qt::Key_Down, Qt::NoModifier);
        QCoreApplication::sendEvent(receiver, &key);
    }
    return true;
}

}  // namespace ovintra::hresources
