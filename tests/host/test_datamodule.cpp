// The base data module on both engines: the uniqueness test, the validator's
// refusals and messages, pick-list values.

#include "BlankValues.h"
#include "HostDatabaseFixture.h"
#include "SettingsModuleFixture.h"
#include "TestDatabase.h"

#include <QRegularExpression>
#include "host/ErrorDisplay.h"
#include "host/FieldTests.h"
#include "host/Hooks.h"
#include "host/HostTexts.h"
#include "host/MessageBoxes.h"
#include "host/TCustomDM.h"
#include "host/TValidator.h"
#include "hostdb/SchemaInstall.h"
#include "platform/db/TZQuery.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace ovintra;
using namespace ovintra::host;

namespace {

// The settings data module's rules here: "value" must be present and unique,
// "section" must be present.
void AddSettingsRules(test::TSettingsDM& dm) {
    const QString required = HostText(CMN_FIELD_REQUIRED_ERR);
    const QString invalid = HostText(CMN_FIELD_INVALIDE_ERR);
    // Rules report in the order they are added, so a section problem comes before a value problem.
    // The first text is used for an empty field, the second for a failed test.
    dm.FieldValidations().push_back(
        FieldValidation(&dm.SettingsZQ->FieldByName("section"), true, TestZeroLength, required, invalid));
    // A rule's test receives only the field, so the lambda supplies the table, column and key.
    // Naming the key column lets a row keep its own value when it is posted again.
    dm.FieldValidations().push_back(FieldValidation(
        &dm.SettingsZQ->FieldByName("value"), true,
        [](db::TField& f) { return TestUnique(f, "hostsettings", "value", "hostsettingsid", "", 0); }, required,
        invalid));
}

// Starts each test with three rows in section S, valued A-1, B-2 and C-3, and a settings module
// that carries the two rules above. The tests rely on this count, on these values being distinct
// and on A-1 being the first row.
class DataModuleTest : public test::HostDatabaseTest {
protected:
    void SetUp() override {
        HostDatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The idents become kA-1, kB-2 and kC-3; the warning test needs them to begin with k.
        for (const char* v : {"A-1", "B-2", "C-3"})
            conn->ExecSQL("INSERT INTO hostsettings (section, ident, value) VALUES ('S', :i, :v)",
                          {{"i", QString("k") + v}, {"v", QString(v)}});
        dm = std::make_unique<test::TSettingsDM>(AddSettingsRules);
        dm->SetZConnection(conn.get());
    }
    // Counts what the table holds, through a separate cursor, so a pending edit is not included.
    // The condition is joined into the SQL as it stands. COUNT(*) yields one row even when nothing
    // matches, so the result of Next is not tested.
    long long Count(const QString& where) {
        auto c = conn->OpenCursor("SELECT COUNT(*) FROM hostsettings WHERE " + where);
        c->Next();
        return c->Int64(0);
    }
    std::unique_ptr<test::TSettingsDM> dm;
};

TEST_P(DataModuleTest, TheConnectionReachesEveryDataSet) {
    EXPECT_EQ(dm->SettingsZQ->Connection(), conn.get());
    // A null connection is passed on to the data sets as well, so the module has to be connected
    // again before the query can open.
    dm->SetZConnection(nullptr);
    EXPECT_EQ(dm->SettingsZQ->Connection(), nullptr);
    dm->SetZConnection(conn.get());
    dm->SettingsZQ->Open();
    EXPECT_EQ(dm->SettingsZQ->RecordCount(), 3);
    ASSERT_NE(dm->Validator(), nullptr);
    EXPECT_EQ(dm->Validator()->Validations().size(), 2u);
}

TEST_P(DataModuleTest, TestUniqueDoesNotCountTheRowBeingPosted) {
    auto& q = *dm->SettingsZQ;
    q.Open();
    auto& value = q.FieldByName("value");
    q.Edit();  // first row, "A-1"
    EXPECT_TRUE(TestUnique(value, "hostsettings", "value", "hostsettingsid", "", 0)) << "its own value";
    // B-2 belongs to another row, so leaving out the edited row's key does not help.
    value.SetAsString("B-2");
    EXPECT_FALSE(TestUnique(value, "hostsettings", "value", "hostsettingsid", "", 0));
    EXPECT_FALSE(TestUnique(value, "hostsettings", "value", "", "", 0)) << "without a key every row counts";
    value.SetAsString("Z-9");
    EXPECT_TRUE(TestUnique(value, "hostsettings", "value", "hostsettingsid", "", 0));
    // The same value passed above with the key column given; without it the row's own stored A-1
    // counts as a duplicate.
    value.SetAsString("A-1");
    EXPECT_FALSE(TestUnique(value, "hostsettings", "value", "", "", 0));
    q.Cancel();

    q.Append();  // a new row has no key yet and excludes nothing
    q.FieldByName("value").SetAsString("A-1");
    EXPECT_FALSE(TestUnique(value, "hostsettings", "value", "hostsettingsid", "", 0));
    // The fifth argument is a text that passes untested. Here it equals the field's A-1, so the
    // duplicate that failed one line earlier is accepted.
    EXPECT_TRUE(TestUnique(value, "hostsettings", "value", "hostsettingsid", "A-1", 0)) << "the empty text passes";
    q.Cancel();

    // A table argument that is more than a name raises an exception instead of returning false,
    // and the count shows the table still has its three rows.
    EXPECT_THROW(TestUnique(value, "hostsettings; DROP TABLE hostsettings", "value", "", "", 0), std::invalid_argument);
    EXPECT_EQ(Count("1 = 1"), 3);
}

// Takes one row through several refusals in a single edit. A refused post leaves the query in
// dsEdit with its pending values, so each step corrects or spoils the same record without calling
// Edit again.
TEST_P(DataModuleTest, RefusedPostsNameTheFieldAndKeepTheRow) {
    auto& q = *dm->SettingsZQ;
    q.Open();
    q.Edit();
    // C-3 is the third row's value, so only the uniqueness rule fails, and a single problem is
    // reported as its bare sentence, without heading or bullets.
    q.FieldByName("value").SetAsString("C-3");
    try {
        q.Post();
        FAIL() << "a duplicate value posted";
    } catch (const db::ValidationError& e) {
        EXPECT_EQ(e.message(), "Vrednost polja 'Vrednost' nije ispravna.");
    }
    EXPECT_EQ(q.State(), db::TDataSetState::dsEdit);
    EXPECT_EQ(q.FieldByName("value").AsString(), "C-3");
    EXPECT_EQ(Count("value = 'A-1'"), 1) << "the database is unchanged";

    // Two blanks count as no value, and value still holds the duplicate C-3, so both rules fail
    // and the message becomes a headed list.
    q.FieldByName("section").SetAsString("  ");
    try {
        q.Post();
        FAIL() << "a blank section posted";
    } catch (const ERecordInvalid& e) {
        EXPECT_EQ(e.message().toStdString(),
                  "Zapis nije sačuvan:\n• Polje 'Odeljak' je obavezno.\n• Vrednost polja 'Vrednost' nije ispravna.")
            << "every failing rule speaks, in the list's order";
        ASSERT_EQ(e.Problems().size(), 2u);
        EXPECT_EQ(e.First().Field, &q.FieldByName("section"));
        EXPECT_EQ(e.Problems()[1].Field, &q.FieldByName("value"));
    }
    // With section repaired, the cleared value alone must be enough to refuse the post.
    q.FieldByName("section").SetAsString("S");
    q.FieldByName("value").Clear();
    EXPECT_THROW(q.Post(), db::ValidationError);

    // D-4 is in no other row, so both rules pass and the edit begun at the top ends here,
    // replacing A-1.
    q.FieldByName("value").SetAsString("D-4");
    q.Post();
    EXPECT_EQ(q.State(), db::TDataSetState::dsBrowse);
    EXPECT_EQ(Count("value = 'D-4'"), 1);

    q.Append();
    q.FieldByName("section").SetAsString("S");
    q.FieldByName("ident").SetAsString("new");
    q.FieldByName("value").SetAsString("E-5");
    q.Post();
    // The three rows from SetUp came first, so the key generated for this one must be above 3.
    EXPECT_GT(dm->GetLastInsertID(), 3);
    EXPECT_EQ(Count("value = 'E-5'"), 1);
}

TEST_P(DataModuleTest, DeleteAsksAndNoKeepsTheRow) {
    auto& q = *dm->SettingsZQ;
    q.Open();
    // The hook captures this by reference, so changing it later changes the reply to the next
    // question.
    TModalResult answer = TModalResult::No;
    QString asked;
    TScopedHook<TMessageBoxHook> hook(SetMessageBoxHook, [&](const TMessageBoxRequest& r) {
        asked = r.text;
        return answer;
    });
    // RunGuarded returns false when its body was stopped. asked holds only the latest text, so an
    // error box after the question would have overwritten it and failed the next check.
    EXPECT_FALSE(RunGuarded([&] { q.Delete(); })) << "declining stops the delete";
    EXPECT_EQ(asked, HostText(CMN_DELETE_CONFIRM)) << "and shows no error box after the question";
    EXPECT_EQ(Count("1 = 1"), 3);
    answer = TModalResult::Yes;
    // Called without RunGuarded: after Yes nothing may be thrown, and one of the three rows goes.
    q.Delete();
    EXPECT_EQ(Count("1 = 1"), 2);
}

TEST_P(DataModuleTest, FieldValuesAreAppendedInKeyOrderOrSorted) {
    // Inserted out of key order on purpose. The set has a repeated name (3 and 4), one that
    // differs only in case (2) and an empty one (8).
    const std::pair<int, const char*> users[] = {{5, "Željko"}, {2, "ana"}, {9, "Čedomir"}, {3, "Ana"},
                                                 {7, "Bojan"},  {4, "Ana"}, {8, ""},        {6, "Zoran"}};
    for (const auto& [id, name] : users)
        conn->ExecSQL("INSERT INTO hostuser (userid, login, firstname) VALUES (:id, :login, :name)",
                      {{"id", id}, {"login", QString("u%1").arg(id)}, {"name", QString::fromUtf8(name)}});

    // By userid the names run ana, Ana, Ana, Željko, Zoran, Bojan, empty, Čedomir. The second Ana
    // and the Zoran already listed are skipped, and the empty name is dropped because no text is
    // given for blanks. With a key column, ana and Ana stay separate entries.
    QStringList byKey{"", "Zoran"};
    dm->GetFieldValues("firstname", "hostuser", byKey, true, "", "userid");
    EXPECT_EQ(byKey, (QStringList{"", "Zoran", "ana", "Ana", "Željko", "Bojan", "Čedomir"}))
        << "kept entries stay, then key order, each value once, blanks left out";

    // Without the uniqueness flag both Anas stay, and the blank name of user 8 appears as
    // "(prazno)" at its place in key order.
    QStringList all;
    dm->GetFieldValues("firstname", "hostuser", all, false, "(prazno)", "userid");
    EXPECT_EQ(all, (QStringList{"ana", "Ana", "Ana", "Željko", "Zoran", "Bojan", "(prazno)", "Čedomir"}));

    QStringList sorted{"Prvi"};
    dm->GetFieldValues("firstname", "hostuser", sorted, true, "", "");
    // Without a key column the values are folded as the cp1250 collation folds
    // them: "ana" and "Ana" are one entry, on both engines.
    ASSERT_EQ(sorted.size(), 6) << sorted.join(", ").toStdString();
    EXPECT_EQ(sorted.front(), "Prvi");
    const QStringList tail = sorted.mid(1);
    // Either spelling may stand for the folded pair, so the test asks for exactly one of them and
    // does not say which.
    EXPECT_EQ(tail.filter(QRegularExpression("^[aA]na$")).size(), 1);
    EXPECT_EQ(tail.indexOf("Bojan"), 1);
    EXPECT_LT(tail.indexOf("Čedomir"), tail.indexOf("Zoran")) << "Č before Z";
    EXPECT_LT(tail.indexOf("Zoran"), tail.indexOf("Željko")) << "Ž after Z";

    // A table argument with an alias and a second table is refused, and the caller's list must
    // come out unchanged.
    QStringList untouched{"x"};
    EXPECT_THROW(dm->GetFieldValues("firstname", "hostuser u, hostsettings", untouched, true, "", ""),
                 std::invalid_argument);
    EXPECT_EQ(untouched, QStringList{"x"});
}

// Pick lists over an indexed column of a large table: read from the index, folded
// as the cp1250 collation folds, and kept until refreshed, so another clerk's
// new value appears only then.
TEST_P(DataModuleTest, PickListsAreKeptUntilRefreshed) {
    // The city is a QVariant so that a null can be stored too. The counter is static and so runs
    // on through the whole process, which keeps the codes distinct across both connections and
    // both engines.
    auto addEmployee = [&](db::TZConnection& c, const QVariant& city) {
        static int code = 0;
        c.ExecSQL(
            "INSERT INTO employee (code, firstname, lastname, contracttype, workingfromdate, workingtodate, "
            "startworkingdate, city) VALUES (:code, 'Ime', 'Prezime', 'Neodređeno', '2020-01-01', '2020-01-01', "
            "'2020-01-01', :city)",
            {{"code", QString::number(++code)}, {"city", city}});
    };
    // Nine rows in all, with the null added below. The three Beograd spellings fold into one,
    // Čačak and Cacak stay apart, and the empty text, the blanks and the null share one entry:
    // five entries after the kept "Prvi".
    for (const char* city : {"Beograd", "BEOGRAD", "Beograd ", "Niš", "Čačak", "Cacak", "", "   "})
        addEmployee(*conn, QString::fromUtf8(city));
    addEmployee(*conn, QVariant());

    QStringList cities{"Prvi"};
    dm->GetFieldValues("city", "employee", cities, true, "(prazno)", "");
    // One of the three spellings of Beograd stands for them (MySQL's grouping picks it).
    ASSERT_EQ(cities.size(), 6) << cities.join(", ").toStdString();
    // The spelling that stands for the group is not fixed, so it is compared without case or outer
    // blanks and then overwritten, which lets the whole list be compared at once.
    EXPECT_EQ(cities[1].trimmed().compare("beograd", Qt::CaseInsensitive), 0) << cities[1].toStdString();
    cities[1] = "Beograd";
    EXPECT_EQ(cities, (QStringList{"Prvi", "Beograd", "Cacak", "Čačak", "Niš", "(prazno)"}));

    // Another clerk's value: not there until the refresh; the kept list is not re-read.
    auto other = NewConnection();
    addEmployee(*other, QStringLiteral("Zrenjanin"));
    QStringList kept;
    // The city column has just been listed, so this call answers from the kept list, without
    // Zrenjanin. The blank text is empty this time and the blank entry is gone, so that choice is
    // applied per call. mid(1) skips the Beograd entry, whose spelling may vary.
    dm->GetFieldValues("city", "employee", kept, true, "", "");
    EXPECT_EQ(kept.mid(1), (QStringList{"Cacak", "Čačak", "Niš"}));
    dm->RefreshPickLists("hostuser");
    kept.clear();
    dm->GetFieldValues("city", "employee", kept, true, "", "");
    EXPECT_FALSE(kept.contains("Zrenjanin")) << "another table's refresh keeps this list";
    // Refreshing goes by table name: only this call, naming the list's own table, brings in the
    // other connection's row.
    dm->RefreshPickLists("employee");
    QStringList fresh;
    dm->GetFieldValues("city", "employee", fresh, true, "", "");
    EXPECT_EQ(fresh.mid(1), (QStringList{"Cacak", "Čačak", "Niš", "Zrenjanin"}));
}

TEST_P(DataModuleTest, TheTestsJudgeTextDatesAndMoney) {
    db::TZQuery q(conn.get());
    q.SetSQL("SELECT employeeid, firstname, workingfromdate, coefficient FROM employee");
    auto& text = q.AddField<db::TStringField>("firstname", 30);
    auto& date = q.AddField<db::TDateField>("workingfromdate");
    auto& money = q.AddField<db::TFloatField>("coefficient");
    q.Open();
    // The new row's fields are null, and a null must fail all three tests.
    q.Append();
    EXPECT_FALSE(TestZeroLength(text));
    EXPECT_FALSE(TestDate(date));
    EXPECT_FALSE(TestMoneyNoZero(money));

    // Blanks around a letter do not matter; a text fails only when nothing but blanks is in it.
    const std::pair<const char*, bool> texts[] = {{"Ana", true}, {"", false}, {"   ", false}, {" x ", true}};
    for (const auto& [value, valid] : texts) {
        text.SetAsString(value);
        EXPECT_EQ(TestZeroLength(text), valid) << value;
    }
    // The lower bound is the first day of the year 1000: that day passes and the day before it
    // fails.
    const std::pair<QDate, bool> dates[] = {
        {QDate(2024, 2, 29), true}, {QDate(1000, 1, 1), true}, {QDate(999, 12, 31), false}};
    for (const auto& [value, valid] : dates) {
        date.SetAsDate(value);
        EXPECT_EQ(TestDate(date), valid) << value.toString(Qt::ISODate).toStdString();
    }
    // Only zero is refused, so -0.5 passes. An amount too small to count is taken as zero: 0.00004
    // fails while 0.0001 passes.
    const std::pair<double, bool> amounts[] = {
        {1.0, true}, {0.0, false}, {-0.5, true}, {0.00004, false}, {0.0001, true}};
    for (const auto& [value, valid] : amounts) {
        money.SetAsFloat(value);
        EXPECT_EQ(TestMoneyNoZero(money), valid) << value;
    }
    // The appended row was needed only to hold values, so it is dropped without being posted.
    q.Cancel();
}

// Emptiness as the required rule and TestZeroLength judge it: null, or text of
// only blanks (QChar::isSpace), read from the stored row or from the pending edit.
TEST_P(DataModuleTest, TheRequiredRuleTakesNullAndBlanksForNoValue) {
    const QString nbsp = ovintra::test::NoBreakSpace();
    using Row = ovintra::test::TBlankValue;
    const std::vector<Row>& rows = ovintra::test::BlankValues();
    for (const Row& r : rows)
        conn->ExecSQL("INSERT INTO hostsettings (section, ident, value) VALUES ('E', :i, :v)",
                      {{"i", QString(r.name)}, {"v", r.value}});

    db::TZQuery q(conn.get());
    q.SetSQL("SELECT hostsettingsid, section, ident, value FROM hostsettings WHERE section = 'E'");
    q.AddField<db::TLargeintField>("hostsettingsid");
    q.AddField<db::TStringField>("section", 100);
    auto& ident = q.AddField<db::TStringField>("ident", 100);
    auto& value = q.AddField<db::TStringField>("value", 4000);
    value.SetDisplayLabel("Vrednost");
    // Counts the runs of the second rule, which is optional and has a test that passes whatever
    // the value.
    int optionalTests = 0;
    // This validator is called directly and is not attached to the query, so the rules are judged
    // without storing anything. The %s in the texts is filled with the field's display label.
    const TValidator validator({
        FieldValidation(&value, true, TestZeroLength, "Polje '%s' je obavezno.", "Polje '%s' nije ispravno."),
        FieldValidation(
            &ident, false, [&](db::TField&) { return ++optionalTests, true; }, "", ""),
    });
    q.Open();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Each row was stored with its name as ident, which is how the loop finds it again.
        ASSERT_TRUE(q.Locate("ident", QString(r.name)));
        EXPECT_EQ(FieldIsEmpty(value), r.blank);
        EXPECT_EQ(TestZeroLength(value), !r.blank);
        if (r.blank)
            EXPECT_THROW(validator.Validate(q), db::ValidationError);
        else
            EXPECT_NO_THROW(validator.Validate(q));
    }
    // Validate ran once for each row, so the counts agree only if the second rule also ran where
    // the first one failed.
    EXPECT_EQ(optionalTests, static_cast<int>(rows.size())) << "a failing rule does not hide the rules after it";

    // Assigned during an edit: the pending value decides, and a refusal keeps it.
    const std::vector<ovintra::test::TBlankAssignment>& edits = ovintra::test::BlankAssignments();
    for (const auto& e : edits) {
        SCOPED_TRACE(std::string(e.row) + " given '" + e.value.toString().toStdString() + "'");
        ASSERT_TRUE(q.Locate("ident", QString(e.row)));
        q.Edit();
        // A null has to go in through Clear: as text it would turn into an empty string, and the
        // IsNull check below tells the two apart.
        if (e.value.isNull())
            value.Clear();
        else
            value.SetAsString(e.value.toString());
        EXPECT_EQ(FieldIsEmpty(value), e.blank);
        EXPECT_EQ(TestZeroLength(value), !e.blank);
        if (e.blank) {
            try {
                validator.Validate(q);
                ADD_FAILURE() << "an empty value passed the required rule";
            } catch (const db::ValidationError& error) {
                EXPECT_EQ(error.message(), "Polje 'Vrednost' je obavezno.");
            }
            // A refusal must leave the edit open with the value exactly as given, neither trimmed
            // nor turned from blank into null.
            EXPECT_EQ(q.State(), db::TDataSetState::dsEdit);
            if (e.value.isNull())
                EXPECT_TRUE(value.IsNull());
            else
                EXPECT_EQ(value.AsString(), e.value.toString());
        } else {
            EXPECT_NO_THROW(validator.Validate(q));
        }
        // Drops the assignment so that the next Locate moves from a row without a pending edit.
        q.Cancel();
    }

    // Through the data module's post: a blank section over a stored one is refused
    // and stores nothing; a stored blank left as it was is refused too.
    auto& settings = *dm->SettingsZQ;
    settings.Open();
    settings.Edit();
    // A single no-break space is also only blank, so the required rule refuses it although the
    // text has a length of one.
    settings.FieldByName("section").SetAsString(nbsp);
    EXPECT_THROW(settings.Post(), db::ValidationError);
    EXPECT_EQ(settings.State(), db::TDataSetState::dsEdit);
    EXPECT_EQ(settings.FieldByName("section").AsString(), nbsp);
    EXPECT_EQ(Count("section = 'S'"), 3);
    // The same edit goes on after the refusal. Once it is posted the row leaves section S, and the
    // count drops from 3 to 2.
    settings.FieldByName("section").SetAsString(QString::fromUtf8("Čačak"));
    settings.Post();
    EXPECT_EQ(Count("section = 'S'"), 2);

    // Written straight to the table, since a post would refuse it. The query must be closed and
    // opened again to read the blank section.
    conn->ExecSQL("UPDATE hostsettings SET section = '   ' WHERE value = 'B-2'");
    settings.Close();
    settings.Open();
    ASSERT_TRUE(settings.Locate("value", QString("B-2")));
    settings.Edit();
    // Only ident changes, yet the post is refused: the required rule judges the whole record, not
    // just the fields that were edited.
    settings.FieldByName("ident").SetAsString("kB-2 again");
    EXPECT_THROW(settings.Post(), db::ValidationError);
    settings.FieldByName("section").SetAsString("S");
    settings.Post();
    EXPECT_EQ(Count("section = 'S' AND ident = 'kB-2 again'"), 1);
}

// A warning asks before a post, for a new row or a changed value only; Yes posts,
// No keeps the edit; a refusal lists the warnings after what refuses.
TEST_P(DataModuleTest, WarningsAskOnceForANewOrChangedValueAndTheAnswerDecides) {
    auto& q = *dm->SettingsZQ;
    db::TField& ident = q.FieldByName("ident");
    db::TField& section = q.FieldByName("section");
    const QString doubt = "Polje '%s' ne počinje slovom k.";
    // A copy of the module's list, so the two settings rules stay in force beside the new warning
    // when the validator is replaced.
    TFieldValidations rules = dm->Validator()->Validations();
    rules.push_back(FieldWarning(
        &ident, [](db::TField& f) { return f.AsString().startsWith('k'); }, doubt));
    dm->SetValidator(std::make_unique<TValidator>(rules));
    // This flag is what sets a warning apart from a rule that refuses.
    ASSERT_TRUE(rules.back().Warning);

    std::vector<TMessageBoxRequest> asked;
    TModalResult answer = TModalResult::Yes;
    TScopedHook<TMessageBoxHook> hook(SetMessageBoxHook, [&](const TMessageBoxRequest& r) {
        asked.push_back(r);
        return answer;
    });
    struct Step {
        const char* what;
        bool append;        // a new row, else the first stored row
        const char* ident;  // nullptr: left as it is
        TModalResult answer;
        bool asks;
        bool posts;
    };
    using enum TModalResult;
    // The steps build on each other and must keep this order: the second one's accepted post
    // triggers the update at the end of the loop, which the fourth step needs. Where no question
    // is expected the answer is No, so an unwanted question would also stop the post.
    const Step steps[] = {
        {"a new row with a doubtful value, declined", true, "x-new", No, true, false},
        {"the same, accepted", true, "x-new", Yes, true, true},
        {"a new row without a doubt", true, "k-fine", No, false, true},
        {"a stored doubtful value left as it was", false, nullptr, No, false, true},
        {"a stored value changed to another doubtful one", false, "x-other", No, true, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        asked.clear();
        answer = step.answer;
        // Opening again lets the query see the ident that the loop's last statement wrote straight
        // to the table.
        q.Close();
        q.Open();
        if (step.append) {
            q.Append();
            section.SetAsString("S");
            // The ident is part of the value, so the rows that get stored differ and the
            // uniqueness rule never interferes.
            q.FieldByName("value").SetAsString(QString("V-") + step.ident + QString::number(q.RecordCount()));
        } else {
            ASSERT_TRUE(q.Locate("value", QString("A-1")));
            q.Edit();
            // Changes a field other than ident, so the fourth step has something to post while its
            // doubtful ident stays as stored.
            section.SetAsString("T");
        }
        if (step.ident) ident.SetAsString(step.ident);
        const auto before = Count("1 = 1");
        bool posted = true;
        try {
            q.Post();
        } catch (const EWarningsDeclined& declined) {
            posted = false;
            // Declining carries the doubts as problems too, here the one about ident.
            ASSERT_EQ(declined.Problems().size(), 1u);
            EXPECT_EQ(declined.Problems().front().Field, &ident);
            EXPECT_TRUE(q.State() == db::TDataSetState::dsInsert || q.State() == db::TDataSetState::dsEdit);
            EXPECT_EQ(ident.AsString(), QString(step.ident)) << "the entry is kept";
            q.Cancel();
        }
        EXPECT_EQ(posted, step.posts);
        // Only an accepted new row raises the count; a posted edit and a declined row leave it as
        // it was.
        EXPECT_EQ(Count("1 = 1"), before + (posted && step.append ? 1 : 0));
        ASSERT_EQ(asked.size(), step.asks ? 1u : 0u);
        if (step.asks) {
            EXPECT_EQ(asked[0].type, TMsgDlgType::Confirmation);
            EXPECT_EQ(asked[0].buttons, TMsgDlgButtons::YesNo);
            EXPECT_EQ(asked[0].defaultButton, No) << "a stray Enter does not store the doubtful value";
            EXPECT_EQ(asked[0].text.toStdString(), "Polje 'Ključ' ne počinje slovom k.\n\nSačuvati ipak?");
        }
        // Once stored, the first row holds the doubtful value for the later steps.
        if (posted && step.append && QString(step.ident).startsWith('x'))
            conn->ExecSQL("UPDATE hostsettings SET ident = 'x-stored' WHERE value = 'A-1'");
    }

    // A refusal says everything: what refuses, then the warnings; nothing is asked.
    asked.clear();
    // Section is left empty, B-2 is a duplicate and x-third is doubtful, so both rules and the
    // warning fail at once. The warning is listed under its own heading and no question is put,
    // since Yes could not save the record anyway.
    q.Append();
    ident.SetAsString("x-third");
    q.FieldByName("value").SetAsString("B-2");
    try {
        q.Post();
        FAIL() << "posted without a section and with a duplicate value";
    } catch (const ERecordInvalid& refused) {
        EXPECT_EQ(refused.message().toStdString(),
                  "Zapis nije sačuvan:\n• Polje 'Odeljak' je obavezno.\n• Vrednost polja 'Vrednost' nije "
                  "ispravna.\nUpozorenja:\n• Polje 'Ključ' ne počinje slovom k.");
        EXPECT_EQ(refused.First().Field, &section);
    }
    EXPECT_TRUE(asked.empty());
    q.Cancel();

    // A batch answers without a box.
    int answered = 0;
    // With an answer function set, the module calls it in place of the box and passes it the
    // warnings; false means No.
    dm->SetWarningAnswer([&](const TValidationProblems& warnings) {
        ++answered;
        EXPECT_EQ(warnings.size(), 1u);
        return false;
    });
    q.Append();
    section.SetAsString("S");
    ident.SetAsString("x-batch");
    // Section is filled and F-6 is unused, so the warning is all that can stop this post.
    q.FieldByName("value").SetAsString("F-6");
    // Declining through the function ends in the same exception as No in the box, and the row is
    // not stored.
    EXPECT_THROW(q.Post(), EWarningsDeclined);
    EXPECT_EQ(answered, 1);
    EXPECT_TRUE(asked.empty());
    q.Cancel();
    EXPECT_EQ(Count("value = 'F-6'"), 0);
}

// Value-parameterized tests run only once they are instantiated; this gives the suite its engines.
OVINTRA_INSTANTIATE_ENGINES(DataModuleTest);

}  // namespace
