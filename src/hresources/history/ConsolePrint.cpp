/*
 * Lends a grid to the host console for one run of its print wizard, under a title built from the
 * current employee's row.
 */
#include "hresources/history/ConsolePrint.h"

#include "host/HostTexts.h"
#include "hresources/data/HResourcesDMUnit.h"
#include "hresources/module/HResourcesRegistration.h"
#include "platform/db/DatabaseError.h"

#include <QPointer>
#include <QScopeGuard>
#include <QTableView>

namespace ovintra::hresources {

QString EmployeePrintParams(THResourcesDM& dm, const QString& caption) {
    return QStringLiteral("title:") + dm.EmployeeZQfirstname->AsString() + u' ' + dm.EmployeeZQlastname->AsString() +
           QStringLiteral(" - ") + caption + QStringLiteral(";header:");
}

void PrintThroughConsole(QTableView* grid, const QString& params) {
    const QString wizard = host::HostText(host::CMN_PRINT_WIZ_NAME);
    // Held for the call: the console may be let go while the wizard runs.
    const host::TIntfPtr<host::IConsole> console = GlobalConsole;
    if (!console) throw OvintraError(host::HostText(host::CMN_NO_MODULE, {wizard}));
    const QPointer<QTableView> previous = console->GetActiveGrid();
    console->SetActiveGrid(grid);
    // Destroyed before `console`, so the reference is still held when the old grid goes back, on
    // return and on a throw alike; if that grid was destroyed meanwhile, the QPointer yields null.
    const auto restore = qScopeGuard([&] { console->SetActiveGrid(previous.data()); });
    console->RunModule(wizard, params);
}

}  // namespace ovintra::hresources
