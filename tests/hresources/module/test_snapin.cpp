// The module frame through its classes, on both engines: the factory and the
// console it keeps, the snap-in's values and interfaces, the options tab, the
// employee service, and the viewer's and navigator's load and show steps.

#include "ModuleTestSupport.h"
#include "host/HostTexts.h"
#include "host/TCustomNavigatorForm.h"
#include "host/TCustomViewerForm.h"
#include "host/TDBIniFile.h"
#include "hresources/data/HResourcesDMUnit.h"
#include "hresources/data/HResourcesOptionsTabUnit.h"
#include "hresources/module/HResourcesRegistration.h"
#include "hresources/module/HResourcesSnapin.h"
#include "platform/widgets/TDBGrid.h"
#include "platform/widgets/TSpinEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTimer>

#include <dlfcn.h>

using namespace ovintra;
using namespace ovintra::hresources;

namespace {

// The snap-in lives for the process and keeps the console it was first built
// with, so every test shares this one; each test gives it its own security module.
hrtest::TStandinConsole& FirstConsole() {
    // The static smart pointer keeps one reference for the rest of the process, so releases by the
    // snap-in or by GlobalConsole cannot destroy the console between tests.
    static auto console = host::MakeIntf<hrtest::TStandinConsole>();
    return *console;
}

// The snap-in and HResourcesDM outlive a single test, so SetUp first brings them back to a known
// state: datasets closed, no connection, options reloaded, no security module. A test that needs a
// database connection inside the module calls UseSecurity and then the viewer's Load.
class SnapinTest : public hrtest::ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that function, so it has
        // to be checked here before the module is touched.
        if (IsSkipped() || HasFatalFailure()) return;
        factory = host::TIntfPtr<host::ISnapinFactory>::Adopt(GetSnapinFactory());
        snapin = factory->GetSnapin(&FirstConsole());
        hr = dynamic_cast<THResourcesSnapin*>(snapin.get());
        ASSERT_NE(hr, nullptr);
        // Options an earlier test read from its database must not carry over. LoadOptions
        // therefore runs after the connection is taken away, and the working-years option is
        // expected to be off from here on.
        for (db::TZQuery* query : HResourcesDM->DataSets()) query->Close();
        HResourcesDM->SetZConnection(nullptr);
        HResourcesDM->LoadOptions();
        FirstConsole().Security.reset();
    }
    void TearDown() override {
        FirstConsole().Security.reset();
        // Google Test runs TearDown even when SetUp was skipped or failed, so the data module may
        // not exist yet.
        if (HResourcesDM) {
            for (db::TZQuery* query : HResourcesDM->DataSets()) query->Close();
            // Detached before the base class tears down, because the data module lives on and must
            // not keep using this test's connection.
            HResourcesDM->SetZConnection(nullptr);
        }
        ModuleTest::TearDown();
    }
    // Gives the console a new security module on the test's connection, with ConnectCalls counting
    // for this test alone. The console's Security pointer owns it, so the returned reference holds
    // until that pointer is reset or replaced.
    hrtest::TStandinSecurity& UseSecurity() {
        FirstConsole().Security = host::MakeIntf<hrtest::TStandinSecurity>(&Conn());
        return *FirstConsole().Security;
    }
    // A cast to a reference throws std::bad_cast on the wrong class, so the tests need no null
    // check.
    THResourcesViewer& Viewer() { return dynamic_cast<THResourcesViewer&>(*hr->Viewer()); }
    THResourcesNavigator& Navigator() { return dynamic_cast<THResourcesNavigator&>(*hr->Navigator()); }

    host::TIntfPtr<host::ISnapinFactory> factory;
    host::TIntfPtr<host::ISnapin> snapin;
    // Borrowed from snapin, which holds the reference. Do not use it after snapin is released.
    THResourcesSnapin* hr = nullptr;
};

TEST_P(SnapinTest, FactoryKeepsOneSnapinAndTheLatestConsole) {
    auto again = host::TIntfPtr<host::ISnapinFactory>::Adopt(GetSnapinFactory());
    EXPECT_EQ(again.get(), factory.get());
    auto other = host::MakeIntf<hrtest::TStandinConsole>();
    EXPECT_EQ(factory->GetSnapin(other.get()).get(), snapin.get());
    EXPECT_EQ(GlobalConsole.get(), static_cast<host::IConsole*>(other.get()));
    EXPECT_EQ(hr->Console(), static_cast<host::IConsole*>(&FirstConsole()));
    // Puts the shared console back into GlobalConsole, which would otherwise go on holding `other`
    // after the test ends.
    factory->GetSnapin(&FirstConsole());
}

TEST_P(SnapinTest, SnapinReportsTheModule) {
    EXPECT_EQ(snapin->GetName(), "Kadrovi");
    EXPECT_EQ(snapin->GetDescription(), "Upravljanje kadrovskom evidencijom");
    EXPECT_EQ(snapin->GetSnapinType(), 1015);
    EXPECT_EQ(snapin->GetDataSet(), HResourcesDM->EmployeeZQ);
    EXPECT_EQ(snapin->GetImage().size(), QSize(16, 16));
    EXPECT_EQ(hr->GetTabCaption(), "Kadrovi");
    EXPECT_EQ(Viewer().ViewerType(), 1015);

    // The library's own description, an export that tools read without running the module.
    Dl_info self{};
    // Asks the loader which file holds GetSnapinFactory, so the test needs no path of its own.
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&GetSnapinFactory), &self), 0);
    // RTLD_NOLOAD gives a handle only if the library is already in the process, so no second copy
    // is loaded.
    void* library = dlopen(self.dli_fname, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr) << self.dli_fname;
    // The symbol's address is used directly as the text, so the export must be a character array
    // and not a pointer to one.
    const auto* description = static_cast<const char*>(dlsym(library, host::MODULE_DESCRIPTION_EXPORT));
    // Gives back only the count that dlopen added. The library stays loaded, so the description
    // can still be read below.
    dlclose(library);
    ASSERT_NE(description, nullptr) << "no export " << host::MODULE_DESCRIPTION_EXPORT;
    EXPECT_STREQ(description, "Ovintra Human Recources Module");
}

TEST_P(SnapinTest, InterfacesAreAnsweredByTheirOwners) {
    EXPECT_EQ(snapin.Query<host::IViewer>().get(), hr->Viewer().get());
    EXPECT_EQ(snapin.Query<host::INavigable>().get(), hr->Navigator().get());
    // The viewer and navigator are objects of their own, while the options tab and employee
    // service are the snap-in itself. The casts pick the right base, whose address may differ from
    // that of hr.
    EXPECT_EQ(snapin.Query<host::IOptionsTab>().get(), static_cast<host::IOptionsTab*>(hr));
    EXPECT_EQ(snapin.Query<host::IEmployeeService>().get(), static_cast<host::IEmployeeService*>(hr));
    EXPECT_EQ(snapin.Query<host::ISnapin>().get(), snapin.get());
    EXPECT_FALSE(snapin.Query<host::ISecurityModule>());
}

TEST_P(SnapinTest, LoadWithoutSecurityModuleReportsItOnEveryCall) {
    // Stored as true, so the option still being false at the end shows that the database was not
    // read.
    host::TDBIniFile(&Conn()).WriteBool("HResources", "CalculateWorkingYears", true);
    hr->Viewer()->Load(nullptr);
    hr->Viewer()->Load(nullptr);
    ASSERT_EQ(Boxes.size(), 2u);
    EXPECT_EQ(Boxes[0].type, host::TMsgDlgType::Error);
    EXPECT_EQ(Boxes[0].text, host::HostText(host::CMN_NO_MODULE, {host::HostText(host::CMN_MOD_SECURITY_NAME)}));
    EXPECT_EQ(HResourcesDM->ZConnection(), nullptr);
    EXPECT_FALSE(HResourcesDM->CalculateWorkingYearsOption());
}

TEST_P(SnapinTest, LoadConnectsOnceAndReadsTheSettings) {
    host::TDBIniFile(&Conn()).WriteBool("HResources", "CalculateWorkingYears", true);
    hrtest::TStandinSecurity& security = UseSecurity();
    // The setting is written first, then the connection is closed, so that Load has to open it
    // again.
    Conn().Disconnect();
    hr->Viewer()->Load(nullptr);
    EXPECT_EQ(HResourcesDM->ZConnection(), &Conn());
    EXPECT_TRUE(Conn().Connected());
    EXPECT_EQ(security.ConnectCalls, 1);
    EXPECT_TRUE(HResourcesDM->CalculateWorkingYearsOption());
    // Connected already: only the card-memory settings are loaded.
    host::TDBIniFile(&Conn()).WriteBool("HResources", "CalculateWorkingYears", false);
    // The stored value is false by now, so the option staying true shows that a second Load does
    // not read it again.
    hr->Viewer()->Load(nullptr);
    EXPECT_EQ(security.ConnectCalls, 1);
    EXPECT_TRUE(HResourcesDM->CalculateWorkingYearsOption());
    EXPECT_EQ(SC_MEM_SIZE, 50);
    EXPECT_TRUE(Boxes.empty());
}

TEST_P(SnapinTest, ShowingTheListFollowsTheWorkingYearsOption) {
    UseSecurity();
    hr->Viewer()->Load(nullptr);
    host::TCustomViewerForm* frame = Viewer().ViewerFrame();
    // The frame may be left from an earlier test, since the snap-in is shared, and is created only
    // when there is none.
    if (!frame) {
        Viewer().GetFrame();
        frame = Viewer().ViewerFrame();
    }
    ASSERT_NE(frame, nullptr);
    widgets::TDBGrid& grid = *frame->DBG;
    if (grid.ColumnIndexOf("WorkingYears") < 0) grid.AddColumn({"WorkingYears"});
    const int column = grid.ColumnIndexOf("WorkingYears");
    // Made visible first, so that Show has something to hide while the option is off.
    grid.SetColumnVisible(column, true);

    hr->Viewer()->Show();
    EXPECT_EQ(FirstConsole().ActiveGrid, static_cast<QTableView*>(frame->DBG));
    EXPECT_FALSE(grid.Columns()[static_cast<std::size_t>(column)].Visible);

    host::TDBIniFile(&Conn()).WriteBool("HResources", "CalculateWorkingYears", true);
    // A Load on an open connection would not pick up the new value, so the options are read again
    // directly.
    HResourcesDM->LoadOptions();
    hr->Viewer()->Show();  // the option turned on shows it again
    EXPECT_TRUE(grid.Columns()[static_cast<std::size_t>(column)].Visible);
    hr->Viewer()->Hide();
    EXPECT_EQ(FirstConsole().ActiveGrid, nullptr);
}

TEST_P(SnapinTest, NavigatorFillsTheSearchOnceTheConnectionIsOpen) {
    host::TCustomNavigatorForm* frame = nullptr;
    hr->Navigator()->ShowNavigator();
    frame = Navigator().NavigatorFrame();
    ASSERT_NE(frame, nullptr);
    // An earlier test may have left this property true on the shared frame. Reset, it shows that
    // ShowNavigator without a connection fills nothing.
    frame->setProperty("SearchPropsSet", false);
    hr->Navigator()->ShowNavigator();
    EXPECT_FALSE(frame->property("SearchPropsSet").toBool());
    EXPECT_FALSE(HResourcesDM->WorkingStateZQ->Active());

    UseSecurity();
    hr->Viewer()->Load(nullptr);
    hr->Navigator()->ShowNavigator();
    EXPECT_TRUE(frame->property("SearchPropsSet").toBool());
    EXPECT_TRUE(HResourcesDM->WorkingStateZQ->Active());
    hr->Navigator()->HideNavigator();
}

TEST_P(SnapinTest, OptionsTabShowsAndStoresTheSettings) {
    UseSecurity();
    // The field shows 1024 for the stored 2000, and Update then writes the shown value, so 2000 is
    // replaced by 1024 although the user never touched it.
    host::TDBIniFile(&Conn()).WriteInteger("SC", "MEM_ADDR", 2000);
    auto tab = snapin.Query<host::IOptionsTab>();
    QWidget* widget = tab->CreateFrame();
    ASSERT_EQ(widget, OptionTab.data());
    EXPECT_EQ(OptionTab->SCMEMADDRSE->Value(), 1024);
    EXPECT_TRUE(tab->CheckValues());
    // The console's dialog asks CheckValues before any Update: a relative library path stops it there.
    OptionTab->SCDLLLE->setText("libcard.so");
    EXPECT_THROW(tab->CheckValues(), db::ValidationError);
    OptionTab->SCDLLLE->setText("");
    OptionTab->CalculateWorkingYearsCB->setChecked(true);
    tab->Update();
    EXPECT_EQ(Setting("HResources", "CalculateWorkingYears").toString(), "1");
    EXPECT_EQ(Setting("SC", "MEM_ADDR").toString(), "1024");
    tab->DestroyFrame();
    EXPECT_TRUE(OptionTab.isNull());
    tab->Update();  // without a frame it stores nothing and does not fail
}

TEST_P(SnapinTest, EmployeeServiceOnAnUnknownOrCancelledEmployee) {
    UseSecurity();
    AddEmployee("001");
    hr->OpenEmployee(999999);
    // No form; the user is told, and the list stays as it was (not searched yet).
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].text, "Nema zaposlenog sa ID 999999.");
    EXPECT_FALSE(HResourcesDM->EmployeeZQ->Active());
    Boxes.clear();

    // A marker that is compared but never dereferenced. Like the ID 5 and the two-element array,
    // it would reveal a cancelled call that wrote to its output argument.
    db::TDataSet* dataSet = reinterpret_cast<db::TDataSet*>(0x1);
    host::TEmployeeDesc employee;
    employee.ID = 5;
    host::TEmployeeDescArr employees(2);
    Answer = host::TModalResult::Cancel;
    // Each picker opens modally: the user closes it without choosing.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    // The timer repeats because three pickers open one after another. Each call blocks in the
    // picker's own event loop, where the timer still fires, so it must be started before the first
    // call.
    closer.start(20);
    EXPECT_FALSE(hr->GetEmployee(dataSet));
    EXPECT_FALSE(hr->GetEmployee(employee));
    EXPECT_FALSE(hr->GetEmployee(employees));
    EXPECT_EQ(dataSet, reinterpret_cast<db::TDataSet*>(0x1));
    EXPECT_EQ(employee.ID, 5);
    EXPECT_EQ(employees.size(), 2u);
}

TEST_P(SnapinTest, OpenEmployeeLoadsTheOneEmployee) {
    UseSecurity();
    AddEmployee("001");
    // With two employees stored, a count of one shows that the list was narrowed to the ID.
    const int id = AddEmployee("002", "Marić");
    // The detail form opens modally on the row: close it as soon as it shows.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    closer.start(20);
    hr->OpenEmployee(id);
    ASSERT_EQ(HResourcesDM->EmployeeZQ->RecordCount(), 1);
    EXPECT_EQ(HResourcesDM->EmployeeZQlastname->AsString(), "Marić");
    EXPECT_TRUE(HResourcesDM->EmployeeZQ->SQL().endsWith("WHERE e.employeeid = " + QString::number(id)));
}

// TEST_P bodies run only through an instantiation, so a fixture without this line would test
// nothing.
OVINTRA_INSTANTIATE_ENGINES(SnapinTest);

}  // namespace
