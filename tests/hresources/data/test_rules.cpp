// The validation rules before a post, on both engines: required entries, the
// host's tests and the two uniqueness tests that do not count the row itself.

#include "DataModuleFixture.h"
#include "host/HostTexts.h"
#include "hresources/data/HResourcesDMUnit.h"

using namespace ovintra;
using namespace ovintra::hresources;

namespace {

class RulesTest : public hrtest::DataModuleFixture {
protected:
    void SetUp() override {
        DataModuleFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        dm->EmployeeZQ->SetSQL(
            "SELECT e.*, (e.previousworkingyears + 0) AS WorkingYears FROM employee AS e "
            "LEFT JOIN workingstate AS ws ON e.workingstateid = ws.workingstateid ORDER BY e.code");
    }
    // A new employee that passes every rule.
    void AppendValid() {
        dm->EmployeeZQ->Append();
        dm->EmployeeZQfirstname->SetAsString("Mila");
        dm->EmployeeZQlastname->SetAsString("Jović");
        dm->EmployeeZQpersonalidentificator->SetAsString("0101990710009");
        dm->EmployeeZQcommunitycode->SetAsString("101");
    }
    // The message of the refused post, empty when it went through.
    QString PostMessage() {
        try {
            dm->EmployeeZQ->Post();
        } catch (const db::ValidationError& error) {
            return error.message();
        }
        return {};
    }
    static QString Required(const char* label) {
        return host::FormatMessage(host::HostText(host::CMN_FIELD_REQUIRED_ERR), {QString::fromUtf8(label)});
    }
    static QString Invalid(const char* label) {
        return host::FormatMessage(host::HostText(host::CMN_FIELD_INVALIDE_ERR), {QString::fromUtf8(label)});
    }
};

TEST_P(RulesTest, ListHoldsTheThirteenRules) {
    const auto& rules = dm->Validator()->Validations();
    ASSERT_EQ(rules.size(), 13u);
    EXPECT_EQ(rules[0].Field, dm->EmployeeZQlastname);
    EXPECT_EQ(rules[3].Field, dm->EmployeeZQcode);
    EXPECT_EQ(rules[12].Field, dm->EmployeePreviousWorkingZQworkingenddate);
    for (const auto& rule : rules) {
        EXPECT_TRUE(rule.Required);
        EXPECT_EQ(rule.MsgRequired, host::HostText(host::CMN_FIELD_REQUIRED_ERR));
        EXPECT_EQ(rule.MsgInvalid, host::HostText(host::CMN_FIELD_INVALIDE_ERR));
    }
}

TEST_P(RulesTest, ANewEmployeeNeedsEachRequiredEntry) {
    AddEmployee("001", "Petrović", "0101980710005");
    dm->EmployeeZQ->Open();
    struct Case {
        db::TField* field;
        QVariant value;  // invalid: cleared
        QString message;
    };
    const Case cases[] = {
        {dm->EmployeeZQlastname, {}, Required("Prezime")},
        {dm->EmployeeZQfirstname, QString("   "), Required("Ime")},
        {dm->EmployeeZQpersonalidentificator, {}, Required("JMBG")},
        {dm->EmployeeZQcode, {}, Required("Kod")},
        {dm->EmployeeZQcontracttype, {}, Required("Tip ugovora")},
        {dm->EmployeeZQcoefficient, 0.0, Invalid("Koeficient")},
        {dm->EmployeeZQworkingfromdate, {}, Required("Datum zaposlenja")},
        {dm->EmployeeZQworkingtodate, {}, Required("Datum prestanka rada")},
        {dm->EmployeeZQworkingstateid, {}, Required("Radni status")},
        {dm->EmployeeZQcommunitycode, {}, Required("Šifra opš.")},
        // A value another employee holds names that employee.
        {dm->EmployeeZQcode, QString("001"), "Kod već ima zaposleni Petrović Ana (001)"},
        {dm->EmployeeZQpersonalidentificator, QString("0101980710005"), "JMBG već ima zaposleni Petrović Ana (001)"},
        // Compared as the tables compare text, on both engines: trailing blanks and case do not count.
        {dm->EmployeeZQcode, QString("001  "), "Kod već ima zaposleni Petrović Ana (001)"},
        {dm->EmployeeZQpersonalidentificator, QString("0101980710005 "), "JMBG već ima zaposleni Petrović Ana (001)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field->Name().toStdString() + " = " + c.value.toString().toStdString());
        AppendValid();
        const QString code = dm->EmployeeZQcode->AsString();
        if (c.value.isValid())
            c.field->SetValue(c.value);
        else
            c.field->Clear();
        EXPECT_EQ(PostMessage(), c.message);
        // Refused: the row stays in insert with the user's entries, nothing stored.
        EXPECT_EQ(dm->EmployeeZQ->State(), db::TDataSetState::dsInsert);
        EXPECT_EQ(dm->EmployeeZQfirstname->AsString(), c.field == dm->EmployeeZQfirstname ? "   " : "Mila");
        EXPECT_EQ(Count("SELECT COUNT(*) FROM employee"), 1);
        dm->EmployeeZQ->Cancel();
        EXPECT_EQ(code, "002");
    }
    AppendValid();  // the default contract type and coefficient pass
    EXPECT_EQ(PostMessage(), "");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM employee"), 2);
}

TEST_P(RulesTest, UniquenessDoesNotCountTheRowItself) {
    AddEmployee("001", "Petrović", "0101980710005");
    AddEmployee("002", "Marić", "0202980715008");
    dm->EmployeeZQ->Open();
    dm->EmployeeZQ->First();
    dm->EmployeeZQ->Edit();
    dm->EmployeeZQdescription->SetAsString("unchanged code and number");
    EXPECT_EQ(PostMessage(), "");

    dm->EmployeeZQ->Edit();
    dm->EmployeeZQcode->SetAsString("002");
    EXPECT_EQ(PostMessage(), "Kod već ima zaposleni Marić Ana (002)");
    dm->EmployeeZQcode->SetAsString("003");
    dm->EmployeeZQpersonalidentificator->SetAsString("0202980715008");
    EXPECT_EQ(PostMessage(), "JMBG već ima zaposleni Marić Ana (002)");
    dm->EmployeeZQ->Cancel();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM employee WHERE code = '001' AND description IS NOT NULL"), 1);
}

TEST_P(RulesTest, UniqueTestsRefuseAnEmptyValueWithoutAQuery) {
    dm->EmployeeZQ->Open();
    dm->EmployeeZQ->Append();
    dm->EmployeeZQcode->SetAsString("  ");
    // No connection for the query to run on: the empty value is decided before it.
    dm->EmployeeZQ->SetConnection(nullptr);
    EXPECT_FALSE(TestUniqueCode(*dm->EmployeeZQcode));
    EXPECT_FALSE(TestUniquePersonalIdentificator(*dm->EmployeeZQpersonalidentificator));
}

TEST_P(RulesTest, PreviousEmploymentNeedsOwnerAndBothDates) {
    const int id = AddEmployee("001");
    dm->EmployeeZQ->Open();
    db::TZQuery& periods = *dm->EmployeePreviousWorkingZQ;
    periods.ParamByName("idemployee").SetAsInteger(id);
    periods.Open();
    for (db::TField* field : {static_cast<db::TField*>(dm->EmployeePreviousWorkingZQworkingstartdate),
                              static_cast<db::TField*>(dm->EmployeePreviousWorkingZQworkingenddate)}) {
        SCOPED_TRACE(field->Name().toStdString());
        periods.Append();
        field->Clear();
        EXPECT_THROW(periods.Post(), db::ValidationError);
        periods.Cancel();
    }
    periods.Append();
    periods.Post();  // the new-row values satisfy every rule
    EXPECT_EQ(Count("SELECT COUNT(*) FROM employeepreviousworking"), 1);
}

OVINTRA_INSTANTIATE_ENGINES(RulesTest);

}  // namespace
