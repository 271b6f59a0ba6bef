#include "console/ShortcutPress.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSet>
#include <QWidget>

namespace ovintra::console {

namespace {

// Whether the widget is on screen in the window: a menu when its menu bar or menu is.
bool Shown(const QWidget& widget, const QWidget& window) {
    if (const auto* menu = qobject_cast<const QMenu*>(&widget)) {
        for (const QObject* holder : menu->menuAction()->associatedObjects()) {
            const auto* holderWidget = qobject_cast<const QWidget*>(holder);
            if (holderWidget && holderWidget != &widget && Shown(*holderWidget, window)) return true;
        }
        return false;
    }
    return widget.window() == &window && widget.isVisible() && widget.isEnabled();
}

// Whether the shortcut of an action on this widget answers in the window now.
bool Reaches(const QAction& action, const QWidget& widget, const QWidget& window) {
    if (!Shown(widget, window)) return false;
    const QWidget* focus = QApplication::focusWidget();
    switch (action.shortcutContext()) {
    case Qt::WidgetShortcut: return focus == &widget;
    case Qt::WidgetWithChildrenShortcut: return focus && (focus == &widget || widget.isAncestorOf(focus));
    case Qt::WindowShortcut:
    case Qt::ApplicationShortcut: return true;
    }
    return false;
}

}  // namespace

TShortcutResult PressShortcut(QWidget& window, const QKeySequence& key) {
    QList<QWidget*> widgets = window.findChildren<QWidget*>();
    widgets.prepend(&window);
    QSet<QAction*> taking;
    for (QWidget* widget : widgets)
        for (QAction* action : widget->actions())
            if (action->isEnabled() && action->shortcuts().contains(key) && Reaches(*action, *widget, window))
                taking.insert(action);
    // Qt runs no command for a key that several of them take.
    if (taking.isEmpty()) return TShortcutResult::NoCommand;
    if (taking.size() > 1) return TShortcutResult::Ambiguous;
    (*taking.begin())->trigger();
    return TShortcutResult::Ran;
}

}  // namespace ovintra::console
