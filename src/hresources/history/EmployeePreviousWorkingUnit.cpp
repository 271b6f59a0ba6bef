/*
 * Edits an employee's earlier employment periods in a list whose columns are bound to the dataset
 * by field name. The constructor lays out the columns, then FormCreate gives the yes/no columns
 * their choices and registers the grid with the host's sorter. A click on the ellipsis of a date
 * cell goes through the grid's callback to PickDate, which writes the chosen day into the field.
 */
#include "hresources/history/EmployeePreviousWorkingUnit.h"

#include "host/Clock.h"
#include "host/GetDate.h"
#include "host/HostTexts.h"
#include "host/TGridSorter.h"
#include "hresources/data/HResourcesDMUnit.h"

namespace ovintra::hresources {

namespace {

using widgets::TColumn;
using widgets::TColumnButtonStyle;

TListEditorDesign Design() {
    TListEditorDesign design;
    design.formName = QStringLiteral("EmployeePreviousWorkingForm");
    design.caption = QStringLiteral("Prethodni radni staž");
    design.source = DM().EmployeePreviousWorkingDS;
    design.navigatorName = QStringLiteral("EmployeePreviousWorkingDBN");
    design.gridName = QStringLiteral("EmployeePreviousWorkingDBG");
    design.closeButtonName = QStringLiteral("CloseButton");
    design.printable = true;
    return design;
}

TColumn Column(const char* field, int width = 0, TColumnButtonStyle button = TColumnButtonStyle::cbsAuto) {
    TColumn column;
    column.FieldName = QString::fromLatin1(field);
    column.Width = width;
    column.ButtonStyle = button;
    return column;
}

// Puts the dataset into editing if it is browsing; an empty one starts a new row.
void PutIntoEditing(db::TDataSet& dataSet) {
    if (dataSet.State() == db::TDataSetState::dsBrowse) dataSet.Edit();
}

// The dialog comes before the switch to editing, so cancelling it leaves the dataset's state and
// the field as they were.
void PickDate(db::TField& field) {
    QDate date = host::Date();
    if (!host::GetDate(date)) return;
    PutIntoEditing(*field.DataSet());
    field.SetAsDate(date);
}

}  // namespace

TEmployeePreviousWorkingForm::TEmployeePreviousWorkingForm(QWidget* owner) : TListEditorForm(owner, Design()) {
    setFixedSize(760, 340);
    Grid()->SetColumns({
        Column("employer", 200),
        Column("workingstartdate", 0, TColumnButtonStyle::cbsEllipsis),
        Column("workingenddate", 0, TColumnButtonStyle::cbsEllipsis),
        Column("relatedcompany"),
        Column("contribution4"),
        Column("contribution4months"),
    });
    Grid()->OnEditButtonClick = [this](widgets::TDBGrid&) { EmployeePreviousWorkingDBGEditButtonClick(); };
    FormCreate();
}

void TEmployeePreviousWorkingForm::FormCreate() {
    // Positions in the constructor's column list, counted from 0: 3 is relatedcompany, 4 is
    // contribution4. A column inserted before them shifts both, so the numbers have to follow.
    for (int column : {3, 4}) {
        Grid()->Column(column).PickList << host::HostText(host::YES_CAP) << host::HostText(host::NO_CAP);
    }
    Grid()->ApplyColumns();
    host::GridSorter().AddGrid(Grid());
}

void TEmployeePreviousWorkingForm::EmployeePreviousWorkingDBGEditButtonClick() {
    const db::TField* selected = Grid()->SelectedField();
    if (selected == DM().EmployeePreviousWorkingZQworkingstartdate)
        PickDate(*DM().EmployeePreviousWorkingZQworkingstartdate);
    // Read again because the first picker may have run in between; the second test goes by the
    // cell selected now.
    selected = Grid()->SelectedField();
    if (selected == DM().EmployeePreviousWorkingZQworkingenddate)
        PickDate(*DM().EmployeePreviousWorkingZQworkingenddate);
}

}  // namespace ovintra::hresources
