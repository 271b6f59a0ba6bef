/*
 * Sets up the shared list editor for the transport zones. Design() supplies the data source and
 * widget names to the base constructor, which has to finish before the grid and navigator can be
 * adjusted here; FormCreate then reopens the dataset and registers the grid with the sorter.
 */
#include "hresources/history/TransportZoneUnit.h"

#include "host/TGridSorter.h"
#include "hresources/data/HResourcesDMUnit.h"

#include <QPushButton>

namespace ovintra::hresources {

namespace {

TListEditorDesign Design() {
    TListEditorDesign design;
    design.formName = QStringLiteral("TransportZoneForm");
    design.caption = QStringLiteral("Zone prevoza");
    design.source = DM().EmployeeTransportZoneDS;
    design.navigatorName = QStringLiteral("DBN");
    design.gridName = QStringLiteral("DBGrid");
    design.closeButtonName = QStringLiteral("CancelButton");
    return design;
}

}  // namespace

TTransportZoneForm::TTransportZoneForm(QWidget* owner) : TListEditorForm(owner, Design()) {
    setFixedSize(420, 320);
    Navigator()->SetFlat(true);
    widgets::TColumn name;
    name.FieldName = QStringLiteral("name");
    name.Width = 200;
    widgets::TColumn price;
    price.FieldName = QStringLiteral("price");
    Grid()->SetColumns({name, price});
    // Enter presses this button unless the focused widget takes the key, and closing that way
    // still goes through the base form's done(), so a pending row is stored.
    CancelButton()->setDefault(true);
    FormCreate();
    Grid()->setFocus();
}

void TTransportZoneForm::FormCreate() {
    db::TZQuery& zones = *DM().EmployeeTransportZoneZQ;
    // Other users' changes show: the zones are read afresh for every window.
    if (zones.Active()) zones.Close();
    zones.Open();
    host::GridSorter().AddGrid(Grid());
}

void ShowTransportZones(QWidget* owner) {
    auto* form = new TTransportZoneForm(owner);
    form->exec();
}

}  // namespace ovintra::hresources
