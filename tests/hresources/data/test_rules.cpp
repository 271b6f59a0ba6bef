// The validation rules before a post, on both engines: required entries, the
// host's tests and the two uniqueness tests that do not count the row itself.

#include "DataModuleFixture.h"
#include "host/HostTexts.h"
#include "hresources/data/HResourcesDMUnit.h"

#include <vector>

using namespace ovintra;
using namespace ovintra::hresources;

namespace {

// Posts employee and previous-employment rows through the data module and checks which ones its
// validator refuses, and with what words. AppendValid starts a row that satisfies the rules, a
// test then spoils one or more fields, and PostMessage turns the refusal into text that can be
// compared. A refused row stays in insert or edit state, so a test corrects it or calls Cancel
// before starting the next one. Refusals and warnings take different paths: a refusal throws at
// once, while a warning first asks through the message box hook and throws when the answer is No.
class RulesTest : public hrtest::DataModuleFixture {
protected:
    void SetUp() override {
        DataModuleFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The left join keeps employees whose working state matches no row, and the order by code
        // is what lets First land on employee 001 below.
        dm->EmployeeZQ->SetSQL(
            "SELECT e.*, (e.previousworkingyears + 0) AS WorkingYears FROM employee AS e "
            "LEFT JOIN workingstate AS ws ON e.workingstateid = ws.workingstateid ORDER BY e.code");
    }
    // A new employee that passes every rule.
    void AppendValid() {
        // Just four fields are set here. The code, contract type, coefficient, dates and working
        // state must come from the values Append gives a new row, or this row would not pass.
        dm->EmployeeZQ->Append();
        dm->EmployeeZQfirstname->SetAsString("Mila");
        dm->EmployeeZQlastname->SetAsString("Jović");
        dm->EmployeeZQpersonalidentificator->SetAsString("0101990710008");
        dm->EmployeeZQcommunitycode->SetAsString("101");
    }
    // The message of the refused post, empty when it went through.
    QString PostMessage() {
        // Just validation errors become text. A database error passes through and fails the test
        // instead of looking like a refusal.
        try {
            dm->EmployeeZQ->Post();
        } catch (const db::ValidationError& error) {
            return error.message();
        }
        return {};
    }
    static QString Required(const char* label) {
        // Built from the host's own text, so a change of its wording does not break the tests;
        // only the field's label is fixed here.
        return host::FormatMessage(host::HostText(host::CMN_FIELD_REQUIRED_ERR), {QString::fromUtf8(label)});
    }
    static QString Invalid(const char* label) {
        return host::FormatMessage(host::HostText(host::CMN_FIELD_INVALIDE_ERR), {QString::fromUtf8(label)});
    }
};

TEST_P(RulesTest, ListHoldsTheThirteenRulesAndTheIdentityNumberWarning) {
    const auto& rules = dm->Validator()->Validations();
    // Fatal on a mismatch, because the lines below index the list up to 13.
    ASSERT_EQ(rules.size(), 14u);
    EXPECT_EQ(rules[0].Field, dm->EmployeeZQlastname);
    EXPECT_EQ(rules[3].Field, dm->EmployeeZQcode);
    EXPECT_EQ(rules[12].Field, dm->EmployeePreviousWorkingZQworkingenddate);
    for (std::size_t i = 0; i < 13; ++i) {
        EXPECT_TRUE(rules[i].Required);
        EXPECT_FALSE(rules[i].Warning);
        EXPECT_EQ(rules[i].MsgRequired, host::HostText(host::CMN_FIELD_REQUIRED_ERR));
        EXPECT_EQ(rules[i].MsgInvalid, host::HostText(host::CMN_FIELD_INVALIDE_ERR));
    }
    EXPECT_EQ(rules[13].Field, dm->EmployeeZQpersonalidentificator);
    EXPECT_TRUE(rules[13].Warning);
    EXPECT_FALSE(rules[13].Required) << "rule 3 already refuses an empty number";
}

TEST_P(RulesTest, ARefusedPostListsEveryProblemAtOnceInTheOrderOfTheRules) {
    // Holds code 001, so the duplicate entered below has an owner the message can name.
    AddEmployee("001", "Petrović", "0101980710018");
    dm->EmployeeZQ->Open();
    AppendValid();
    // Five different faults in one row: a null, a taken code, a zero, a blank and a number too
    // short. The blank counts as missing, while the zero is reported as invalid.
    dm->EmployeeZQlastname->Clear();
    dm->EmployeeZQcode->SetAsString("001");
    dm->EmployeeZQcoefficient->SetAsFloat(0);
    dm->EmployeeZQcommunitycode->SetAsString(" ");
    dm->EmployeeZQpersonalidentificator->SetAsString("123");
    try {
        dm->EmployeeZQ->Post();
        FAIL() << "posted";
    } catch (const host::ERecordInvalid& refused) {
        EXPECT_EQ(refused.message().toStdString(),
                  "Zapis nije sačuvan:\n"
                  "• Polje 'Prezime' je obavezno.\n"
                  "• Kod već ima zaposleni Petrović Ana (001)\n"
                  "• Vrednost polja 'Koeficient' nije ispravna.\n"
                  "• Polje 'Šifra opš.' je obavezno.\n"
                  "Upozorenja:\n"
                  "• JMBG 123 nema 13 cifara (broj stranog državljanina može biti drugačiji).");
        std::vector<db::TField*> fields;
        // Each problem carries its field, and the list runs in the same order as the message
        // lines, with the warning last.
        for (const auto& p : refused.Problems()) fields.push_back(p.Field);
        EXPECT_EQ(fields,
                  (std::vector<db::TField*>{dm->EmployeeZQlastname, dm->EmployeeZQcode, dm->EmployeeZQcoefficient,
                                            dm->EmployeeZQcommunitycode, dm->EmployeeZQpersonalidentificator}));
        EXPECT_EQ(refused.First().Field, dm->EmployeeZQlastname);
    }
    EXPECT_TRUE(Boxes.empty()) << "nothing is asked while the post is refused anyway";
    // The refusal leaves the row in insert with its entries, so it can be corrected and posted
    // again.
    EXPECT_EQ(dm->EmployeeZQ->State(), db::TDataSetState::dsInsert);
    EXPECT_EQ(dm->EmployeeZQpersonalidentificator->AsString(), "123");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM employee"), 1);
}

// A citizen's number saves without a word; any other is the clerk's choice, asked
// once: a number stored earlier and left as it is asks nothing.
TEST_P(RulesTest, AnIdentityNumberThatIsNoCitizensIsSavedOnlyWhenTheClerkSaysSo) {
    const int stored = AddEmployee("001", "Petrović", "X1234567");
    dm->EmployeeZQ->Open();
    struct Case {
        const char* number;
        host::TModalResult answer;
        const char* asked;  // nullptr: nothing asked
    };
    // The last digit checks the others. For 150597571001 the usual weights 7 6 5 4 3 2 7 6 5 4 3 2
    // give 182; 182 mod 11 is 6 and 11 - 6 = 5, so the number ending in 5 passes, and those ending
    // in 6 and 7 raise the question.
    const Case cases[] = {
        {"1505975710015", host::TModalResult::No, nullptr},
        {"1505975710016", host::TModalResult::No,
         "JMBG 1505975710016: kontrolna (poslednja) cifra ne odgovara ostalim ciframa (broj stranog "
         "državljanina može biti drugačiji)."},
        {"1505975710017", host::TModalResult::Yes,
         "JMBG 1505975710017: kontrolna (poslednja) cifra ne odgovara ostalim ciframa (broj stranog "
         "državljanina može biti drugačiji)."},
        {"P0012345", host::TModalResult::Yes,
         "JMBG P0012345 nema 13 cifara (broj stranog državljanina može biti drugačiji)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        // Both are shared by the whole loop; a box left from the previous case would be counted in
        // this one.
        Boxes.clear();
        Answer = c.answer;
        AppendValid();
        dm->EmployeeZQpersonalidentificator->SetAsString(c.number);
        const int before = Count("SELECT COUNT(*) FROM employee");
        bool saved = true;
        try {
            dm->EmployeeZQ->Post();
        } catch (const host::EWarningsDeclined& declined) {
            saved = false;
            EXPECT_EQ(declined.Problems().front().Field, dm->EmployeeZQpersonalidentificator);
            EXPECT_EQ(dm->EmployeeZQ->State(), db::TDataSetState::dsInsert);
            EXPECT_EQ(dm->EmployeeZQpersonalidentificator->AsString(), c.number);
            // A declined row is still in insert and has to be dropped before the next AppendValid.
            dm->EmployeeZQ->Cancel();
        }
        // The first case is answered No and is saved all the same, because nothing was asked.
        EXPECT_EQ(saved, !c.asked || c.answer == host::TModalResult::Yes);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM employee"), before + (saved ? 1 : 0));
        ASSERT_EQ(Boxes.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(Boxes[0].text.toStdString(), std::string(c.asked) + "\n\nSačuvati ipak?");
            // With No as the default, pressing Enter without reading does not save a doubtful
            // number.
            EXPECT_EQ(Boxes[0].defaultButton, host::TModalResult::No);
        }
    }

    Boxes.clear();
    // This row's number, X1234567, would raise the question if it had just been entered. The edit
    // changes the description alone, so no box may appear.
    ASSERT_TRUE(dm->EmployeeZQ->Locate("employeeid", stored));
    dm->EmployeeZQ->Edit();
    dm->EmployeeZQdescription->SetAsString("a foreign national's number, kept");
    dm->EmployeeZQ->Post();
    EXPECT_TRUE(Boxes.empty());
}

TEST_P(RulesTest, ANewEmployeeNeedsEachRequiredEntry) {
    AddEmployee("001", "Petrović", "0101980710018");
    dm->EmployeeZQ->Open();
    struct Case {
        db::TField* field;
        QVariant value;  // invalid: cleared
        QString message;
    };
    // An empty value means the field is cleared. Blanks are used for the first name to show that
    // they count as missing too, and 0.0 gives the invalid text, not the required one.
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
        {dm->EmployeeZQpersonalidentificator, QString("0101980710018"), "JMBG već ima zaposleni Petrović Ana (001)"},
        // Compared as the tables compare text, on both engines: trailing blanks and case do not count.
        {dm->EmployeeZQcode, QString("001  "), "Kod već ima zaposleni Petrović Ana (001)"},
        {dm->EmployeeZQpersonalidentificator, QString("0101980710018 "), "JMBG već ima zaposleni Petrović Ana (001)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field->Name().toStdString() + " = " + c.value.toString().toStdString());
        AppendValid();
        // Read before the case overwrites it. With 001 stored the proposed code is 002, and it
        // stays 002 in each round because no round stores a row.
        const QString code = dm->EmployeeZQcode->AsString();
        if (c.value.isValid())
            c.field->SetValue(c.value);
        else
            c.field->Clear();
        EXPECT_EQ(PostMessage().toStdString(), c.message.toStdString());
        // Refused: the row stays in insert with the user's entries, nothing stored.
        EXPECT_EQ(dm->EmployeeZQ->State(), db::TDataSetState::dsInsert);
        // The entry survives as typed; even the refused blanks are not trimmed away.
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
    AddEmployee("001", "Petrović", "0101980710018");
    AddEmployee("002", "Marić", "0202980715002");
    dm->EmployeeZQ->Open();
    dm->EmployeeZQ->First();
    dm->EmployeeZQ->Edit();
    dm->EmployeeZQdescription->SetAsString("unchanged code and number");
    // The row's own code and number are in the table at this moment, so a test that counted the
    // row itself would refuse this post.
    EXPECT_EQ(PostMessage(), "");

    dm->EmployeeZQ->Edit();
    dm->EmployeeZQcode->SetAsString("002");
    EXPECT_EQ(PostMessage(), "Kod već ima zaposleni Marić Ana (002)");
    // No new Edit is needed, since the refused post left the row in edit. A free code clears the
    // first refusal and lets the number's test speak.
    dm->EmployeeZQcode->SetAsString("003");
    dm->EmployeeZQpersonalidentificator->SetAsString("0202980715002");
    EXPECT_EQ(PostMessage(), "JMBG već ima zaposleni Marić Ana (002)");
    dm->EmployeeZQ->Cancel();
    // Cancel dropped the second edit alone: the code is 001 again and the description posted
    // before it is still there.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM employee WHERE code = '001' AND description IS NOT NULL"), 1);
}

TEST_P(RulesTest, UniqueTestsRefuseAnEmptyValueWithoutAQuery) {
    dm->EmployeeZQ->Open();
    dm->EmployeeZQ->Append();
    // The code is blank while the identity number stays as Append left it, so both unique tests
    // meet an empty value in their own way.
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
    // The periods belong to one employee, so the parameter must be set before the query opens.
    periods.ParamByName("idemployee").SetAsInteger(id);
    periods.Open();
    // The casts give both fields one type, which the braced list needs.
    for (db::TField* field : {static_cast<db::TField*>(dm->EmployeePreviousWorkingZQworkingstartdate),
                              static_cast<db::TField*>(dm->EmployeePreviousWorkingZQworkingenddate)}) {
        SCOPED_TRACE(field->Name().toStdString());
        // Append fills in the owner and both dates, so clearing one date leaves exactly one fault
        // to refuse.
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
