/*
 * Builds a menu whose three actions look up the employee service through the console and show or
 * open what it returns. Each action fetches the service anew when triggered and holds it only for
 * that call, so no module pointer is kept between uses. The handlers keep a reference to the
 * console, which must therefore outlive the menu.
 */
#include "console/EmployeeServiceMenu.h"

#include "host/ErrorDisplay.h"
#include "host/Interfaces.h"
#include "host/MessageBoxes.h"
#include "platform/db/TDataSet.h"

#include <QInputDialog>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>

namespace ovintra::console {

namespace {

// May return an empty pointer, but the user has then already been warned, so callers just stop.
host::TIntfPtr<host::IEmployeeService> Service(host::IConsole& console) {
    auto service = console.FindModuleAs<host::IEmployeeService>();
    if (!service) host::ShowWarning(QStringLiteral("Nijedan učitani modul ne nudi servis zaposlenih."));
    return service;
}

QString Describe(const host::TEmployeeDesc& e) {
    // The texts go in through one multi-argument call, so a percent sign and digit inside a name
    // or address is not taken for a placeholder.
    return QStringLiteral("%1: %2 %3, JMBG %4, %5, %6")
        .arg(e.ID)
        .arg(e.FirstName, e.LastName, e.PersonalIdentificator, e.Address, e.City);
}

}  // namespace

void AddEmployeeServiceMenu(QMenuBar& bar, host::IConsole& console) {
    QMenu* menu = bar.addMenu(QStringLiteral("&Servis zaposlenih"));
    menu->setObjectName("EmployeeServiceMenu");
    QAction* one = menu->addAction(QStringLiteral("Izaberi &zaposlenog…"));
    one->setObjectName("PickEmployeeAction");
    QAction* several = menu->addAction(QStringLiteral("Izaberi &više zaposlenih…"));
    several->setObjectName("PickEmployeesAction");
    QAction* open = menu->addAction(QStringLiteral("&Otvori zaposlenog po id…"));
    open->setObjectName("OpenEmployeeAction");

    host::GuardedConnect(one, &QAction::triggered, menu, [&console] {
        auto service = Service(console);
        host::TEmployeeDesc employee;
        if (service && service->GetEmployee(employee)) host::ShowInformation(Describe(employee));
    });
    host::GuardedConnect(several, &QAction::triggered, menu, [&console] {
        auto service = Service(console);
        host::TEmployeeDescArr employees;
        // The argument's type selects the overload: an array asks for several employees, a single
        // description for one. A false result ends the action silently.
        if (!service || !service->GetEmployee(employees)) return;
        QStringList lines;
        for (const host::TEmployeeDesc& e : employees) lines << Describe(e);
        host::ShowInformation(lines.join(u'\n'));
    });
    host::GuardedConnect(open, &QAction::triggered, menu, [&console, menu] {
        bool ok = false;
        // Ids run from 1 to the largest 32-bit signed int, so zero and negative numbers cannot be
        // entered.
        const int id = QInputDialog::getInt(menu->window(), QStringLiteral("Otvori zaposlenog"),
                                            QStringLiteral("Id zaposlenog:"), 1, 1, 2147483647, 1, &ok);
        if (!ok) return;
        if (auto service = Service(console)) service->OpenEmployee(id);
    });
}

}  // namespace ovintra::console
