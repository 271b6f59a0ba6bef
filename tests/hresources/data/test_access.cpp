// The data module under the user's rights, on both engines: the statements leave
// out what the user may not see, and posts, deletes and openings the user has no
// right to are refused with the reason, the row kept.

#include "ModuleTestSupport.h"
#include "host/ProtectedData.h"
#include "host/UserRights.h"
#include "hresources/changes/ChangeHistory.h"
#include "hresources/data/HResourcesDMUnit.h"

using namespace ovintra;
using namespace ovintra::hresources;

namespace {

namespace r = host::rights;

// Holds only the right to see employees, so the tests use it to have edits, protected columns,
// previous earnings and history refused.
TEmployeeAccess Viewer() { return TEmployeeAccess::FromRights({r::kEmployeesView}); }
// The protected view right has to be in the list: FromRights grants Edit only together with it, as
// the table below shows. The result can edit and see protected data but not change it.
TEmployeeAccess ClerkWithoutPay() {
    return TEmployeeAccess::FromRights({r::kEmployeesView, r::kEmployeesEdit, r::kProtectedView});
}

// Each test gets a fresh data module and one employee, whose id the helpers below use. Tests call
// SetAccess first and OpenEmployee after it, because the statement is built from the access in
// force at that moment.
class AccessTest : public hrtest::ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        // A skip or fatal failure in the base only returns from the base, so it is checked here
        // before the connection is used. dm then stays null, which TearDown relies on.
        if (IsSkipped() || HasFatalFailure()) return;
        dm = std::make_unique<THResourcesDM>();
        dm->SetZConnection(&Conn());
        // The module's one data module for the test: what reads history and photos asks it.
        previous = HResourcesDM;
        HResourcesDM = dm.get();
        id = AddEmployee("001", "Petrović", "0101990710001");
        // Written straight through the connection, past the data module and its rights, so the
        // protected columns hold known values that the tests can look for whatever the access.
        Conn().ExecSQL(
            "UPDATE employee SET address = 'Glavna 1', account = '160-1', arrangedsalaryvalue = 1000 "
            "WHERE employeeid = " +
            QString::number(id));
    }
    void TearDown() override {
        // With no dm, SetUp never replaced the global pointer and previous holds nothing worth
        // restoring. Otherwise the pointer goes back before the fixture, and dm with it, is
        // destroyed.
        if (dm) HResourcesDM = previous;
        ModuleTest::TearDown();
    }
    void OpenEmployee() {
        db::TZQuery& employees = *dm->EmployeeZQ;
        employees.Close();
        employees.SetSQL(dm->EmployeeSelectSQL() + "WHERE e.employeeid = " + QString::number(id));
        employees.Open();
        employees.First();
    }
    // Reads the row from the database rather than from the dataset, so values typed but not posted
    // don't show. A missing row and a NULL both come back as an empty string.
    QString Stored(const QString& column) {
        auto cursor =
            Conn().OpenCursor("SELECT " + column + " FROM employee WHERE employeeid = " + QString::number(id));
        return cursor->Next() && !cursor->IsNull(0) ? QString::fromUtf8(cursor->Text(0)) : QString();
    }
    std::unique_ptr<THResourcesDM> dm;
    THResourcesDM* previous = nullptr;
    int id = 0;
};

TEST(EmployeeAccessTest, RightsDependOnWhatTheyNeed) {
    struct Case {
        QStringList rights;
        // The cases below are filled in by position, so the order of these flags must match the
        // order of the values in each row.
        bool view, edit, protectedView, protectedEdit, identity, addOrDelete;
    } cases[] = {
        {{}, false, false, false, false, false, false},
        {{r::kEmployeesView}, true, false, false, false, false, false},
        // A whole record is validated with its identity number: editing needs it in view.
        {{r::kEmployeesView, r::kEmployeesEdit}, true, false, false, false, false, false},
        {{r::kEmployeesView, r::kEmployeesEdit, r::kProtectedView}, true, true, true, false, false, false},
        {{r::kEmployeesView, r::kEmployeesEdit, r::kProtectedView, r::kProtectedEdit, r::kIdentityEdit},
         true,
         true,
         true,
         true,
         true,
         true},
        // Nothing about employees without seeing them.
        {{r::kEmployeesEdit, r::kProtectedView, r::kProtectedEdit}, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        const TEmployeeAccess access = TEmployeeAccess::FromRights(c.rights);
        SCOPED_TRACE(c.rights.join(",").toStdString());
        EXPECT_EQ(access.View, c.view);
        EXPECT_EQ(access.Edit, c.edit);
        EXPECT_EQ(access.ProtectedView, c.protectedView);
        EXPECT_EQ(access.ProtectedEdit, c.protectedEdit);
        EXPECT_EQ(access.IdentityEdit, c.identity);
        EXPECT_EQ(access.AddOrDelete(), c.addOrDelete);
    }
    // Refusals name the right missing first.
    EXPECT_EQ(AccessRefusal(TEmployeeAccess::Nothing(), r::kProtectedView), host::NoRightText(r::kEmployeesView));
    // The viewer lacks both the edit and the protected edit right; asked about the latter, the
    // refusal names the former, which it depends on.
    EXPECT_EQ(AccessRefusal(Viewer(), r::kProtectedEdit), host::NoRightText(r::kEmployeesEdit));
    EXPECT_TRUE(AccessRefusal(TEmployeeAccess::Everything(), r::kAdmin).isEmpty());
}

TEST_P(AccessTest, WithoutTheRightTheStatementLeavesTheProtectedColumnsOut) {
    dm->SetAccess(Viewer());
    const QString select = dm->EmployeeSelectSQL();
    EXPECT_FALSE(select.contains("e.*"));
    for (const QString& column : host::ProtectedEmployeeColumns()) {
        // The alias keeps the column in the result, so its field still exists and simply reads as
        // null.
        EXPECT_TRUE(select.contains("NULL AS " + column)) << column.toStdString();
        // The comma ends the name, so a longer column that merely begins the same way doesn't
        // match.
        EXPECT_FALSE(select.contains("e." + column + ",")) << column.toStdString();
    }
    // The design query follows the access.
    EXPECT_TRUE(dm->EmployeeZQ->SQL().contains("NULL AS personalidentificator"));
    OpenEmployee();
    ASSERT_EQ(dm->EmployeeZQ->RecordCount(), 1);
    EXPECT_EQ(dm->EmployeeZQlastname->AsString(), "Petrović");
    EXPECT_TRUE(dm->EmployeeZQpersonalidentificator->IsNull());
    EXPECT_TRUE(dm->EmployeeZQaddress->IsNull());
    EXPECT_TRUE(dm->EmployeeZQaccount->IsNull());
    EXPECT_TRUE(dm->EmployeeZQarrangedsalaryvalue->IsNull());

    // Given the right again the same statement reads them.
    dm->SetAccess(TEmployeeAccess::Everything());
    // Opening again is needed: it puts in a newly built statement, now with the real columns in
    // place of the NULLs.
    OpenEmployee();
    EXPECT_EQ(dm->EmployeeZQpersonalidentificator->AsString(), "0101990710001");
    EXPECT_EQ(dm->EmployeeZQaccount->AsString(), "160-1");
}

TEST_P(AccessTest, AnEditOrDeleteWithoutTheRightIsRefusedAndTheRowKept) {
    dm->SetAccess(Viewer());
    OpenEmployee();
    db::TZQuery& employees = *dm->EmployeeZQ;
    try {
        employees.Edit();
        FAIL() << "edited without the right";
    } catch (const host::TRightError& e) {
        EXPECT_EQ(QString(e.what()), host::NoRightText(r::kEmployeesEdit));
    }
    // The refused Edit must not leave the dataset half in edit; Delete is then tried from the same
    // browsed row.
    EXPECT_EQ(employees.State(), db::TDataSetState::dsBrowse);
    EXPECT_THROW(employees.Delete(), host::TRightError);
    EXPECT_EQ(Stored("lastname"), "Petrović");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM employee"), 1);
    EXPECT_THROW(employees.Append(), host::TRightError) << "a new row needs the right to write its identity number";
}

TEST_P(AccessTest, AClerkWithoutThePayRightChangesAllButTheProtectedData) {
    dm->SetAccess(ClerkWithoutPay());
    OpenEmployee();
    db::TZQuery& employees = *dm->EmployeeZQ;
    EXPECT_EQ(dm->EmployeeZQarrangedsalaryvalue->AsFloat(), 1000.0);  // seen
    employees.Edit();
    dm->EmployeeZQlastname->SetAsString("Jovanović");
    // Setting a protected field is accepted here; the refusal comes only at Post, which compares
    // the whole record.
    dm->EmployeeZQarrangedsalaryvalue->SetAsFloat(2000);
    dm->EmployeeZQaccount->SetAsString("160-2");
    try {
        employees.Post();
        FAIL() << "posted protected data without the right";
    } catch (const host::TRightError& e) {
        const QString message = e.what();
        // Only the start is compared, since the labels of the changed protected fields follow the
        // reason. The last name was changed too, but isn't protected and so isn't listed.
        EXPECT_TRUE(message.startsWith(host::NoRightText(r::kProtectedEdit))) << message.toStdString();
        EXPECT_TRUE(message.contains(dm->EmployeeZQaccount->DisplayLabel()));
        EXPECT_TRUE(message.contains(dm->EmployeeZQarrangedsalaryvalue->DisplayLabel()));
        EXPECT_FALSE(message.contains(dm->EmployeeZQlastname->DisplayLabel()));
    }
    // The refused post keeps the record in edit with what was typed, so the fields below are
    // corrected and posted without another Edit.
    EXPECT_EQ(employees.State(), db::TDataSetState::dsEdit);
    EXPECT_EQ(Stored("arrangedsalaryvalue").toDouble(), 1000.0);
    // Set back to what was read, the same field is no change.
    dm->EmployeeZQarrangedsalaryvalue->SetAsFloat(1000);
    dm->EmployeeZQaccount->SetAsString("160-1");
    employees.Post();
    EXPECT_EQ(Stored("lastname"), "Jovanović");

    // The previous earnings are protected data: seen, not changed.
    db::TZQuery& earnings = *dm->EmployeePreviousAverageValueZQ;
    earnings.ParamByName("idemployee").SetAsInteger(id);
    earnings.Open();
    EXPECT_THROW(earnings.Append(), host::TRightError);
    // Closed before the access changes, so that the next Open is a new opening, judged by the
    // viewer's rights.
    earnings.Close();
    dm->SetAccess(Viewer());
    EXPECT_THROW(earnings.Open(), host::TRightError);
    EXPECT_FALSE(earnings.Active());
}

TEST_P(AccessTest, TheHistoryShowsNoMoreThanTheRecord) {
    Conn().ExecSQL(
        "INSERT INTO changelog (changedat, tablename, rowkey, employeeid, kind, changes) VALUES "
        "('2024-03-15 10:00:00', 'employee', :id, :id, 'U', "
        "'[{\"c\":\"lastname\",\"o\":\"A\",\"n\":\"B\"},{\"c\":\"personalidentificator\",\"o\":\"1\",\"n\":\"2\"}]'), "
        "('2024-03-15 10:01:00', 'employeepreviousaveragevalue', 1, :id, 'I', "
        "'[{\"c\":\"workingvalue\",\"n\":\"9\"}]')",
        {{"id", id}});
    THistoryQuery query;
    query.employeeId = id;
    // Reads the history anew at each call, so the same query can be compared under different
    // rights.
    auto columns = [&] {
        QStringList seen;
        for (const THistoryEntry& entry : ReadVisibleHistory(Conn(), query))
            for (const TColumnChange& change : entry.changes) seen << entry.table + "." + change.column;
        return seen;
    };
    // Two columns from the employee update and one from the earnings insert, before this test
    // narrows the access.
    EXPECT_EQ(columns().size(), 3);
    dm->SetAccess(TEmployeeAccess::FromRights({r::kEmployeesView, r::kHistoryView}));
    // Without the protected view right, the identity number is dropped from inside its entry while
    // the last name beside it stays, and the earnings change goes too: three become one.
    EXPECT_EQ(columns(), QStringList{"employee.lastname"});
    dm->SetAccess(Viewer());
    // Lacking the history right is an error, not an empty list.
    EXPECT_THROW(ReadVisibleHistory(Conn(), query), host::TRightError);
}

TEST_P(AccessTest, WithoutAnyRightNothingIsRead) {
    dm->SetAccess(TEmployeeAccess::Nothing());
    try {
        OpenEmployee();
        FAIL() << "opened without the right";
    } catch (const host::TRightError& e) {
        EXPECT_EQ(QString(e.what()), host::NoRightText(r::kEmployeesView));
    }
    EXPECT_FALSE(dm->EmployeeZQ->Active());
    EXPECT_THROW(dm->EmployeePreviousWorkingZQ->Open(), host::TRightError);
}

}  // namespace

// Gives the TEST_P cases their engines to run on; EmployeeAccessTest is a plain TEST, needs no
// database and runs once.
OVINTRA_INSTANTIATE_ENGINES(AccessTest);
