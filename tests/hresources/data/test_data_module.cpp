// The data module on both engines: its datasets and fields, starting values,
// coded values shown as words, postal code and place, the lookups, the
// previous-earnings handlers and the settings it reads.

#include "DataModuleFixture.h"
#include "host/HostTexts.h"
#include "host/TDBIniFile.h"
#include "hresources/data/HResourcesDMUnit.h"
#include "hresources/module/HResourcesRegistration.h"

#include <cmath>
#include <iterator>
#include <string_view>

using namespace ovintra;
using namespace ovintra::hresources;

namespace {

// Runs the data module on real database connections, one engine at a time, and checks it through
// its own fields. A test typically stores an employee with the fixture's AddEmployee, opens that
// row with OpenEmployee, and sets fields so that the module's handlers fill or refuse others. It
// then compares field values, or counts stored rows with SQL that goes round the datasets. Rows of
// the dependent datasets take their owner from the employee that is current in EmployeeZQ, so
// OpenEmployee has to come before OpenDependent and Append.
class DataModuleTest : public hrtest::DataModuleFixture {
protected:
    // EmployeeZQ on one employee.
    void OpenEmployee(int id) {
        // The statement differs from the design query in its condition. It still has to compute
        // WorkingYears under that name, because the dataset has a field for it and no table column
        // supplies it.
        dm->EmployeeZQ->SetSQL(
            "SELECT e.*, (e.previousworkingyears + 0) AS WorkingYears FROM employee AS e "
            "LEFT JOIN workingstate AS ws ON e.workingstateid = ws.workingstateid "
            "WHERE e.employeeid = " +
            QString::number(id));
        dm->EmployeeZQ->Open();
    }
    void OpenDependent(db::TZQuery* query, int id) {
        // The parameter is set between Close and Open, so the rows fetched belong to the given
        // employee even if the query was open for another one.
        query->Close();
        query->ParamByName("idemployee").SetAsInteger(id);
        query->Open();
    }
};

// The design query is made by the compiler, not by a unit's start-up that may run after the data module's.
static_assert(std::size(EmployeeDesignSQL) == 3);
// Index 2 is the last of the three pieces, the condition that lets the design query open without
// finding a row.
static_assert(std::string_view(EmployeeDesignSQL[2]) == "WHERE e.employeeid = -1");

TEST_P(DataModuleTest, DesignTimeQueriesOpenEmptyWithEveryNamedField) {
    db::TZQuery& employees = *dm->EmployeeZQ;
    EXPECT_EQ(employees.SQL(), QString("SELECT e.*, (e.previousworkingyears + 0) AS WorkingYears\n"
                                       "FROM employee AS e LEFT JOIN workingstate AS ws ON "
                                       "e.workingstateid = ws.workingstateid\nWHERE e.employeeid = -1"));
    // Opening with no matching row still delivers the columns, so the field list can be checked
    // without storing an employee.
    employees.Open();
    EXPECT_TRUE(employees.IsEmpty());
    EXPECT_EQ(employees.FieldCount(), 68);  // the 67 columns and WorkingYears
    // Field names are the dataset's name followed by the column's name, for example EmployeeZQ and
    // city give EmployeeZQcity. The module's members follow the same pattern.
    for (db::TField* field : employees.Fields()) EXPECT_EQ(field->Name(), "EmployeeZQ" + field->FieldName());

    // Expected properties of one field. The size is a text width, such as 20 characters for the
    // first name, and is 0 where no width is expected.
    struct FieldCase {
        db::TField* field;
        const char* label;
        int size;
        bool required;
        const char* format;
    };
    const FieldCase fields[] = {
        {dm->EmployeeZQfirstname, "Ime", 20, true, ""},
        {dm->EmployeeZQlastname, "Prezime", 30, true, ""},
        {dm->EmployeeZQbirthdate, "Datum rođenja", 0, false, ""},
        {dm->EmployeeZQcoefficient, "Koeficient", 0, true, "0.##"},
        {dm->EmployeeZQarrangedsalaryvalue, "Bruto vrednost", 0, true, "0.00"},
        {dm->EmployeeZQcommunitycode, "Šifra opš.", 10, false, ""},
        {dm->EmployeeZQWorkingYears, "Godine staža", 0, true, ""},
        {dm->EmployeeZQemployeeid, "employeeid", 0, false, ""},
        {dm->EmployeePreviousWorkingZQcontribution4, "Uveć. radni staž", 0, true, ""},
        {dm->EmployeePreviousAverageValueZQworkinghourprice, "Cena radnog sata", 0, true, "0.00"},
        {dm->EmployeeTransportZoneZQprice, "Cena", 0, true, "0.00"},
        {dm->EmployeeCardZQcardcode, "Kod", 0, true, ""},
    };
    for (const FieldCase& c : fields) {
        SCOPED_TRACE(c.field->Name().toStdString());
        EXPECT_EQ(c.field->DisplayLabel(), QString::fromUtf8(c.label));
        EXPECT_EQ(c.field->Size(), c.size);
        EXPECT_EQ(c.field->Required(), c.required);
        EXPECT_EQ(c.field->DisplayFormat(), QString(c.format));
    }
    EXPECT_TRUE(dm->EmployeeZQWorkingYears->Calculated());
    EXPECT_EQ(dm->EmployeeDS->DataSet(), dm->EmployeeZQ);
    EXPECT_EQ(dm->EmployeePreviousAverageValueDS->DataSet(), dm->EmployeePreviousAverageValueZQ);
    // The search text has two spaces after the equals sign and must match the statement character
    // for character, so merely reformatting the module's SQL makes this check fail.
    EXPECT_NE(dm->EmployeePreviousWorkingZQ->SQL().indexOf("employeeid =  :idemployee"), -1);
}

TEST_P(DataModuleTest, EmployeeWithoutDependentRowsGivesEmptyDatasets) {
    const int id = AddEmployee("001");
    // The parameter is bound to an employee who exists, so the empty result comes from the missing
    // dependent rows and not from an unknown id.
    for (db::TZQuery* query : {dm->EmployeeCardZQ, dm->EmployeePreviousWorkingZQ, dm->EmployeePreviousAverageValueZQ}) {
        SCOPED_TRACE(query->Name().toStdString());
        OpenDependent(query, id);
        EXPECT_TRUE(query->IsEmpty());
    }
}

// The kept pick lists follow what this clerk stores.
TEST_P(DataModuleTest, OwnPostRefreshesThePickLists) {
    // Each call starts from a fresh list and asks the module again, so a difference between two
    // calls comes from the module and not from leftovers here.
    auto cities = [&] {
        QStringList list;
        dm->GetFieldValues("city", "employee", list, true, "", "");
        return list;
    };
    // Asking once before the edit matters: the module has then already delivered the list, and the
    // later calls can only show the new city if Post made it read the values again.
    const QStringList before = cities();
    // The new city must not be known beforehand, or finding it after Post would prove nothing.
    ASSERT_FALSE(before.contains("Zaječar"));
    OpenEmployee(AddEmployee("001", "Perić", "0101990710011"));
    db::TZQuery& employees = *dm->EmployeeZQ;
    ASSERT_FALSE(employees.IsEmpty());
    const QString oldCity = dm->EmployeeZQcity->AsString();
    employees.Edit();
    dm->EmployeeZQcity->SetAsString("Zaječar");
    employees.Post();
    EXPECT_TRUE(cities().contains("Zaječar"));
    // Putting the old city back must also take the new one off the list. The list compared with
    // was read before this employee was added, so the employee's original city must not add an
    // entry either.
    employees.Edit();
    dm->EmployeeZQcity->SetAsString(oldCity);
    employees.Post();
    EXPECT_EQ(cities(), before);
}

TEST_P(DataModuleTest, NewEmployeeHasItsStartingValuesAndPostsWithoutWorkingYears) {
    // The stored code 007 is what the expected 008 is counted from. The dataset itself opens with
    // the design query and holds no rows, so the next code has to come from the table and not from
    // the rows already loaded.
    AddEmployee("007");
    db::TZQuery& employees = *dm->EmployeeZQ;
    employees.Open();
    employees.Append();
    EXPECT_TRUE(dm->EmployeeZQactive->AsBoolean());
    EXPECT_EQ(dm->EmployeeZQcode->AsString(), "008");
    EXPECT_EQ(dm->EmployeeZQcoefficient->AsFloat(), 1.0);
    EXPECT_EQ(dm->EmployeeZQnetcoefficient->AsFloat(), 1.0);
    EXPECT_EQ(dm->EmployeeZQmaritalstatus->AsString(), "s");
    EXPECT_EQ(dm->EmployeeZQmaritalstatus->DisplayText(), "Sam");
    EXPECT_FALSE(dm->EmployeeZQminsalary->AsBoolean());
    EXPECT_FALSE(dm->EmployeeZQemployer->AsBoolean());
    EXPECT_EQ(dm->EmployeeZQworkingfromdate->AsDate(), hrtest::kToday);
    EXPECT_EQ(dm->EmployeeZQworkingtodate->AsDate(), hrtest::kToday);
    EXPECT_EQ(dm->EmployeeZQstartworkingdate->AsDate(), hrtest::kToday);
    EXPECT_EQ(dm->EmployeeZQworkingstateid->AsInteger(), 1);
    EXPECT_EQ(dm->EmployeeZQcontracttype->AsString(), "Neodređeno");
    // These three fields get no starting value and stay null until somebody fills them, unlike the
    // flags above, which start as true or false.
    EXPECT_TRUE(dm->EmployeeZQsex->IsNull());
    EXPECT_TRUE(dm->EmployeeZQarrangedsalaryvalue->IsNull());
    EXPECT_TRUE(dm->EmployeeZQWorkingYears->IsNull());

    // These entries are enough for Post to accept the row together with the starting values;
    // arrangedsalaryvalue and sex are not touched here.
    dm->EmployeeZQfirstname->SetAsString("Mila");
    dm->EmployeeZQlastname->SetAsString("Jović");
    dm->EmployeeZQpersonalidentificator->SetAsString("0101990710001");
    dm->EmployeeZQcommunitycode->SetAsString("101");
    employees.Post();
    // The key is read from the field after Post without reopening the dataset, so the module must
    // have taken over the number the database gave the row.
    EXPECT_GE(dm->EmployeeZQemployeeid->AsInteger(), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM employee WHERE code = '008' AND contracttype = 'Neodređeno'"), 1);

    // WorkingYears belongs to no table: a row changed only there writes nothing.
    employees.Edit();
    dm->EmployeeZQWorkingYears->SetAsLargeInt(12);
    employees.Post();
    EXPECT_EQ(employees.RowsAffected(), 0);
    EXPECT_EQ(dm->EmployeeZQWorkingYears->AsLargeInt(), 12);
}

TEST_P(DataModuleTest, CodedColumnsShowWordsAndStoreCodes) {
    AddEmployee("001");
    dm->EmployeeZQ->SetSQL("SELECT e.*, (e.previousworkingyears + 0) AS WorkingYears FROM employee AS e");
    dm->EmployeeZQ->Open();
    dm->EmployeeZQ->Edit();
    // One field with a stored code and the word that belongs to it. The first table goes from code
    // to word, the second from word to code, where the stored member is the expected result.
    struct Case {
        db::TField* field;
        const char* stored;  // nullptr: empty
        const char* shown;
    };
    // An empty marital status is shown with the same word as the code m. Both DisplayText and Text
    // must give the word, so an edit control shows it as well as a grid.
    const Case shown[] = {
        {dm->EmployeeZQsex, "m", "Muški"},
        {dm->EmployeeZQsex, "f", "Ženski"},
        {dm->EmployeeZQsex, nullptr, ""},
        {dm->EmployeeZQmaritalstatus, "s", "Sam"},
        {dm->EmployeeZQmaritalstatus, "m", "U braku"},
        {dm->EmployeeZQmaritalstatus, nullptr, "U braku"},
    };
    for (const Case& c : shown) {
        SCOPED_TRACE(c.field->Name().toStdString() + " " + (c.stored ? c.stored : "empty"));
        if (c.stored)
            c.field->SetAsString(c.stored);
        else
            c.field->Clear();
        EXPECT_EQ(c.field->DisplayText(), QString::fromUtf8(c.shown));
        EXPECT_EQ(c.field->Text(), QString::fromUtf8(c.shown));
    }
    // Words are compared with their exact capitals, and an unmatched word falls to the other code
    // instead of being refused. "Sam" gives s but "sam" gives m; "Muški" gives m but "muški" and
    // "x" give f.
    const Case entered[] = {
        {dm->EmployeeZQmaritalstatus, "s", "Sam"},
        {dm->EmployeeZQmaritalstatus, "m", "sam"},
        {dm->EmployeeZQmaritalstatus, "m", "U braku"},
        {dm->EmployeeZQmaritalstatus, "m", ""},
        {dm->EmployeeZQsex, "m", "Muški"},
        {dm->EmployeeZQsex, "f", "muški"},
        {dm->EmployeeZQsex, "f", "Ženski"},
        {dm->EmployeeZQsex, "f", "x"},
        {dm->EmployeeZQsex, "", ""},
    };
    for (const Case& c : entered) {
        SCOPED_TRACE(c.field->Name().toStdString() + " <- " + c.shown);
        c.field->SetText(QString::fromUtf8(c.shown));
        EXPECT_EQ(c.field->AsString(), QString(c.stored));
    }
    // The row was changed only to try the conversions, so the edit is dropped and nothing is
    // posted.
    dm->EmployeeZQ->Cancel();
}

TEST_P(DataModuleTest, PreviousEmploymentRowOwnerDatesAndYesNoWords) {
    const int id = AddEmployee("001");
    // The employee must be the current row before Append below, because the new row takes its
    // employeeid from there.
    OpenEmployee(id);
    OpenDependent(dm->EmployeePreviousWorkingZQ, id);
    dm->EmployeePreviousWorkingZQ->Append();
    EXPECT_EQ(dm->EmployeePreviousWorkingZQemployeeid->AsInteger(), id);
    EXPECT_EQ(dm->EmployeePreviousWorkingZQworkingstartdate->AsDate(), hrtest::kToday);
    EXPECT_EQ(dm->EmployeePreviousWorkingZQworkingenddate->AsDate(), hrtest::kToday);
    EXPECT_TRUE(dm->EmployeePreviousWorkingZQemployer->IsNull());

    const QString yes = host::HostText(host::YES_CAP), no = host::HostText(host::NO_CAP);
    // The casts give both elements the same pointer type, which a braced list in a range loop
    // needs.
    for (db::TField* field : {static_cast<db::TField*>(dm->EmployeePreviousWorkingZQrelatedcompany),
                              static_cast<db::TField*>(dm->EmployeePreviousWorkingZQcontribution4)}) {
        SCOPED_TRACE(field->Name().toStdString());
        // A fresh row already reads as the word for no, before anything has been entered.
        EXPECT_EQ(field->DisplayText(), no);
        field->SetText(yes);
        EXPECT_TRUE(field->AsBoolean());
        EXPECT_EQ(field->DisplayText(), yes);
        // The entry has to equal the displayed word exactly. The same word in small letters and
        // the letter Y both store false, and neither raises an error.
        field->SetText(yes.toLower());
        EXPECT_FALSE(field->AsBoolean());
        field->SetText("Y");
        EXPECT_FALSE(field->AsBoolean());
    }
    // Post succeeds although employer was left null, so that field does not hold the row back.
    dm->EmployeePreviousWorkingZQ->Post();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM employeepreviousworking WHERE employeeid = " + QString::number(id)), 1);
}

TEST_P(DataModuleTest, PreviousEmploymentOfAnUnsavedEmployeeIsRefusedNotOrphaned) {
    dm->EmployeeZQ->Open();  // the design-time query: no employee
    // The id 0 stands for an employee that has no key yet, which is the state before the first
    // Post of a new employee.
    OpenDependent(dm->EmployeePreviousWorkingZQ, 0);
    dm->EmployeePreviousWorkingZQ->Append();
    // With no current employee the owner stays null instead of becoming 0, and that null is what
    // makes Post refuse the row.
    EXPECT_TRUE(dm->EmployeePreviousWorkingZQemployeeid->IsNull());
    EXPECT_THROW(dm->EmployeePreviousWorkingZQ->Post(), db::ValidationError);
    // The refused row stays in insert state, so what was entered is still there to be completed or
    // cancelled.
    EXPECT_EQ(dm->EmployeePreviousWorkingZQ->State(), db::TDataSetState::dsInsert);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM employeepreviousworking"), 0);
}

TEST_P(DataModuleTest, PostalCodeAndPlaceFollowEachOther) {
    // The order of insertion counts: 21001 has two places and Novi Sad is stored first, while Novi
    // Sad has two codes and 21000 is stored first.
    for (auto [zip, city] :
         {std::pair{"21000", "Novi Sad"}, {"21001", "Novi Sad"}, {"21001", "Petrovaradin"}, {"18000", "Niš"}}) {
        Conn().ExecSQL("INSERT INTO zipcityframe (zip, city) VALUES (:z, :c)",
                       {{"z", QString::fromUtf8(zip)}, {"c", QString::fromUtf8(city)}});
    }
    // Rows without one of the two: a cleared entry must not find them.
    Conn().ExecSQL(
        "INSERT INTO zipcityframe (zip, city) VALUES (NULL, 'Bez broja'), ('', 'Prazan broj'), "
        "('35000', NULL), ('36000', '')");
    OpenEmployee(AddEmployee("001", "Perić", "0101990710011"));
    dm->EmployeeZQ->Edit();
    // One entry and the values both fields must have afterwards. The cases build on each other,
    // because a field that is not filled by the lookup keeps its value from the case before.
    struct Case {
        db::TField* typed;
        const char* value;
        const char* zip;
        const char* city;
    };
    dm->EmployeeZQzip->SetAsString("11000");
    dm->EmployeeZQcity->SetAsString("Beograd");
    // Typing 21001 fills in Novi Sad and leaves the code at 21001, although Novi Sad alone would
    // give 21000. Petrovaradin gives 21001 and is not replaced by that code's first place. "21000
    // " with its trailing space and "novi sad" in small letters find nothing, as does 99999, and
    // in those cases the other field stays as it was.
    const Case cases[] = {
        // The first row for a code decides; the code written back is not looked up again.
        {dm->EmployeeZQzip, "21001", "21001", "Novi Sad"},
        {dm->EmployeeZQcity, "Niš", "18000", "Niš"},
        {dm->EmployeeZQcity, "Petrovaradin", "21001", "Petrovaradin"},
        {dm->EmployeeZQzip, "21000 ", "21000 ", "Petrovaradin"},
        {dm->EmployeeZQcity, "novi sad", "21000 ", "novi sad"},
        {dm->EmployeeZQzip, "99999", "99999", "novi sad"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed == dm->EmployeeZQzip ? "zip " : "city ") + c.value);
        c.typed->SetAsString(QString::fromUtf8(c.value));
        EXPECT_EQ(dm->EmployeeZQzip->AsString(), QString::fromUtf8(c.zip));
        EXPECT_EQ(dm->EmployeeZQcity->AsString(), QString::fromUtf8(c.city));
    }
    // A cleared entry looks nothing up and leaves the other one as it is.
    dm->EmployeeZQzip->Clear();
    EXPECT_EQ(dm->EmployeeZQcity->AsString(), QString::fromUtf8("novi sad"));
    // This fills the city with Niš again, so clearing it on the next line is a real change and the
    // unchanged code is a meaningful result.
    dm->EmployeeZQzip->SetAsString("18000");
    dm->EmployeeZQcity->Clear();
    EXPECT_EQ(dm->EmployeeZQzip->AsString(), QString::fromUtf8("18000"));
    // The lookup dataset stays open after the lookups.
    EXPECT_TRUE(dm->ZipCityFrameZQ->Active());
    dm->EmployeeZQ->Cancel();
}

TEST_P(DataModuleTest, FailingPlaceLookupKeepsTheEntryAndReleasesTheGuard) {
    OpenEmployee(AddEmployee("001", "Perić", "0101990710011"));
    // Renaming the table makes the lookup statement itself fail on either engine, which is
    // different from a lookup that merely finds no row.
    Conn().ExecSQL("ALTER TABLE zipcityframe RENAME TO zipcityframe_gone");
    dm->EmployeeZQ->Edit();
    // The error reaches the caller, yet the typed code is already in the field and is not rolled
    // back.
    EXPECT_THROW(dm->EmployeeZQzip->SetAsString("21000"), db::DatabaseError);
    EXPECT_EQ(dm->EmployeeZQzip->AsString(), "21000");
    Conn().ExecSQL("ALTER TABLE zipcityframe_gone RENAME TO zipcityframe");
    Conn().ExecSQL("INSERT INTO zipcityframe (zip, city) VALUES ('18000', 'Niš')");
    // The handlers of the two fields use a guard so that filling one does not start a lookup for
    // the other. If the failure above had left that guard set, this entry would be ignored and the
    // city would not become Niš.
    dm->EmployeeZQzip->SetAsString("18000");
    EXPECT_EQ(dm->EmployeeZQcity->AsString(), "Niš");
    dm->EmployeeZQ->Cancel();
}

TEST_P(DataModuleTest, PublisherComesFromTheSecurityModule) {
    auto console = host::MakeIntf<hrtest::TStandinConsole>();
    GlobalConsole = host::TIntfPtr<host::IConsole>(console.get());
    const auto restore = qScopeGuard([] { GlobalConsole.reset(); });

    int id = 3;
    QString name = "before";
    dm->GetPublisher(id, name, true);  // no security module: both left alone
    EXPECT_EQ(id, 3);
    EXPECT_EQ(name, "before");

    console->Security = host::MakeIntf<hrtest::TStandinSecurity>(&Conn());
    console->Security->Users.insert(7, {7, "pera", "Petar", "Perić"});
    console->Security->Users.insert(9, {9, "mika", "Milan", "Mikić"});
    // With true the id passed in does not select the user: 3 goes in and 7 comes out, together
    // with that user's full name.
    dm->GetPublisher(id, name, true);
    EXPECT_EQ(id, 7);
    EXPECT_EQ(name, "Petar Perić");
    // With false the id passed in is the one looked up and it comes back unchanged.
    id = 9;
    dm->GetPublisher(id, name, false);
    EXPECT_EQ(id, 9);
    EXPECT_EQ(name, "Milan Mikić");
    // An id that no user has comes back as -1. This differs from the case without a security
    // module, where both arguments keep their values.
    id = 42;
    dm->GetPublisher(id, name, false);
    EXPECT_EQ(id, -1);
    EXPECT_EQ(name, "");
}

TEST_P(DataModuleTest, TransportZonePositionCountsFromOneInKeyOrder) {
    // A key that is not found gives the position after the last row, which is 1 when there are no
    // zones at all.
    EXPECT_EQ(dm->GetEmployeeTransportZoneIndex(5), 1);  // no zones
    QList<int> keys;
    for (const char* zone : {"Zona A", "Zona B", "Zona C"}) {
        Conn().ExecSQL("INSERT INTO employeetransportzone (name, price) VALUES (:n, 10)", {{"n", zone}});
        keys << static_cast<int>(Conn().GetLastInsertID());
    }
    // Deleting the middle zone leaves a gap in the keys, so the position cannot be worked out from
    // the key itself. The third key becomes position 2, while the deleted key and 0 both give 3,
    // one past the two remaining rows.
    Conn().ExecSQL("DELETE FROM employeetransportzone WHERE employeetransportzoneid = " + QString::number(keys[1]));
    EXPECT_EQ(dm->GetEmployeeTransportZoneIndex(keys[0]), 1);
    EXPECT_EQ(dm->GetEmployeeTransportZoneIndex(keys[2]), 2);
    EXPECT_EQ(dm->GetEmployeeTransportZoneIndex(keys[1]), 3);
    EXPECT_EQ(dm->GetEmployeeTransportZoneIndex(0), 3);
}

TEST_P(DataModuleTest, AverageEarningsKeepValueAndHourPriceInStep) {
    const int id = AddEmployee("001");
    OpenEmployee(id);
    OpenDependent(dm->EmployeePreviousAverageValueZQ, id);
    db::TZQuery& values = *dm->EmployeePreviousAverageValueZQ;
    values.Append();
    EXPECT_EQ(dm->EmployeePreviousAverageValueZQemployeeid->AsInteger(), id);
    for (db::TField* field : {static_cast<db::TField*>(dm->EmployeePreviousAverageValueZQyear),
                              static_cast<db::TField*>(dm->EmployeePreviousAverageValueZQworkinghours),
                              static_cast<db::TField*>(dm->EmployeePreviousAverageValueZQworkingvalue),
                              static_cast<db::TField*>(dm->EmployeePreviousAverageValueZQworkinghourprice)})
        EXPECT_TRUE(field->IsNull()) << field->Name().toStdString();

    auto* hours = dm->EmployeePreviousAverageValueZQworkinghours;
    auto* value = dm->EmployeePreviousAverageValueZQworkingvalue;
    auto* price = dm->EmployeePreviousAverageValueZQworkinghourprice;
    // Without hours the value is not divided, so the price equals the whole value and there is no
    // division by an empty number.
    value->SetAsFloat(1000);  // hours empty
    EXPECT_DOUBLE_EQ(price->AsFloat(), 1000);
    hours->SetAsInteger(8);
    // 800 divided by 8 hours gives a price of 100.
    value->SetAsFloat(800);
    EXPECT_DOUBLE_EQ(price->AsFloat(), 100);
    // The calculation also runs backwards: 110 times 8 hours sets the value to 880, and the hours
    // stay as they are.
    price->SetAsFloat(110);
    EXPECT_DOUBLE_EQ(value->AsFloat(), 880);
    EXPECT_EQ(hours->AsInteger(), 8);
    // Negative hours are treated like empty ones, so a value of 100 gives a price of 100 and not
    // -20.
    hours->SetAsInteger(-5);
    value->SetAsFloat(100);
    EXPECT_DOUBLE_EQ(price->AsFloat(), 100);
    // Changing the hours recalculates the price and leaves the value alone. The price keeps its
    // full precision, 100 / 3, and only the display text is rounded to 33.33.
    hours->SetAsInteger(3);
    EXPECT_DOUBLE_EQ(price->AsFloat(), 100.0 / 3);
    EXPECT_EQ(price->DisplayText(), "33.33");
    EXPECT_DOUBLE_EQ(value->AsFloat(), 100);
    values.Cancel();
}

TEST_P(DataModuleTest, BooleanFilterWithSmallLettersMatchesStoredCapitals) {
    AddEmployee("001");
    AddEmployee("002");
    // The capital letter is written directly by SQL, so the small letters in the filters below
    // have to match what is really stored.
    Conn().ExecSQL("UPDATE employee SET active = 'N' WHERE code = '002'");
    for (auto [letter, code] : {std::pair{"y", "001"}, {"n", "002"}}) {
        dm->EmployeeZQ->SetSQL(QString("SELECT e.*, (e.previousworkingyears + 0) AS WorkingYears FROM employee AS e "
                                       "WHERE e.active = '%1'")
                                   .arg(letter));
        dm->EmployeeZQ->Open();
        // This has to be an ASSERT, because the next line reads the current row and compares its
        // code.
        ASSERT_EQ(dm->EmployeeZQ->RecordCount(), 1) << letter;
        EXPECT_EQ(dm->EmployeeZQcode->AsString(), code);
    }
}

TEST_P(DataModuleTest, OptionsAreReadOnlyWithAConnection) {
    // A second data module without a connection: LoadOptions must return without an error and
    // leave the option false.
    THResourcesDM unconnected;
    unconnected.LoadOptions();
    EXPECT_FALSE(unconnected.CalculateWorkingYearsOption());

    dm->LoadOptions();
    EXPECT_FALSE(dm->CalculateWorkingYearsOption());
    EXPECT_FALSE(dm->ForceCalculationWithPreviousWorkOption());
    // The settings are written to the database behind the module's back, through the same
    // connection.
    host::TDBIniFile ini(&Conn());
    ini.WriteBool("HResources", "CalculateWorkingYears", true);
    ini.WriteBool("Salary", "ForceCalculationWithPreviousWork", true);
    EXPECT_FALSE(dm->CalculateWorkingYearsOption());  // only LoadOptions reads them
    dm->LoadOptions();
    EXPECT_TRUE(dm->CalculateWorkingYearsOption());
    EXPECT_TRUE(dm->ForceCalculationWithPreviousWorkOption());
}

TEST_P(DataModuleTest, WholeWorkingYearsOfTheCurrentRow) {
    const int id = AddEmployee("001");
    // Start and end date are the same day, which counts as having no end date; the starting values
    // of a new employee are set the same way.
    Conn().ExecSQL(
        "UPDATE employee SET workingfromdate = :d, workingtodate = :d, previousworkingyears = 4 "
        "WHERE employeeid = " +
            QString::number(id),
        {{"d", QDate(2014, 3, 1)}});
    OpenEmployee(id);
    // These are the whole years from 1 March 2014 to the fixture's current day. The 4 earlier
    // years are left out until the option below is loaded, and then 10 + 4 gives 14.
    EXPECT_EQ(dm->CalculateWorkingYears(id), 10);
    host::TDBIniFile(&Conn()).WriteBool("Salary", "ForceCalculationWithPreviousWork", true);
    dm->LoadOptions();
    EXPECT_EQ(dm->CalculateWorkingYears(id), 14);
    // The new end date is never posted, so the 0 below shows that the calculation reads the open
    // row and not the stored one.
    dm->EmployeeZQ->Edit();
    dm->EmployeeZQworkingtodate->SetAsDate(QDate(2030, 1, 1));  // any end date set: no whole years
    EXPECT_EQ(dm->CalculateWorkingYears(id), 0);
    dm->EmployeeZQ->Cancel();
}

// TEST_P only defines the test bodies; this line supplies the engines they are run with.
OVINTRA_INSTANTIATE_ENGINES(DataModuleTest);

// A data module made the current one by hand (as tests and benchmarks do) leaves
// no dangling current one when it goes; another one's going leaves it current.
TEST(DataModuleLifetime, GoingCurrentDataModuleLeavesNoneCurrent) {
    // The global pointer is put back at the end, since other tests in the same program may rely on
    // it.
    THResourcesDM* const kept = HResourcesDM;
    {
        THResourcesDM current;
        HResourcesDM = &current;
        { THResourcesDM other; }
        // The inner module has been destroyed by now, and its destructor must clear the global
        // pointer only when it points to itself.
        EXPECT_EQ(HResourcesDM, &current);
    }
    EXPECT_EQ(HResourcesDM, nullptr);
    HResourcesDM = kept;
}

}  // namespace
