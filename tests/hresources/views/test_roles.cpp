// The three shipped roles through the real list and detail form, on both
// engines: each role's console shows and allows exactly its rights, the rest
// disabled saying why, the protected data neither shown nor read.

#include "DetailFormFixture.h"
#include "ViewsFixture.h"
#include "host/ProtectedData.h"
#include "host/RightsLook.h"
#include "hostdb/HostRoles.h"
#include "hresources/data/HResourcesDMUnit.h"
#include "hresources/detail/DetailFormRights.h"
#include "hresources/detail/HResourcesDetailUnit.h"
#include "hresources/module/HResourcesSnapin.h"
#include "hresources/views/HResourcesNavigatorUnit.h"
#include "hresources/views/HResourcesViewerUnit.h"
#include "platform/widgets/TDBComboBox.h"
#include "platform/widgets/TDBEdit.h"
#include "platform/widgets/TDBGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>

using namespace ovintra;
using namespace ovintra::hresources;

namespace {

QStringList RightsOf(const char* role) {
    for (const hostdb::ShippedRole& shipped : hostdb::ShippedRoles())
        if (QLatin1String(shipped.name) == QLatin1String(role)) {
            QStringList rights;
            for (const char* right : shipped.rights) rights << QLatin1String(right);
            return rights;
        }
    return {};
}

class RolesTest : public viewtest::ViewsTest {
protected:
    void TearDown() override {
        // The access set by the last login stays on the shared data module, so it is reset before
        // the base class tears down. The check covers a test whose SetUp made no data module.
        if (HResourcesDM) HResourcesDM->SetAccess(TEmployeeAccess::Everything());
        ViewsTest::TearDown();
    }
    // Logs the console's user in with the role, as the viewer's load step does.
    void LogIn(const char* role) {
        // Rights and role have to be in place before Load, which applies them.
        console->Security->Rights = RightsOf(role);
        console->Security->Role = QLatin1String(role);
        host::MakeIntf<THResourcesViewer>(console.get())->Load(nullptr);
    }
    QString Stored(const QString& column, int id) {
        auto cursor =
            Conn().OpenCursor("SELECT " + column + " FROM employee WHERE employeeid = " + QString::number(id));
        // A missing row and a null column both come back as a null string, so a caller cannot tell
        // them apart.
        return cursor->Next() && !cursor->IsNull(0) ? QString::fromUtf8(cursor->Text(0)) : QString();
    }
};

// Enabled, or disabled with a tool tip that says why.
::testing::AssertionResult Allows(const QObject* command, bool expected) {
    // The command has to be an action or a widget. QAction is not a QWidget, so both kinds are
    // tried.
    const bool enabled = qobject_cast<const QAction*>(command) ? qobject_cast<const QAction*>(command)->isEnabled()
                                                               : qobject_cast<const QWidget*>(command)->isEnabled();
    if (enabled != expected)
        return ::testing::AssertionFailure() << command->objectName().toStdString() << " enabled: " << enabled;
    if (!enabled && host::RefusalOf(command).isEmpty())
        return ::testing::AssertionFailure() << command->objectName().toStdString() << " disabled without a reason";
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST_P(RolesTest, EachShippedRoleShowsAndAllowsExactlyItsRights) {
    // Fills three protected columns; the fixture adds the identity number P001. These are the
    // values that must be missing for the viewer role.
    const int id = Employee("Anić", "Ana", "001",
                            {{"address", "Glavna 1"}, {"account", "160-1"}, {"arrangedsalaryvalue", 1000.0}});
    // The flags are what the role should be allowed. The administrator and the clerk differ only
    // in `admin`, and the viewer role has none of them.
    struct Case {
        const char* role;
        bool edit, protectedView, protectedEdit, identity, history, admin;
    } cases[] = {
        {hostdb::kAdministratorRole, true, true, true, true, true, true},
        {hostdb::kClerkRole, true, true, true, true, true, false},
        {hostdb::kViewerRole, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.role);
        LogIn(c.role);
        THResourcesViewerForm list;
        list.resize(1000, 300);
        list.show();
        THResourcesNavigatorForm navigator;
        navigator.FindButton->click();
        ASSERT_EQ(HResourcesDM->EmployeeZQ->RecordCount(), 1);

        // The list's commands and columns.
        EXPECT_TRUE(Allows(list.EmployeeAdd, c.edit && c.protectedEdit));
        EXPECT_TRUE(Allows(list.EmployeeDelete, c.edit && c.protectedEdit));
        // Allowed to every role, because it opens the detail form, which does its own locking of
        // entries and buttons.
        EXPECT_TRUE(Allows(list.EmployeeEdit, true));
        EXPECT_TRUE(Allows(list.TransportZones, c.edit));
        EXPECT_TRUE(Allows(list.ServiceReport, true));
        // For the clerk this is the only one of the list's commands here that must be off, with a
        // reason.
        EXPECT_TRUE(Allows(list.EmployeeOptions, c.admin));
        EXPECT_TRUE(Allows(list.ExportCSV, true));
        EXPECT_TRUE(Allows(list.ExportXLSX, true));
        EXPECT_TRUE(Allows(list.ImportCSV, c.edit && c.protectedEdit));
        EXPECT_TRUE(Allows(list.PrintList, true));
        EXPECT_TRUE(Allows(list.findChild<QAction*>("EmployeeHistory"), c.history));
        // Needs the history right as well, since putting an employee back reads what the history
        // kept.
        EXPECT_TRUE(Allows(list.ActionList->Find("DeletedEmployees"), c.edit && c.protectedEdit && c.history));
        for (const QString& column : {QStringLiteral("personalidentificator"), QStringLiteral("address")})
            EXPECT_EQ(list.DBG->ColumnIndexOf(column) >= 0, c.protectedView) << column.toStdString();
        // The last name is not protected, so it shows that columns are missing by rule and not
        // because the grid is empty.
        EXPECT_EQ(list.DBG->ColumnIndexOf("lastname") >= 0, true);
        // Not read at all, not merely hidden.
        EXPECT_EQ(HResourcesDM->EmployeeZQpersonalidentificator->AsString(), c.protectedView ? "P001" : "");
        EXPECT_EQ(HResourcesDM->EmployeeZQaccount->AsString(), c.protectedView ? "160-1" : "");
        // The picker turns the commands off and on again: a refused one stays off.
        list.EnableCommands(false);
        list.EnableCommands(true);
        EXPECT_TRUE(Allows(list.EmployeeDelete, c.edit && c.protectedEdit));
        EXPECT_TRUE(Allows(list.ImportCSV, c.edit && c.protectedEdit));
        EXPECT_TRUE(Allows(list.EmployeeOptions, c.admin));
        // A disabled command does nothing, whatever runs it.
        if (!c.edit) {
            EXPECT_FALSE(list.ActionList->Execute(list.EmployeeDelete));
            // The employee is still there, so the refused command did not delete it.
            EXPECT_EQ(Count("SELECT COUNT(*) FROM employee"), 1);
        }

        // The detail form on the row.
        auto* form = new THResourcesDetailForm();
        form->show();
        QApplication::processEvents();
        EXPECT_EQ(form->PIDDBE->text(), c.protectedView ? "P001" : "");
        // The mask text tells a user without the right that the entry is withheld, not that no
        // value is stored.
        EXPECT_EQ(form->PIDDBE->placeholderText(), c.protectedView ? "" : QString::fromUtf8(kMaskedText));
        EXPECT_EQ(form->DBEdit10->text().isEmpty(), !c.protectedView) << "the agreed pay";
        // Read-only for every role at first: the entry's group is locked until its change date
        // button is pressed.
        EXPECT_EQ(form->PIDDBE->ReadOnly(), true);
        EXPECT_TRUE(Allows(form->NameDetailChangeDateButton, c.edit));
        EXPECT_TRUE(Allows(form->ContactDetailChangeDateButton, c.protectedEdit));
        EXPECT_TRUE(Allows(form->BankDetailChangeDateButton, c.protectedEdit));
        // Locked with its group until stamped; refused for good without the right.
        EXPECT_EQ(host::RefusalOf(form->BirthDateButton).isEmpty(), c.protectedEdit);
        EXPECT_TRUE(Allows(form->WorkingStateCB, c.edit));
        EXPECT_TRUE(Allows(form->PreviousAverageValuesButton, c.protectedEdit));
        EXPECT_TRUE(Allows(form->PreviousWorkingYearsButton, c.edit));
        EXPECT_TRUE(Allows(form->WorkingYearsButton, true));
        EXPECT_TRUE(Allows(form->LoadButton, c.protectedEdit));
        EXPECT_TRUE(Allows(form->ClearButton, c.protectedEdit));
        EXPECT_TRUE(Allows(form->PasswordButton, c.identity));
        EXPECT_TRUE(Allows(form->IDCardBtn, c.identity));
        EXPECT_TRUE(Allows(form->RemoveIDCardBtn, c.identity));
        const int historyTab = form->PageControl->indexOf(form->findChild<QWidget*>("HistoryTS"));
        // indexOf gives -1 if the page is missing, and the check of the tab below would then say
        // nothing about the history.
        ASSERT_GE(historyTab, 0);
        EXPECT_EQ(form->PageControl->isTabEnabled(historyTab), c.history);
        // Entries outside the locking groups are open exactly to who may change them.
        EXPECT_EQ(form->ContractTypeDBCB->ReadOnly(), !c.edit);
        EXPECT_EQ(form->DBEdit10->ReadOnly(), !c.protectedEdit);

        if (c.edit) {
            // The clerk changes the protected contact data and it is stored.
            form->ContactDetailChangeDateButton->click();
            EXPECT_FALSE(form->AddressDBE->ReadOnly());
            form->AddressDBE->setFocus();
            // Selecting the old text makes the typing replace "Glavna 1" instead of adding to it.
            form->AddressDBE->selectAll();
            hrtest::Type(form->AddressDBE, "Nova 2");
            form->ActionList->Execute(form->CustomApply);
            EXPECT_EQ(Stored("address", id), "Nova 2");
            // Puts the first address back, so the next role starts from the same row.
            Conn().ExecSQL("UPDATE employee SET address = 'Glavna 1' WHERE employeeid = " + QString::number(id));
        } else {
            // Typing into a locked entry changes nothing.
            hrtest::Type(form->LastnameDBE, "X");
            EXPECT_EQ(HResourcesDM->EmployeeZQ->State(), db::TDataSetState::dsBrowse);
        }
        // Drops any pending edit before the form goes and the dataset closes, so nothing of this
        // pass is carried into the next login.
        if (HResourcesDM->EmployeeZQ->State() != db::TDataSetState::dsBrowse) HResourcesDM->EmployeeZQ->Cancel();
        delete form;
        HResourcesDM->EmployeeZQ->Close();
    }
    // The "X" typed under the viewer role never reached the table.
    EXPECT_EQ(Stored("lastname", id), "Anić");
}

OVINTRA_INSTANTIATE_ENGINES(RolesTest);
