#include "hresources/views/ViewerChangeCommands.h"

#include "host/ErrorDisplay.h"
#include "hresources/views/DeletedEmployeesUnit.h"
#include "hresources/views/EmployeeHistoryView.h"
#include "hresources/views/HResourcesViewerUnit.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace ovintra::hresources {

namespace {

// Right after `after` on the menu, so the commands on one employee stay together.
void InsertAfter(QMenu& menu, QAction* after, QAction* action) {
    const QList<QAction*> actions = menu.actions();
    const qsizetype at = actions.indexOf(after);
    menu.insertAction(at >= 0 && at + 1 < actions.size() ? actions.at(at + 1) : nullptr, action);
}

// A curved arrow back, in the colours of the list's own images.
QIcon RestoreIcon() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 130, 0), 2));
    QPainterPath arc;
    arc.moveTo(4, 6);
    arc.cubicTo(9, 1, 15, 5, 13, 10);
    arc.cubicTo(12, 13, 8, 14, 6, 13);
    p.drawPath(arc);
    p.drawLine(4, 6, 4, 2);
    p.drawLine(4, 6, 8, 6);
    return QIcon(pixmap);
}

}  // namespace

void AddChangeCommands(THResourcesViewerForm& viewer) {
    // It changes nothing, so like the export it stays usable when the commands are off.
    auto* history = new QAction(QStringLiteral("Istorija izmena..."), &viewer);
    history->setObjectName(QStringLiteral("EmployeeHistory"));
    host::GuardedConnect(history, &QAction::triggered, &viewer, [&viewer] { ShowEmployeeHistory(&viewer); });
    InsertAfter(*viewer.PopupMenu, viewer.EmployeeDelete, history);

    // A write, so among the frame's commands: off with them, and in the console's menu of the module.
    QAction* deleted =
        viewer.ActionList->AddAction(QStringLiteral("DeletedEmployees"), QStringLiteral("Obrisani zaposleni..."),
                                     [&viewer] { ShowDeletedEmployees(&viewer); });
    deleted->setIcon(RestoreIcon());
    InsertAfter(*viewer.PopupMenu, viewer.ServiceReport, deleted);
}

}  // namespace ovintra::hresources
