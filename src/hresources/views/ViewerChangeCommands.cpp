#include "hresources/views/ViewerChangeCommands.h"

#include "host/ErrorDisplay.h"
#include "hresources/views/EmployeeHistoryView.h"
#include "hresources/views/HResourcesViewerUnit.h"

#include <QAction>
#include <QMenu>

namespace ovintra::hresources {

namespace {

// Right after `after` on the menu, so the commands on one employee stay together.
void InsertAfter(QMenu& menu, QAction* after, QAction* action) {
    const QList<QAction*> actions = menu.actions();
    const qsizetype at = actions.indexOf(after);
    menu.insertAction(at >= 0 && at + 1 < actions.size() ? actions.at(at + 1) : nullptr, action);
}

}  // namespace

void AddChangeCommands(THResourcesViewerForm& viewer) {
    // It changes nothing, so like the export it stays usable when the commands are off.
    auto* history = new QAction(QStringLiteral("Istorija izmena..."), &viewer);
    history->setObjectName(QStringLiteral("EmployeeHistory"));
    host::GuardedConnect(history, &QAction::triggered, &viewer, [&viewer] { ShowEmployeeHistory(&viewer); });
    InsertAfter(*viewer.PopupMenu, viewer.EmployeeDelete, history);
}

}  // namespace ovintra::hresources
