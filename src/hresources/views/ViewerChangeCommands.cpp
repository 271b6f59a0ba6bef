#include "hresources/views/ViewerChangeCommands.h"

#include "host/ErrorDisplay.h"
#include "hresources/views/DeletedEmployeesUnit.h"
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

    // A write, so among the frame's commands: off with them, and in the console's menu of the module.
    QAction* deleted =
        viewer.ActionList->AddAction(QStringLiteral("DeletedEmployees"), QStringLiteral("Obrisani zaposleni..."),
                                     [&viewer] { ShowDeletedEmployees(&viewer); });
    InsertAfter(*viewer.PopupMenu, viewer.ServiceReport, deleted);
}

}  // namespace ovintra::hresources
