/*
 * Shows a modal, printable list of one employee's earlier monthly earnings.
 * ShowPreviousAverageValues runs `apply` first, then reloads the query by the current employee
 * key, and builds the form last. The form reaches its rows through DM(), so `dm` has to be that
 * same module for the reloaded rows to appear.
 */
#include "hresources/history/EmployeePreviousAverageValueUnit.h"

#include "host/TGridSorter.h"
#include "hresources/data/HResourcesDMUnit.h"

namespace ovintra::hresources {

namespace {

TListEditorDesign Design() {
    TListEditorDesign design;
    design.formName = QStringLiteral("EmployeePreviousAverageValueForm");
    design.caption = QStringLiteral("Prethodne prosečne vrednosti");
    design.source = DM().EmployeePreviousAverageValueDS;
    design.navigatorName = QStringLiteral("EmployeePreviousAverageValueDBN");
    design.gridName = QStringLiteral("EmployeePreviousAverageValueDBG");
    design.closeButtonName = QStringLiteral("CloseButton");
    design.printable = true;
    return design;
}

}  // namespace

TEmployeePreviousAverageValueForm::TEmployeePreviousAverageValueForm(QWidget* owner)
    : TListEditorForm(owner, Design()) {
    setFixedSize(560, 340);
    std::vector<widgets::TColumn> columns;
    for (const char* field : {"year", "month", "workinghours", "workingvalue", "workinghourprice"}) {
        widgets::TColumn column;
        column.FieldName = QString::fromLatin1(field);
        columns.push_back(column);
    }
    Grid()->SetColumns(std::move(columns));
    FormCreate();
}

void TEmployeePreviousAverageValueForm::FormCreate() { host::GridSorter().AddGrid(Grid()); }

void ShowPreviousAverageValues(THResourcesDM& dm, QWidget* owner, const std::function<void()>& apply) {
    if (apply) apply();
    db::TZQuery& values = *dm.EmployeePreviousAverageValueZQ;
    // Closed first so that Open runs the query again with the new key instead of keeping the
    // previous employee's rows.
    if (values.Active()) values.Close();
    const db::TField& key = *dm.EmployeeZQemployeeid;
    // Read after `apply`, which can be what gives a new employee its key; a key that is still null
    // queries for employee 0.
    values.ParamByName(QStringLiteral("idemployee")).SetAsInteger(key.IsNull() ? 0 : key.AsInteger());
    values.Open();
    values.First();
    auto* form = new TEmployeePreviousAverageValueForm(owner);
    form->exec();
}

}  // namespace ovintra::hresources
