/*
 * Runs the modal employee picker and copies the choice out of the data module's EmployeeZQ. The
 * GetEmployee overloads go through RunPicker, which makes the dialog, waits for it and calls their
 * reader only after a confirmed choice. The dialog hands back no record of its own: the current
 * row of EmployeeZQ is the result, and FillEmployeeDesc reads it from there. The overload for
 * several employees also needs the dialog's grid, for the marked rows.
 */
#include "hresources/views/GetEmployeeUnit.h"

#include "host/ErrorDisplay.h"
#include "host/TDBIniFile.h"
#include "hresources/data/HResourcesDMUnit.h"
#include "hresources/views/HResourcesNavigatorUnit.h"
#include "hresources/views/HResourcesViewerUnit.h"
#include "platform/widgets/TDBGrid.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include <memory>

namespace ovintra::hresources {

namespace {

// Before the query is opened, or after a search that found nobody, there is no row to choose; this
// is the test for both cases.
bool HoldsEmployee() {
    const db::TZQuery& employees = *DM().EmployeeZQ;
    return employees.Active() && !employees.IsEmpty();
}

// The setting is read through the database connection, so without an open one the dialog keeps its
// normal size.
bool OpenMaximised() {
    db::TZConnection* connection = DM().ZConnection();
    if (!connection || !connection->Connected()) return false;
    const host::TDBIniFile ini(connection);
    return ini.ReadBool(QStringLiteral("Appearance"), QStringLiteral("GetWindow"), false);
}

// Makes the dialog, shows it modally and lets `read` take the choice before
// the dialog goes.
template <class Read>
bool RunPicker(bool multiSelect, Read&& read) {
    auto form = std::make_unique<TGetEmployeeForm>();
    if (OpenMaximised()) form->setWindowState(form->windowState() | Qt::WindowMaximized);
    // Multiple selection is added to the options the viewer's grid already has, so its other
    // settings stay in force.
    if (multiSelect)
        form->FViewer->DBG->SetOptions(form->FViewer->DBG->Options() | widgets::TDBGridOption::dgMultiSelect);
    form->exec();
    // Selected decides, not the result of exec(): it becomes true in OKButtonClick, so Cancel,
    // Escape and the close button all end in false and the caller's record is not touched.
    if (form->Selected) read(*form);
    return form->Selected;
}

}  // namespace

TGetEmployeeForm::TGetEmployeeForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TGetEmployeeForm"));
    setWindowTitle(QStringLiteral("Izaberite zaposlenog"));
    // This call replaces the whole set of flags, so each title bar button the dialog should have
    // must be listed here.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    resize(DesignedWidth, DesignedHeight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    NavigatorPanel = new QWidget(Splitter1);
    NavigatorPanel->setObjectName(QStringLiteral("NavigatorPanel"));
    auto* navigatorLayout = new QVBoxLayout(NavigatorPanel);
    navigatorLayout->setContentsMargins(0, 0, 0, 0);
    FNavigator = new THResourcesNavigatorForm(NavigatorPanel);
    navigatorLayout->addWidget(FNavigator);
    ViewerPanel = new QWidget(Splitter1);
    ViewerPanel->setObjectName(QStringLiteral("ViewerPanel"));
    auto* viewerLayout = new QVBoxLayout(ViewerPanel);
    viewerLayout->setContentsMargins(0, 0, 0, 0);
    FViewer = new THResourcesViewerForm(ViewerPanel);
    FViewer->SetListName(QLatin1String(kPickerList));
    viewerLayout->addWidget(FViewer);
    // The order matters: it makes the viewer index 1, which the stretch factor and the sizes below
    // rely on. The viewer takes the extra width when the dialog grows, and the start widths are
    // 260 and 900 - 260 = 640.
    Splitter1->addWidget(NavigatorPanel);
    Splitter1->addWidget(ViewerPanel);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({260, DesignedWidth - 260});
    layout->addWidget(Splitter1, 1);

    BottomPanel = new QWidget(this);
    BottomPanel->setObjectName(QStringLiteral("BottomPanel"));
    auto* bottomLayout = new QVBoxLayout(BottomPanel);
    Bevel1 = new QFrame(BottomPanel);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);
    bottomLayout->addWidget(Bevel1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    OKButton = new QPushButton(QStringLiteral("&U redu"), BottomPanel);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("&Otkaži"), BottomPanel);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    bottomLayout->addLayout(buttons);
    layout->addWidget(BottomPanel);

    // The search's own default button must not take Enter from the dialog's.
    FNavigator->FindButton->setDefault(false);
    FNavigator->FindButton->setAutoDefault(false);
    host::GuardedConnect(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
    host::GuardedConnect(CancelButton, &QPushButton::clicked, this, [this] { CancelButtonClick(); });
    // A double click takes the same path as OK, so the check for an empty list covers it too.
    FViewer->OnRowDblClick = [this] { OKButtonClick(); };
    FNavigator->SearchVLE->setFocus();
    // Comes last because FormCreate already uses FViewer.
    FormCreate();
}

TGetEmployeeForm::~TGetEmployeeForm() = default;

void TGetEmployeeForm::FormCreate() {
    Selected = false;
    FViewer->EnableCommands(true);
}

void TGetEmployeeForm::OKButtonClick() {
    // With nothing to choose, OK does nothing and the dialog stays open, so the user can search
    // again or cancel.
    if (!HoldsEmployee()) return;
    Selected = true;
    accept();
}

void TGetEmployeeForm::CancelButtonClick() { reject(); }

// Reads whatever row EmployeeZQ is on, so the caller must position the dataset first.
void FillEmployeeDesc(host::TEmployeeDesc& employee) {
    const THResourcesDM& dm = DM();
    // A null key becomes 0. The record holds the key in 32 bits, so ids must not exceed
    // 2147483647.
    employee.ID =
        dm.EmployeeZQemployeeid->IsNull() ? 0 : static_cast<std::int32_t>(dm.EmployeeZQemployeeid->AsLargeInt());
    employee.FirstName = dm.EmployeeZQfirstname->AsString();
    employee.LastName = dm.EmployeeZQlastname->AsString();
    employee.PersonalIdentificator = dm.EmployeeZQpersonalidentificator->AsString();
    employee.City = dm.EmployeeZQcity->AsString();
    employee.Address = dm.EmployeeZQaddress->AsString();
}

bool GetEmployee() {
    // The reader is empty because this caller takes the employee from EmployeeZQ itself.
    return RunPicker(false, [](TGetEmployeeForm&) {});
}

bool GetEmployee(host::TEmployeeDesc& employee) {
    return RunPicker(false, [&](TGetEmployeeForm&) { FillEmployeeDesc(employee); });
}

bool GetEmployee(host::TEmployeeDescArr& employees) {
    return RunPicker(true, [&](TGetEmployeeForm& form) {
        db::TZQuery& dataSet = *DM().EmployeeZQ;
        const std::vector<int> rows = form.FViewer->DBG->SelectedRows();
        if (rows.empty()) {
            if (!HoldsEmployee()) return;
            employees.assign(1, {});
            FillEmployeeDesc(employees[0]);
            return;
        }
        // Filled aside and moved over at the end, so an error raised halfway leaves the caller's
        // array as it was.
        host::TEmployeeDescArr chosen(rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // Grid rows count from 0 and record numbers from 1: marked rows 0 and 4 are records 1
            // and 5. The moves leave EmployeeZQ on the last row read.
            dataSet.SetRecNo(rows[i] + 1);
            FillEmployeeDesc(chosen[i]);
        }
        employees = std::move(chosen);
    });
}

}  // namespace ovintra::hresources
