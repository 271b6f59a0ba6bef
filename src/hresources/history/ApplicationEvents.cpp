#include "hresources/history/ApplicationEvents.h"

#include "host/ErrorDisplay.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWheelEvent>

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

bool TranslateMouseWheel(QObject* receiver, QEvent* event) {
    // A wheel event reaches the window first and then the widget under the
    // pointer; only the widget's copy is turned into a key press.
    if (event->type() != QEvent::Wheel || !receiver->isWidgetType()) return false;
    const QPoint delta = static_cast<QWheelEvent*>(event)->angleDelta();
    if (delta.y() == 0 && delta.x() != 0) return false;
    QKeyEvent key(QEvent::KeyPress, delta.y() > 0 ? Qt::Key_Up : Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(receiver, &key);
    return true;
}

}  // namespace ovintra::hresources
