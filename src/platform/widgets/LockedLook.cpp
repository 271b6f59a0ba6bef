#include "platform/widgets/LockedLook.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace ovintra::widgets {

QColor LockedBackground(const QWidget* widget, bool locked) {
    if (!locked) return QColor(Qt::white);
    // The application's button colour, not the widget's own palette, which
    // an earlier unlock has already changed.
    return QApplication::palette(widget).color(QPalette::Active, QPalette::Button);
}

void ApplyLockedLook(QWidget* widget, bool locked) {
    if (!widget) return;
    QPalette palette = widget->palette();
    const QColor background = LockedBackground(widget, locked);
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Base, background);
    widget->setPalette(palette);
}

}  // namespace ovintra::widgets
