/*
 * Connects the employee module to the console through a snap-in that holds one viewer and one
 * navigator and answers for the options tab and the employee service itself. The three share the
 * data module behind DM(), so its connection, access rights and EmployeeZQ are common to them. The
 * viewer's Load prepares that state, and the snap-in's services and options frame run it before
 * they touch any data. The navigator does not load; it waits until the connection is open before
 * it fills its search keys.
 */
#include "hresources/module/HResourcesSnapin.h"

#include "host/HostTexts.h"
#include "host/MessageBoxes.h"
#include "host/TCustomNavigatorForm.h"
#include "host/TCustomViewerForm.h"
#include "hresources/data/HResourcesDMUnit.h"
#include "hresources/data/HResourcesOptionsTabUnit.h"
#include "hresources/module/HResourcesFrames.h"
#include "hresources/resources/HResourcesResourceString.h"
#include "hresources/views/HResourcesViewerUnit.h"
#include "platform/widgets/TDBGrid.h"

#include <QPixmap>

#include <stdexcept>

namespace ovintra::hresources {

namespace {

// Name of the dynamic property that marks a navigator frame whose search keys are filled. The mark
// sits on the frame itself, so a newly made frame starts without it.
const char kSearchPropsSet[] = "SearchPropsSet";

}  // namespace

// --- viewer ------------------------------------------------------------------------

THResourcesViewer::THResourcesViewer(host::IConsole* console) : TCustomViewer(console) {
    SetViewerType(HResourcesSnapinType);
}

void THResourcesViewer::InternalCreateFrame() {
    host::TCustomViewerForm* frame = CreateViewerFrame();
    SetFrame(frame);
    SetActionList(frame->ActionList);
}

host::TCustomViewerForm* THResourcesViewer::ViewerFrame() const {
    return qobject_cast<host::TCustomViewerForm*>(CurrentFrame());
}

// The snap-in argument is not used, which is why the snap-in can pass nullptr. Rights are set
// before LoadSC and before the list frame applies them.
void THResourcesViewer::Load(host::ISnapin*) {
    THResourcesDM& dm = DM();
    const db::TZConnection* connection = dm.ZConnection();
    if (!connection || !connection->Connected()) {
        if (auto security = Console()->FindModuleAs<host::ISecurityModule>()) {
            // A connection object that is already set is kept even when closed; only a missing one
            // is taken from the security module.
            if (!dm.ZConnection()) dm.SetZConnection(security->GetConnection());
            security->Connect();
            dm.LoadOptions();
        } else {
            // Without a security module the access is reduced to nothing before the message
            // appears, and the load then carries on with those rights.
            dm.SetAccess(TEmployeeAccess::Nothing());
            host::MessageDlg(host::HostText(host::CMN_NO_MODULE, {host::HostText(host::CMN_MOD_SECURITY_NAME)}),
                             host::TMsgDlgType::Error, host::TMsgDlgButtons::OK);
        }
    }
    // Fixed at login: asked on every load, so each service of the snap-in holds to it.
    if (Console()->FindModuleAs<host::ISecurityModule>()) dm.SetAccess(TEmployeeAccess::FromConsole(Console()));
    dm.LoadSC();
    // The cast gives null while the list frame is not yet made, so a load started by a service
    // skips this step.
    if (auto* list = qobject_cast<THResourcesViewerForm*>(ViewerFrame())) list->ApplyRights();
}

void THResourcesViewer::Show() {
    TCustomViewer::Show();
    host::TCustomViewerForm* frame = ViewerFrame();
    Console()->SetActiveGrid(frame->DBG);
    if (auto* list = qobject_cast<THResourcesViewerForm*>(frame)) list->ApplyWorkingYearsOption();
}

void THResourcesViewer::Hide() {
    TCustomViewer::Hide();
    // The console must not keep the grid of a hidden frame as its active one.
    Console()->SetActiveGrid(nullptr);
}

// --- navigator ---------------------------------------------------------------------

THResourcesNavigator::THResourcesNavigator(host::IConsole* console) : TCustomNavigator(console) {}

void THResourcesNavigator::InternalCreateFrame() { SetFrame(CreateNavigatorFrame()); }

host::TCustomNavigatorForm* THResourcesNavigator::NavigatorFrame() const {
    return qobject_cast<host::TCustomNavigatorForm*>(CurrentFrame());
}

// Search keys are filled once per frame. While the connection is closed the step is skipped and
// tried again at the next showing.
void THResourcesNavigator::ShowNavigator() {
    auto* frame = qobject_cast<host::TCustomNavigatorForm*>(Frame());
    THResourcesDM& dm = DM();
    const db::TZConnection* connection = dm.ZConnection();
    if (frame && !frame->property(kSearchPropsSet).toBool() && connection && connection->Connected()) {
        frame->SetSearchProps();
        // Set only after SetSearchProps has returned, so a call that throws is repeated next time.
        frame->setProperty(kSearchPropsSet, true);
        if (!dm.WorkingStateZQ->Active()) dm.WorkingStateZQ->Open();
    }
    TCustomNavigator::ShowNavigator();
}

// --- snap-in -----------------------------------------------------------------------

THResourcesSnapin::THResourcesSnapin(host::IConsole* console) : TCustomSnapin(console, DM().EmployeeZQ) {
    SetSnapinType(HResourcesSnapinType);
    SetName(ResText(SNAPIN_NAME));
    SetDescription(ResText(SNAPIN_DESCR));
    SetImage(QPixmap::fromImage(DM().ImageList().at(0)));
    FViewer = host::MakeIntf<THResourcesViewer>(Console());
    FNavigator = host::MakeIntf<THResourcesNavigator>(Console());
}

THResourcesSnapin::~THResourcesSnapin() {
    FViewer.reset();
    FNavigator.reset();
}

// The viewer and navigator are separate objects, so a query for their interfaces is passed on to
// them. Identifiers not handled here go to the base class.
bool THResourcesSnapin::QueryInterface(const host::TGUID& iid, void** out) {
    if (iid == host::IOptionsTab::IID) return Answer<host::IOptionsTab>(this, out);
    if (iid == host::IEmployeeService::IID) return Answer<host::IEmployeeService>(this, out);
    if (iid == host::INavigable::IID) {
        if (FNavigator) return FNavigator->QueryInterface(iid, out);
    } else if (iid == host::IViewer::IID) {
        if (FViewer) return FViewer->QueryInterface(iid, out);
    } else {
        return TCustomSnapin::QueryInterface(iid, out);
    }
    // Reached only when the viewer or navigator asked for is not held; the caller then gets a null
    // pointer and false.
    if (out) *out = nullptr;
    return false;
}

// Uses the viewer's load so that services called without the list on screen get the same
// connection and rights.
void THResourcesSnapin::Load() { FViewer->Load(nullptr); }

QWidget* THResourcesSnapin::CreateFrame() {
    auto* frame = new THResourcesOptionsTabFrame();
    OptionTab = frame;
    try {
        Load();
        frame->OptionsToControls();
    } catch (...) {
        // The frame has no parent and has not been returned yet, so it is deleted here before the
        // error goes on to the caller.
        delete frame;
        throw;
    }
    return frame;
}

void THResourcesSnapin::DestroyFrame() {
    // Deleting null does nothing, and the pointer is cleared afterwards, so a repeated call is
    // harmless.
    delete OptionTab.data();
    OptionTab = nullptr;
}

bool THResourcesSnapin::CheckValues() {
    if (OptionTab) OptionTab->CheckValues();
    // The result is true with or without a tab; only an exception from the tab's own check can
    // stop the caller.
    return true;
}

void THResourcesSnapin::Update() {
    if (OptionTab) OptionTab->ControlsToOptions();
}

QString THResourcesSnapin::GetTabCaption() { return ResText(SNAPIN_NAME); }

bool THResourcesSnapin::GetEmployee(db::TDataSet*& dataSet) {
    Load();
    if (!PickEmployee()) return false;
    // The caller receives the module's shared EmployeeZQ, not a copy, so a later OpenEmployee
    // changes what it sees. On a cancelled pick dataSet is left untouched.
    dataSet = DM().EmployeeZQ;
    return true;
}

bool THResourcesSnapin::GetEmployee(host::TEmployeeDesc& employee) {
    Load();
    return PickEmployee(employee);
}

bool THResourcesSnapin::GetEmployee(host::TEmployeeDescArr& employees) {
    Load();
    return PickEmployees(employees);
}

void THResourcesSnapin::OpenEmployee(std::int32_t id) {
    Load();
    // A key typed by hand that nobody has: the list stays as it was, and the user is told.
    // (Without a connection the list's own open below says so.)
    if (db::TZConnection* connection = DM().ZConnection()) {
        auto found = connection->OpenCursor(QStringLiteral("SELECT COUNT(*) FROM employee WHERE employeeid = :id"),
                                            {{QStringLiteral("id"), id}});
        if (!found->Next() || found->Int64(0) == 0) {
            host::ShowInformation(QStringLiteral("Nema zaposlenog sa ID %1.").arg(id));
            return;
        }
    }
    db::TZQuery& employees = *DM().EmployeeZQ;
    if (employees.Active()) employees.Close();
    // The select text must end in white space, have no WHERE of its own and call the employee
    // table e. The id is an integer, so only digits and a sign can be appended.
    employees.SetSQL(DM().EmployeeSelectSQL() + QStringLiteral("WHERE e.employeeid = ") + QString::number(id));
    employees.Open();
    employees.First();
    // The row can vanish between the count and this open, so the detail is shown only when one was
    // really read.
    if (!employees.IsEmpty()) ShowEmployeeDetail();
}

}  // namespace ovintra::hresources
