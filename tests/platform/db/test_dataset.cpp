// The dataset contract on both engines: states, editing rules, what a post and a
// delete write, refusals that keep the edit, sort, locate, events, controls.

#include "BlankValues.h"
#include "PersonTableFixture.h"
#include "TestDatabase.h"

#include "platform/db/TDataSource.h"
#include "platform/db/TZQuery.h"

#include <QStringList>

#include <algorithm>
#include <functional>
#include <iterator>

#include <gmock/gmock.h>

using namespace ovintra::db;
using ::testing::HasSubstr;

namespace {

// Calc is an expression and description comes from the joined table, so neither has a column in
// person that a post could write. The LEFT JOIN keeps a person whose stateid matches no state. The
// :minid parameter lets a test empty the result by passing a huge number.
const char* const Select =
    "SELECT p.*, (p.kids + 0) AS Calc, s.description FROM person AS p "
    "LEFT JOIN state AS s ON p.stateid = s.stateid WHERE p.personid > :minid";

// Fixture for the whole suite. Tests change rows through a dataset from MakeQuery and then check
// the tables through Stored and Count, which bypass the dataset and so show what really reached
// the database.
class DataSetTest : public ovintra::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // GoogleTest's skip and fatal failure only return from the base SetUp, they do not stop
        // this one. Without the check a connection would be asked for after the base has already
        // given up.
        if (IsSkipped() || HasFatalFailure()) return;
        conn = NewConnection();
        ovintra::test::CreatePersonTables(*conn);
    }

    // Salary, active and note are left out on purpose: the table's defaults fill them, and the
    // tests expect 100.50, true and "none". Kids is fixed at 2 and the birth date at 17 May 1990.
    // State 1 joins to the description "Radi".
    void AddRow(const QString& last, const QString& first, const QString& code, int state = 1) {
        conn->ExecSQL(
            "INSERT INTO person (lastname, firstname, code, kids, stateid, birthdate) "
            "VALUES (:l, :f, :c, 2, :s, :b)",
            {{"l", last}, {"f", first}, {"c", code}, {"s", state}, {"b", QDate(1990, 5, 17)}});
    }

    // The query with persistent fields, the way the module's data module builds them.
    std::unique_ptr<TZQuery> MakeQuery(TZConnection* on = nullptr) {
        // The query comes back closed, with minid 0 and its fields already there. A test can
        // therefore hang events on a field, add another field or change the sort before it calls
        // Open.
        auto q = ovintra::test::NewPersonQuery(on ? *on : *conn, true);
        q->AddField<TIntegerField>("stateid");
        q->AddField<TStringField>("note", 200);
        q->AddField<TLargeintField>("Calc").SetDisplayLabel("Računato");
        q->AddField<TStringField>("description", 50);
        q->SetSQL(Select);
        q->ParamByName("minid").SetAsInteger(0);
        return q;
    }

    // The column name is pasted into the SQL because a name cannot be bound, so pass only literals
    // from the test. The id is bound.
    QVariant Stored(const QString& column, std::int64_t id) {
        return ovintra::test::FirstCellText(*conn, "SELECT " + column + " FROM person WHERE personid = :id",
                                            {{"id", qlonglong(id)}});
    }

    // A cursor stands before its first row, so Next has to come before the read. COUNT(*) gives
    // one row even for an empty table, which is why the result of Next is not tested.
    std::int64_t Count() {
        auto c = conn->OpenCursor("SELECT COUNT(*) FROM person");
        c->Next();
        return c->Int64(0);
    }

    // The queries work on this connection. It belongs to the fixture and they are locals of the
    // test bodies, so it outlives them.
    std::unique_ptr<TZConnection> conn;
};

// One row goes through the whole cycle: inactive, browse, edit, browse, insert, browse, inactive.
// Each refused call on the way must leave both state and value as they were.
TEST_P(DataSetTest, StatesAndWritingOutsideEdit) {
    AddRow("Petrović", "Ana", "001");
    auto q = MakeQuery();
    EXPECT_EQ(q->State(), TDataSetState::dsInactive);
    q->Open();
    EXPECT_EQ(q->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(q->RecordCount(), 1);
    // The lookup ignores case: "LASTNAME" finds the field made for lastname. The reference is kept
    // through the edit and the cancel below and must read the current value each time.
    TField& last = q->FieldByName("LASTNAME");
    EXPECT_EQ(last.Name(), "PersonZQlastname");
    EXPECT_EQ(last.AsString(), "Petrović");
    EXPECT_EQ(q->FieldByName("salary").DisplayText(), "100.50");
    EXPECT_EQ(q->FieldByName("birthdate").AsDate(), QDate(1990, 5, 17));
    EXPECT_TRUE(q->FieldByName("active").AsBoolean());
    EXPECT_EQ(q->FieldByName("description").AsString(), "Radi");

    // Writing while browsing raises instead of starting an edit by itself, so the two checks after
    // it expect the old text and dsBrowse.
    EXPECT_THROW(last.SetAsString("X"), DataSetError);
    EXPECT_EQ(last.AsString(), "Petrović");
    EXPECT_EQ(q->State(), TDataSetState::dsBrowse);
    // The two lookups differ on an unknown name: FieldByName raises, FindField returns null, so
    // only a FindField result needs a null check.
    EXPECT_THROW(q->FieldByName("nosuch"), DataSetError);
    EXPECT_EQ(q->FindField("nosuch"), nullptr);

    q->Edit();
    EXPECT_EQ(q->State(), TDataSetState::dsEdit);
    last.SetAsString("Jović");
    q->Cancel();
    EXPECT_EQ(q->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(last.AsString(), "Petrović");
    q->Insert();
    EXPECT_EQ(q->State(), TDataSetState::dsInsert);
    // Cancelling an insert takes the new row out again, hence one record and not two.
    q->Cancel();
    EXPECT_EQ(q->RecordCount(), 1);
    q->Close();
    EXPECT_EQ(q->State(), TDataSetState::dsInactive);
    EXPECT_THROW(q->Edit(), DataSetError);
}

// A persistent field with no matching column stops Open. The message must carry the component
// name, here the prefix PersonZQ plus "missing", so that the faulty field can be found.
TEST_P(DataSetTest, PersistentFieldWithoutColumnFailsOpenNamingIt) {
    auto q = MakeQuery();
    q->AddField<TStringField>("missing", 10);
    try {
        q->Open();
        FAIL() << "opened";
    } catch (const DataSetError& e) {
        EXPECT_THAT(e.message().toStdString(), HasSubstr("PersonZQmissing"));
    }
    // A failed open has to leave the dataset closed, not half open with some fields bound.
    EXPECT_FALSE(q->Active());
}

// With no persistent fields, Open makes one field for each of the table's ten columns and Close
// drops them again. A field reference taken from such a query must not be kept past Close.
TEST_P(DataSetTest, FieldsFromColumnsWithoutPersistentOnes) {
    AddRow("Marić", "Ivan", "002");
    TZQuery q(conn.get());
    q.SetSQL("SELECT * FROM person");
    q.Open();
    EXPECT_EQ(q.FieldCount(), 10);
    EXPECT_EQ(q.FieldByName("lastname").AsString(), "Marić");
    EXPECT_EQ(q.FieldByName("kids").AsInteger(), 2);
    q.Close();
    EXPECT_EQ(q.FieldCount(), 0);
}

TEST_P(DataSetTest, ParametersAreBoundAsTyped) {
    // The text holds a quote, a backslash before a quote and a comment start. MySQL by default
    // reads a backslash in a literal as an escape, so doubling the quotes would not be enough
    // there. Pasted into the SQL, the OR 1=1 could match both rows; bound as a value it matches
    // one.
    const QString tricky = QString::fromUtf8("O'Brien \\' OR 1=1 -- ");
    AddRow(tricky, "A", "001");
    AddRow("Other", "B", "002");
    TZQuery q(conn.get());
    q.SetSQL("SELECT * FROM person WHERE lastname = :name AND personid > :minid");
    // The parameters are already known from the SQL text here, before any value is set and before
    // the query is opened.
    ASSERT_EQ(q.Params().Count(), 2);
    q.ParamByName("name").SetAsString(tricky);
    q.ParamByName("minid").SetAsInteger(0);
    q.Open();
    EXPECT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q.FieldByName("lastname").AsString(), tricky);
    EXPECT_THROW(q.ParamByName("nosuch"), DataSetError);
    // A new text keeps the values of the names that stay.
    q.SetSQL("SELECT * FROM person WHERE lastname = :NAME");
    // A new SQL text closes an open query, since its rows belong to the old text.
    EXPECT_FALSE(q.Active());
    // The new text spells the parameter :NAME, yet the value set under "name" is still found:
    // parameter names are matched without case too.
    EXPECT_EQ(q.ParamByName("name").AsString(), tricky);
}

// With no row to edit, Edit turns into an insert. The posted row stays in the dataset although the
// WHERE would not return an id below 1000000, because a post does not run the query again.
TEST_P(DataSetTest, EditOnEmptyAppends) {
    auto q = MakeQuery();
    q->ParamByName("minid").SetAsInteger(1000000);
    q->Open();
    ASSERT_TRUE(q->IsEmpty());
    q->Edit();
    EXPECT_EQ(q->State(), TDataSetState::dsInsert);
    q->FieldByName("lastname").SetAsString("Novak");
    q->Post();
    EXPECT_EQ(q->RecordCount(), 1);
    EXPECT_EQ(Count(), 1);
}

TEST_P(DataSetTest, MovingWhileEditingPostsModifiedAndDropsUntouchedNewRow) {
    AddRow("Aleksić", "Ana", "001");
    AddRow("Babić", "Bojan", "002");
    auto q = MakeQuery();
    // The handler gives every new row a code. This is what separates a starting value from the
    // user's own change in the two appends below.
    q->OnNewRecord = [](TDataSet& ds) { ds.FieldByName("code").SetAsString("NEW"); };
    q->Open();
    const auto id = q->FieldByName("personid").AsLargeInt();
    q->Edit();
    q->FieldByName("firstname").SetAsString("Anica");
    // Leaving a modified row posts it first, so the new first name is in the table without a call
    // to Post.
    q->Next();
    EXPECT_EQ(q->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(Stored("firstname", id), "Anica");

    // Starting values alone do not count as the user's change.
    q->Append();
    EXPECT_EQ(q->FieldByName("code").AsString(), "NEW");
    EXPECT_FALSE(q->Modified());
    // The appended row holds only its starting code, so moving away drops it. Neither the dataset
    // nor the table grows beyond two rows.
    q->First();
    EXPECT_EQ(q->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(q->RecordCount(), 2);
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(q->FieldByName("lastname").AsString(), "Aleksić");

    q->Append();
    q->FieldByName("lastname").SetAsString("Cvijić");
    // This time the user entered a last name, so the same kind of move posts the row and both
    // counts rise to three.
    q->Prior();
    EXPECT_EQ(Count(), 3);
    EXPECT_EQ(q->RecordCount(), 3);
}

TEST_P(DataSetTest, PostWritesOnlyChangedColumnsByKey) {
    AddRow("Ilić", "Jovan", "010");
    auto q = MakeQuery();
    q->Open();
    const auto id = q->FieldByName("personid").AsLargeInt();
    // Another user changes a different column meanwhile.
    auto other = NewConnection();
    // The dataset has already read code "010" when this lands. An UPDATE that wrote all columns
    // would put "010" back over "999", so the check on code below shows that only firstname was
    // sent.
    other->ExecSQL("UPDATE person SET code = '999' WHERE personid = :id", {{"id", qlonglong(id)}});
    q->Edit();
    q->FieldByName("firstname").SetAsString("Jovana");
    q->FieldByName("lastname").SetAsString("Ilić");  // written with its own value: not a change
    q->Post();
    EXPECT_EQ(Stored("firstname", id), "Jovana");
    EXPECT_EQ(Stored("code", id), "999");
    EXPECT_EQ(q->FieldByName("code").AsString(), "010");  // the dataset still shows what it read
}

TEST_P(DataSetTest, InsertReadsBackKeyAndTableDefaults) {
    AddRow("Prvi", "A", "001");
    auto q = MakeQuery();
    q->Open();
    q->Append();
    q->FieldByName("lastname").SetAsString("Drugi");
    q->FieldByName("kids").SetAsInteger(3);
    // Select would compute Calc as kids + 0, which is 3 here. The field must still show 42 after
    // the post, so the read-back of key and defaults must not recompute it.
    q->FieldByName("Calc").SetAsInteger(42);
    q->Post();
    const auto id = q->FieldByName("personid").AsLargeInt();
    EXPECT_GT(id, 1);
    EXPECT_EQ(Stored("lastname", id), "Drugi");
    // Nothing was entered for note, salary or active, so these values can only come from the
    // table's defaults, read back after the insert. The first name has no value either and stays
    // null.
    EXPECT_EQ(q->FieldByName("note").AsString(), "none");
    EXPECT_DOUBLE_EQ(q->FieldByName("salary").AsFloat(), 100.5);
    EXPECT_TRUE(q->FieldByName("active").AsBoolean());
    EXPECT_TRUE(q->FieldByName("firstname").IsNull());
    EXPECT_EQ(q->FieldByName("Calc").AsInteger(), 42);  // kept in the row, never stored
    EXPECT_EQ(q->RecordCount(), 2);
}

TEST_P(DataSetTest, JoinedAndCalculatedColumnsAreNeverWritten) {
    AddRow("Lazić", "Mila", "020");
    auto q = MakeQuery();
    q->AddField<TStringField>("shown", 10).SetCalculated(true);  // no column at all
    q->Open();
    const auto id = q->FieldByName("personid").AsLargeInt();
    // Any UPDATE now would find no row and raise: so a post that raises nothing sent nothing.
    conn->ExecSQL("DELETE FROM person WHERE personid = :id", {{"id", qlonglong(id)}});
    q->Edit();
    q->FieldByName("Calc").SetAsInteger(7);
    q->FieldByName("description").SetAsString("Promenjeno");
    q->FieldByName("shown").SetAsString("x");
    // All three changed fields lie outside the person table. The post therefore has no column to
    // write, yet it ends the edit and keeps the new values in the dataset's row.
    EXPECT_NO_THROW(q->Post());
    EXPECT_EQ(q->FieldByName("Calc").AsInteger(), 7);
    EXPECT_EQ(q->FieldByName("description").AsString(), "Promenjeno");
    EXPECT_EQ(q->FieldByName("shown").AsString(), "x");
    auto s = conn->OpenCursor("SELECT description FROM state WHERE stateid = 1");
    // The description was changed in the dataset only. The state row, which other persons may
    // share, must still read "Radi".
    ASSERT_TRUE(s->Next());
    EXPECT_EQ(std::string(s->Text(0)), "Radi");
}

TEST_P(DataSetTest, UpdateOrDeleteOfARowGoneRaisesAndKeepsTheEdit) {
    AddRow("Kostić", "Pera", "030");
    AddRow("Lukić", "Zoran", "031");
    auto q = MakeQuery();
    q->Open();
    const auto id = q->FieldByName("personid").AsLargeInt();
    // The row vanishes through another connection while the dataset still holds it, so the update
    // and the delete below match no row in the table.
    NewConnection()->ExecSQL("DELETE FROM person WHERE personid = :id", {{"id", qlonglong(id)}});
    q->Edit();
    q->FieldByName("firstname").SetAsString("Petar");
    // An update that touches no row counts as a failure. The dataset stays in dsEdit with "Petar"
    // still in the field, so the user loses nothing and can decide what to do.
    EXPECT_THROW(q->Post(), DataSetError);
    EXPECT_EQ(q->State(), TDataSetState::dsEdit);
    EXPECT_EQ(q->FieldByName("firstname").AsString(), "Petar");
    q->Cancel();
    // Delete follows the same rule: the table had nothing to delete, so the row is not taken out
    // of the dataset and the cursor stays on it.
    EXPECT_THROW(q->Delete(), DataSetError);
    EXPECT_EQ(q->RecordCount(), 2);
    EXPECT_EQ(q->FieldByName("lastname").AsString(), "Kostić");
    q->Next();
    q->Delete();
    EXPECT_EQ(q->RecordCount(), 1);
    // The dataset keeps the stale first row, so it counts 1 while the table counts 0: one row went
    // through the other connection and one through Delete.
    EXPECT_EQ(Count(), 0);
}

TEST_P(DataSetTest, RefusedPostKeepsTheRowInInsertWithTheUsersValues) {
    auto q = MakeQuery();
    q->Open();
    // The handler captures this flag by reference. One insert can so meet two refusals in turn,
    // first from BeforePost and then from the database, and must survive both.
    bool refuse = true;
    q->BeforePost = [&](TDataSet&) {
        if (refuse) throw ValidationError("Kod je obavezan");
    };
    q->Append();
    q->FieldByName("firstname").SetAsString("Ema");
    EXPECT_THROW(q->Post(), ValidationError);
    EXPECT_EQ(q->State(), TDataSetState::dsInsert);
    EXPECT_EQ(q->FieldByName("firstname").AsString(), "Ema");
    refuse = false;
    // lastname is NOT NULL without a default: the database refuses.
    EXPECT_THROW(q->Post(), DatabaseError);
    EXPECT_EQ(q->State(), TDataSetState::dsInsert);
    EXPECT_EQ(q->FieldByName("firstname").AsString(), "Ema");
    EXPECT_EQ(Count(), 0);
    q->FieldByName("lastname").SetAsString("Simić");
    // The third post of the same pending row succeeds once the last name is filled in. The
    // refusals before it left nothing behind in the table, so the count is exactly 1.
    q->Post();
    EXPECT_EQ(Count(), 1);
}

TEST_P(DataSetTest, RefusedFieldValuesNameTheLabelAndKeepTheEdit) {
    AddRow("Tomić", "Vera", "040");
    auto q = MakeQuery();
    q->Open();
    q->Edit();
    // A good change is made first, to show after the loop that the refusals in other fields did
    // not undo it.
    q->FieldByName("firstname").SetAsString("Verica");
    struct Case {
        const char* field;
        QString text;
        const char* label;
    };
    // The last name takes 30 characters, so 31 are refused, and Cyrillic letters and ø do not
    // exist in code page 1250. The number 70000 does not fit 16 bits. The dates name a day and a
    // month that do not exist.
    const Case cases[] = {
        {"lastname", QString(31, QLatin1Char('x')), "Prezime"},
        {"lastname", QString::fromUtf8("Жарко"), "Prezime"},
        {"lastname", QString::fromUtf8("Müller ø"), "Prezime"},
        {"kids", "dva", "Dece"},
        {"kids", "70000", "Dece"},
        {"salary", "12x", "Plata"},
        {"birthdate", "31.02.2020", "Datum rođenja"},
        {"birthdate", "2021-13-01", "Datum rođenja"},
        {"active", "možda", "Aktivan"},
    };
    for (const Case& c : cases) {
        TField& f = q->FieldByName(c.field);
        // The value is read afresh for each case, as the check after the catch must find the field
        // exactly as it was before the refused text.
        const QVariant before = f.Value();
        try {
            f.SetText(c.text);
            ADD_FAILURE() << c.field << " took " << c.text.toStdString();
        } catch (const ValidationError& e) {
            EXPECT_THAT(e.message().toStdString(), HasSubstr(c.label)) << c.field;
        }
        EXPECT_EQ(f.Value(), before) << c.field;
    }
    EXPECT_EQ(q->State(), TDataSetState::dsEdit);
    EXPECT_EQ(q->FieldByName("firstname").AsString(), "Verica");
    // Code page 1250 letters of the region pass, at the full width.
    q->FieldByName("lastname").SetAsString(QString::fromUtf8("ČćĐđŠšŽž Äß") + QString(19, QLatin1Char('a')));
    // Dates are read as day, month, year with an optional closing dot, so this is 1 February 2003.
    // The amount on the next line uses a decimal comma and is shown again as 1234.50. The last
    // name above is 11 characters plus 19, exactly 30.
    q->FieldByName("birthdate").SetText("1.2.2003.");
    q->FieldByName("salary").SetText("1234,5");
    q->Post();
    const auto id = q->FieldByName("personid").AsLargeInt();
    EXPECT_EQ(Stored("lastname", id), QString::fromUtf8("ČćĐđŠšŽž Äß") + QString(19, QLatin1Char('a')));
    EXPECT_EQ(Stored("birthdate", id), "2003-02-01");
    EXPECT_EQ(q->FieldByName("salary").DisplayText(), "1234.50");
}

TEST_P(DataSetTest, DatesOutsideYearsOneTo9999AreRefusedAtTheField) {
    AddRow("Tomić", "Vera", "040");
    auto q = MakeQuery();
    q->Open();
    q->Edit();
    TField& birthdate = q->FieldByName("birthdate");
    birthdate.SetAsDate(QDate(1990, 5, 6));
    // The cases come in as text, as a QDate and as a QDateTime through SetValue, so the range must
    // hold on each of these ways in. Qt has no year 0: 31.12.-001 is the day just before the
    // allowed range, and 1 January 10000 the day just after it.
    const std::function<void()> refused[] = {
        [&] { birthdate.SetText("1.1.-005"); },
        [&] { birthdate.SetText("31.12.-001"); },
        [&] { birthdate.SetAsDate(QDate(-5, 1, 1)); },
        [&] { birthdate.SetAsDate(QDate(10000, 1, 1)); },
        [&] { birthdate.SetValue(QDateTime(QDate(-4714, 11, 24), QTime(12, 0))); },
    };
    for (std::size_t i = 0; i < std::size(refused); ++i) {
        try {
            refused[i]();
            ADD_FAILURE() << "case " << i << " took the date";
        } catch (const ValidationError& e) {
            EXPECT_THAT(e.message().toStdString(), HasSubstr("Datum rođenja")) << i;
            EXPECT_THAT(e.message().toStdString(), HasSubstr("1 do 9999")) << i;
        }
        // Each refusal must leave the date set before the loop, so no case can influence the next
        // one.
        EXPECT_EQ(birthdate.AsDate(), QDate(1990, 5, 6)) << i;
    }
    EXPECT_EQ(q->State(), TDataSetState::dsEdit);
    // The ends of the range are stored and read back as they are.
    for (const QDate& date : {QDate(1, 1, 1), QDate(9999, 12, 31)}) {
        birthdate.SetAsDate(date);
        q->Post();
        const auto id = q->FieldByName("personid").AsLargeInt();
        EXPECT_EQ(Stored("birthdate", id), date.toString(Qt::ISODate));
        // Closing and opening again makes the field read the date from the database and not from
        // the row just posted.
        q->Close();
        q->Open();
        EXPECT_EQ(q->FieldByName("birthdate").AsDate(), date);
        // The next pass needs an open edit for SetAsDate, as the first pass had from before the
        // loop. After the last pass this edit is left over, and the Cancel below ends it.
        q->Edit();
    }
    q->Cancel();
}

TEST_P(DataSetTest, SortsSerbianLatinWithoutCaseAndLocatesExactly) {
    const QStringList names = {"Žarić", "zorić", "Šarić",     "Savić", "Đorđević", "Dragić",
                               "ćirić", "Čolić", "Cvetković", "Ana",   "ana",      "Ćosić"};
    // Codes run down from 100, so "Ana" gets 91 and "ana" gets 90. The first names are all equal,
    // which leaves the code to decide between those two.
    for (int i = 0; i < names.size(); ++i) AddRow(names[i], "X", QString::number(100 - i));
    auto q = MakeQuery();
    q->SetSortedFields("lastname, firstname, code");
    q->Open();
    QStringList got;
    for (q->First(); !q->Eof(); q->Next()) got << q->FieldByName("lastname").AsString();
    // Equal without case: the code decides ("ana" has the smaller code).
    const QStringList want = {"ana",    "Ana",      "Cvetković", "Čolić", "ćirić", "Ćosić",
                              "Dragić", "Đorđević", "Savić",     "Šarić", "zorić", "Žarić"};
    EXPECT_EQ(got, want);

    // Unlike the sort, Locate compares case and the whole value: "savić" and "Savi" find nothing.
    // A failed search leaves the cursor where it was, still on record 9.
    EXPECT_TRUE(q->Locate("lastname", "Savić"));
    EXPECT_EQ(q->RecNo(), 9);
    EXPECT_FALSE(q->Locate("lastname", "savić"));
    EXPECT_FALSE(q->Locate("lastname", "Savi"));
    EXPECT_EQ(q->RecNo(), 9);
    EXPECT_TRUE(q->Locate("code", "100"));
    EXPECT_EQ(q->FieldByName("lastname").AsString(), "Žarić");

    // A posted change of a sort field moves the row; the cursor stays on it.
    q->Edit();
    q->FieldByName("lastname").SetAsString("Aaa");
    q->Post();
    // "Aaa" sorts before "ana", so the row goes from the last place to the first and the cursor
    // goes with it.
    EXPECT_EQ(q->RecNo(), 1);
    EXPECT_EQ(q->FieldByName("code").AsString(), "100");

    q->SetSortedFields("kids DESC, code DESC");  // code is text: "100" < "89"
    // All rows have 2 kids, so the code alone decides, compared as text in descending order.
    q->First();
    EXPECT_EQ(q->FieldByName("code").AsString(), "99");
    q->Last();
    EXPECT_EQ(q->FieldByName("code").AsString(), "100");
    // A sort field that does not exist is refused when the sort is set.
    EXPECT_THROW(q->SetSortedFields("nosuch"), DataSetError);
}

// Keys of rare letters and symbols, keys alike in more than their first bytes,
// nulls and equal keys: the same order when the rows are sorted as they load and
// when an open dataset is sorted again.
TEST_P(DataSetTest, SortsRareLettersLongKeysNullsAndEqualKeysInOrder) {
    const QString longName = QString::fromUtf8("Aleksandrovićević-Jovanović");
    struct Row {
        const char* last;
        const char* first;  // nullptr: NULL
        const char* code;
    };
    const Row rows[] = {
        {"Bab", "X", "01"},
        {"Ába", "X", "02"},  // á after every plain a, before b
        {"Azzz", "X", "03"},
        {"Łan", "X", "04"},  // ł after l
        {"Lzz", "X", "05"},
        {"§ 1", "X", "06"},  // a symbol after every letter
        {"Žarić", "X", "07"},
        {"1-a", "X", "08"},  // digits before letters
        {"Aleksandrovićević-Jovanović", "Ivan", "10"},
        {"Aleksandrovićević-Jovanovac", "Ivan", "11"},   // differs past the inline bytes
        {"ALEKSANDROVIĆEVIĆ-JOVANOVIĆ", "Ivan", "10"},   // equal to the first without case: stored order
        {"Aleksandrovićević-Jovanović", nullptr, "12"},  // null first
        {"Aleksandrovićević-Jovanović", "Ivan", "09"},
    };
    for (const Row& r : rows) {
        if (r.first)
            AddRow(QString::fromUtf8(r.last), QString::fromUtf8(r.first), r.code);
        else
            conn->ExecSQL("INSERT INTO person (lastname, firstname, code, kids, stateid) VALUES (:l, NULL, :c, 2, 1)",
                          {{"l", QString::fromUtf8(r.last)}, {"c", QString(r.code)}});
    }
    // Traced from the rows: "1-a" leads (08), then the long name ending in "ac" (11), then its
    // sister with a null first name (12), then the equal names by code (09, 10, 10). Azzz (03),
    // Ába (02), Bab (01), Lzz (05), Łan (04), Žarić (07) and the symbol (06) follow.
    const QStringList want = {"08", "11", "12", "09", "10", "10", "03", "02", "01", "05", "04", "07", "06"};
    auto codes = [](TZQuery& q) {
        QStringList got;
        for (q.First(); !q.Eof(); q.Next()) got << q.FieldByName("code").AsString();
        return got;
    };
    auto q = MakeQuery();
    q->SetSortedFields("lastname, firstname, code");
    q->Open();
    EXPECT_EQ(codes(*q), want);
    // The two rows with code 10 keep the order they were stored in.
    q->Locate("code", "10");
    // Both rows have code 10 and differ only in case. The mixed-case one was inserted first, so
    // finding it first shows that stored order was kept.
    EXPECT_EQ(q->FieldByName("lastname").AsString(), longName);
    // Dropping the sort in between makes the next call sort an open dataset anew, where the first
    // run sorted the rows while loading.
    q->SetSortedFields("");
    q->SetSortedFields("lastname, firstname, code");
    EXPECT_EQ(codes(*q), want);
    q->Locate("code", "10");
    EXPECT_EQ(q->FieldByName("lastname").AsString(), longName);

    // Descending: the null last, the rest by code.
    q->SetSortedFields("firstname DESC, code");
    QStringList tail = codes(*q);
    EXPECT_EQ(tail.last(), "12");
    // The eight rows named X come first in descending order. The last five are the four named
    // Ivan, by code, and then the null.
    tail = tail.mid(tail.size() - 5);
    EXPECT_EQ(tail, QStringList({"09", "10", "10", "11", "12"}));
}

// A posted row moves alone to its place: after each post the order is the one a
// full sort of the dataset gives and the one a fresh sorted open reads, equal
// keys in stored order, nulls where the sort puts them.
TEST_P(DataSetTest, PostedRowMovesToWhereTheFullSortPutsIt) {
    // No code in this sort: rows alike in both names are told apart by stored order alone. Because
    // firstname runs downward, a null comes last among equal last names.
    const char* const sortedBy = "lastname, firstname DESC";
    struct Start {
        const char* last;
        const char* first;  // nullptr: NULL
        const char* code;
    };
    const Start rows[] = {{"Bab", "X", "01"},     {"Cvet", "Ana", "02"}, {"Cvet", "Ana", "03"},
                          {"Dra", nullptr, "04"}, {"Ema", "Ema", "05"},  {"Ema", "Ema", "06"},
                          {"Ana", "B", "07"},     {"Žar", "X", "08"},    {"Cvet", "Ana", "09"}};
    for (const Start& r : rows) {
        if (r.first)
            AddRow(QString::fromUtf8(r.last), r.first, r.code);
        else
            conn->ExecSQL("INSERT INTO person (lastname, firstname, code, kids, stateid) VALUES (:l, NULL, :c, 2, 1)",
                          {{"l", QString::fromUtf8(r.last)}, {"c", QString(r.code)}});
    }
    // This walk moves the cursor to the end, so anything that depends on the current row must be
    // read before calling it.
    auto codes = [](TZQuery& q) {
        QStringList got;
        for (q.First(); !q.Eof(); q.Next()) got << q.FieldByName("code").AsString();
        return got;
    };
    struct Case {
        const char* what;
        const char* code;  // the row edited; nullptr: a new row
        const char* last;
        const char* first;  // nullptr: NULL
        const char* newCode;
    };
    // The cases build on each other, so their order matters. After case 06 the Cvet rows stand 02,
    // 03, 04, 06, 09. Nulling 03 gives 02, 04, 06, 09, 03, and nulling 02 gives 04, 06, 09, 02,
    // 03: two nulls are equal keys, so 02 goes before 03.
    const Case cases[] = {
        {"up", "08", "Aaa", "X", nullptr},
        {"down", "07", "Zzz", "B", nullptr},
        {"to the start", "05", "1-a", "X", nullptr},
        {"to the end", "01", "§ x", "X", nullptr},
        {"onto equal keys, stored before them", "04", "Cvet", "Ana", nullptr},
        {"onto equal keys, stored after them", "06", "Cvet", "Ana", nullptr},
        {"a null among equal last names (last, descending)", "03", "Cvet", nullptr, nullptr},
        {"second null: stored order", "02", "Cvet", nullptr, nullptr},
        {"away from the equal keys", "09", "Bab", "Y", nullptr},
        {"back onto them", "09", "Cvet", "Ana", nullptr},
        {"same place", "08", "Aab", "X", nullptr},
        {"a key past its inline bytes", "05", "Aleksandrovićević-Jovanović", "X", nullptr},
        {"beside it, differing past them", "07", "Aleksandrovićević-Jovanovac", "X", nullptr},
        {"equal to it past them", "01", "ALEKSANDROVIĆEVIĆ-JOVANOVIĆ", "X", nullptr},
        {"new row onto equal keys", nullptr, "Cvet", "Ana", "20"},
        {"new row at the start", nullptr, "0", "X", "21"},
        {"new row with a null", nullptr, "Cvet", nullptr, "22"},
        {"new row at the end", nullptr, "Žžž", "X", "23"},
    };
    auto q = MakeQuery();
    q->SetSortedFields(sortedBy);
    q->Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.code) {
            ASSERT_TRUE(q->Locate("code", c.code));
            q->Edit();
        } else {
            q->Append();
            // The new code lets the checks below find the appended row in the lists. It is not a
            // sort field, so it does not affect the place.
            q->FieldByName("code").SetAsString(c.newCode);
        }
        q->FieldByName("lastname").SetAsString(QString::fromUtf8(c.last));
        if (c.first)
            q->FieldByName("firstname").SetAsString(c.first);
        else
            q->FieldByName("firstname").Clear();
        q->Post();
        const QString posted = c.code ? c.code : c.newCode;
        EXPECT_EQ(q->FieldByName("code").AsString(), posted);
        // Taken before codes() runs, while the cursor still stands on the posted row.
        const int recNo = q->RecNo();

        const QStringList got = codes(*q);
        auto fresh = MakeQuery();
        fresh->SetSortedFields(sortedBy);
        fresh->Open();
        EXPECT_EQ(got, codes(*fresh));
        // RecNo counts from 1 and indexOf from 0. Codes are unique in this test, so indexOf cannot
        // hit another row.
        EXPECT_EQ(got.indexOf(posted) + 1, recNo);
        // Clearing and setting the sort forces a full sort of the same rows, to compare with the
        // single move. It also leaves the dataset sorted for the next case.
        q->SetSortedFields("");
        q->SetSortedFields(sortedBy);
        EXPECT_EQ(codes(*q), got);
    }
}

// A result of some tens of megabytes (past the store's heap pieces, across the
// regions it carves its blocks and texts from) reads back intact, nulls included.
TEST_P(DataSetTest, LargeResultReadsBackIntact) {
    constexpr int Rows = 110000;
    const bool my = engine() == Engine::MySQL;
    // MySQL reads || as a logical OR by default, so text has to be joined with CONCAT there.
    const auto cat = [my](const QStringList& parts) {
        return my ? "CONCAT(" + parts.join(", ") + ")" : parts.join(" || ");
    };
    // Fifteen x either way. SQLite has no REPEAT, but its printf repeats a character up to the
    // given precision. The notes work alike: 22 blanks, each replaced by the word.
    const QString xs = my ? "REPEAT('x', 15)" : "printf('%.15c', 'x')";
    const QString notes = my ? "REPEAT('beleška ', 22)" : "replace(printf('%22s', ''), ' ', 'beleška ')";
    // Numbers 1..Rows from two copies of 0..999 (MariaDB stops a recursion at 1000 steps).
    const QString i = "(a.i * 1000 + b.i + 1)";
    // The outer factor runs 0 to 109 and the inner 0 to 999, so the numbers go from 1 to 109 *
    // 1000 + 999 + 1 = 110000 without gaps. A six-digit number makes the last name 8 + 6 + 1 + 15
    // = 30 characters, the full width of the field.
    conn->ExecSQL(
        "INSERT INTO person (lastname, firstname, code, kids, stateid, note) "
        "WITH RECURSIVE t(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM t WHERE i < 999) SELECT " +
        cat({"'Prezime-'", i, "'-'", xs}) + ", CASE WHEN " + i + " % 7 = 0 THEN NULL ELSE " + cat({"'Ime'", i}) +
        " END, " + cat({"'K'", i}) + ", " + i + " % 5, 1, " + cat({i, "'|'", notes}) +
        " FROM t AS a, t AS b WHERE a.i < " + QString::number(Rows / 1000));
    auto q = MakeQuery();
    q->SetSortedFields("code DESC");
    q->Open();
    // An ASSERT, because the loop below reads cells by row number up to this count.
    ASSERT_EQ(q->RecordCount(), Rows);
    TField& last = q->FieldByName("lastname");
    TField& first = q->FieldByName("firstname");
    TField& note = q->FieldByName("note");
    TField& kids = q->FieldByName("kids");
    const QString noteTail = QString("beleška ").repeated(22);
    // The loop stops after five bad rows, so a broken store does not print a hundred thousand
    // failures.
    int bad = 0;
    for (int row = 0; row < Rows && bad < 5; ++row) {
        const QString code = q->CellValue(row, q->FieldByName("code")).toString();
        // The rows are sorted by code as text, so the row index does not tell the number. It is
        // taken from the code after its "K" and the other cells are checked against it.
        const int i = code.mid(1).toInt();
        // For i = 14 the row must hold "Prezime-14-" and the x's, a null first name since 14 is a
        // multiple of 7, a note starting "14|", and 4 kids. The null is asked for through
        // CellIsNull, as an empty text would not be the same.
        const bool ok =
            i >= 1 && i <= Rows && q->CellValue(row, last).toString() == QString("Prezime-%1-xxxxxxxxxxxxxxx").arg(i) &&
            (i % 7 == 0 ? q->CellIsNull(row, first) : q->CellValue(row, first).toString() == QString("Ime%1").arg(i)) &&
            q->CellValue(row, note).toString() == QString::number(i) + '|' + noteTail &&
            q->CellValue(row, kids).toInt() == i % 5;
        if (!ok) {
            ++bad;
            ADD_FAILURE() << "row " << row << " code " << code.toStdString();
        }
    }
    q->First();
    // As text "K99999" is the greatest code, above "K110000", so it comes first in descending
    // order.
    EXPECT_EQ(q->FieldByName("code").AsString(), "K99999");
}

TEST_P(DataSetTest, EventsInOrder) {
    AddRow("Jakšić", "Đura", "050");
    auto q = MakeQuery();
    QStringList log;
    // Builds a handler that only logs its event's name. The name is captured as a pointer, which
    // is fine for the string literals passed here.
    auto note = [&](const char* name) { return [&log, name](TDataSet&) { log << name; }; };
    q->AfterOpen = note("AfterOpen");
    q->BeforeInsert = note("BeforeInsert");
    q->OnNewRecord = note("OnNewRecord");
    q->AfterInsert = note("AfterInsert");
    q->BeforeEdit = note("BeforeEdit");
    q->BeforePost = note("BeforePost");
    q->AfterPost = note("AfterPost");
    q->BeforeDelete = note("BeforeDelete");
    q->AfterDelete = note("AfterDelete");
    q->OnStateChange = [&](TDataSet& ds) { log << QString("State%1").arg(int(ds.State())); };
    q->FieldByName("firstname").OnChange = [&](TField& f) { log << "Change:" + f.AsString(); };
    q->Open();
    q->Append();
    q->FieldByName("lastname").SetAsString("Nov");
    q->FieldByName("firstname").SetAsString("Ivo");
    q->Post();
    q->Delete();
    // State1 is browse and State3 is insert. The state changes before AfterOpen and OnNewRecord
    // run, and a post returns to browse before AfterPost. Last name has no OnChange handler, so
    // only "Ivo" is logged. The delete starts and ends in browse and logs no state.
    EXPECT_EQ(log, QStringList({"State1", "AfterOpen", "BeforeInsert", "State3", "OnNewRecord", "AfterInsert",
                                "Change:Ivo", "BeforePost", "State1", "AfterPost", "BeforeDelete", "AfterDelete"}));
}

TEST_P(DataSetTest, GetAndSetTextHooks) {
    AddRow("Rakić", "Una", "060");
    auto q = MakeQuery();
    TField& active = q->FieldByName("active");
    active.OnGetText = [](TField& f, QString& text, bool) { text = f.AsBoolean() ? "Da" : "Ne"; };
    active.OnSetText = [](TField& f, const QString& text) { f.SetAsBoolean(text == "Da"); };
    q->Open();
    EXPECT_EQ(active.DisplayText(), "Da");
    q->Edit();
    // The hook compares with "Da" exactly, so "da" sets false. That shows the text went through
    // the hook.
    active.SetText("da");
    EXPECT_FALSE(active.AsBoolean());
    q->Post();
    EXPECT_EQ(Stored("active", q->FieldByName("personid").AsLargeInt()), "N");
    // Text read for a cell by row number passes through OnGetText as well, just as DisplayText
    // does.
    EXPECT_EQ(q->CellText(0, active), "Ne");
}

TEST_P(DataSetTest, DisabledControlsHearNothingUntilOneReset) {
    for (int i = 0; i < 3; ++i) AddRow("P" + QString::number(i), "X", QString::number(i));
    auto q = MakeQuery();
    // Declared after the query, so it is destroyed first and does not outlive the dataset it
    // watches.
    TDataSource ds(q.get());
    int resets = 0, others = 0;
    QObject::connect(&ds, &TDataSource::reset, [&] { ++resets; });
    QObject::connect(&ds, &TDataSource::dataChanged, [&](TField*) { ++others; });
    QObject::connect(&ds, &TDataSource::stateChanged, [&] { ++others; });
    QObject::connect(&ds, &TDataSource::rowChanged, [&](int) { ++others; });
    q->DisableControls();
    // The calls are counted: two disables need two enables, and the first EnableControls below
    // must still leave the controls disabled and the signals silent.
    q->DisableControls();
    q->Open();
    q->SetSortedFields("code DESC");
    for (q->First(); !q->Eof(); q->Next()) {
        q->Edit();
        // Calc is not a sort field, so the post does not move the row and the loop meets each row
        // once. The edits, posts and moves would otherwise raise signals, none of which may get
        // through.
        q->FieldByName("Calc").SetAsInteger(5);
        q->Post();
    }
    q->EnableControls();
    EXPECT_TRUE(q->ControlsDisabled());
    EXPECT_EQ(resets + others, 0);
    q->EnableControls();
    EXPECT_FALSE(q->ControlsDisabled());
    // Everything missed is made up for by one reset. The check comes before First, which is there
    // to show that ordinary signals flow again.
    EXPECT_EQ(resets, 1);
    q->First();
    EXPECT_GT(others, 0);
}

// The checks before a post read emptiness through FieldIsBlank: null, or text of
// only blanks as QChar::isSpace tells, whether the text is the stored row's or
// the pending edit's; FieldAssigned tells the pending edit's own fields.
TEST_P(DataSetTest, BlankAndAssignedFollowTheStoredRowAndThePendingEdit) {
    using Row = ovintra::test::TBlankValue;
    // Each row carries its case name in lastname, for Locate, and the value under test in code.
    // Kids is null exactly when the code is, which gives a number field to check beside the text.
    const std::vector<Row>& rows = ovintra::test::BlankValues();
    const QString nbsp = ovintra::test::NoBreakSpace();
    for (const Row& r : rows)
        conn->ExecSQL("INSERT INTO person (lastname, code, kids) VALUES (:l, :c, :k)",
                      {{"l", QString(r.name)}, {"c", r.value}, {"k", r.value.isNull() ? QVariant() : QVariant(0)}});

    auto q = MakeQuery();
    q->Open();
    TField& code = q->FieldByName("code");
    TField& kids = q->FieldByName("kids");
    // all_of is true for an empty range, so an empty text counts as blank.
    const auto onlyBlanks = [](const QString& text) {
        return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace(); });
    };
    // A second opinion worked out from the value the field returns. FieldIsBlank must agree with
    // it at each step.
    const auto blankAsRead = [&] { return code.IsNull() || onlyBlanks(code.AsString()); };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_TRUE(q->Locate("lastname", QString(r.name)));
        EXPECT_EQ(q->FieldIsBlank(code), r.blank);
        EXPECT_EQ(blankAsRead(), r.blank) << "the value the field reads agrees";
        EXPECT_EQ(q->FieldIsBlank(kids), r.value.isNull()) << "a number is blank only when null";
        EXPECT_FALSE(q->FieldAssigned(code)) << "nothing is assigned while browsing";
    }

    const std::vector<ovintra::test::TBlankAssignment>& edits = ovintra::test::BlankAssignments();
    // Every assignment runs twice, first cancelled and then posted. Both ways must leave the row
    // as it was found, since later assignments may use the same row.
    for (const bool post : {false, true}) {
        for (const auto& a : edits) {
            SCOPED_TRACE(std::string(a.row) + " given '" + a.value.toString().toStdString() + "'" +
                         (post ? ", posted" : ", cancelled"));
            ASSERT_TRUE(q->Locate("lastname", QString(a.row)));
            const bool storedBlank = q->FieldIsBlank(code);
            const QVariant storedValue = code.Value();
            const auto id = q->FieldByName("personid").AsLargeInt();
            q->Edit();
            // Starting an edit assigns nothing: until a value is entered, emptiness is still that
            // of the stored row.
            EXPECT_FALSE(q->FieldAssigned(code));
            EXPECT_EQ(q->FieldIsBlank(code), storedBlank);
            // Null goes in through Clear, because setting an empty text is a different assignment.
            if (a.value.isNull())
                code.Clear();
            else
                code.SetAsString(a.value.toString());
            EXPECT_TRUE(q->FieldAssigned(code));
            // Assigning one field must not mark another.
            EXPECT_FALSE(q->FieldAssigned(kids));
            EXPECT_EQ(q->FieldIsBlank(code), a.blank);
            EXPECT_EQ(blankAsRead(), a.blank);
            if (!post) {
                q->Cancel();
                // Cancel drops the pending edit, and with it the assigned mark and the entered
                // value.
                EXPECT_FALSE(q->FieldAssigned(code));
                EXPECT_EQ(q->FieldIsBlank(code), storedBlank);
                EXPECT_EQ(code.Value(), storedValue);
                continue;
            }
            q->Post();
            // Once posted there is no pending edit left, so nothing counts as assigned even though
            // the value stays.
            EXPECT_FALSE(q->FieldAssigned(code));
            EXPECT_EQ(q->FieldIsBlank(code), a.blank) << "the posted row reads as it was entered";
            EXPECT_EQ(blankAsRead(), a.blank);
            const QVariant inDb = Stored("code", id);
            EXPECT_EQ(inDb.isNull() || onlyBlanks(inDb.toString()), a.blank) << "and so does the database";
            // Put the row back for the next assignment to the same row.
            q->Edit();
            // SetValue takes the saved variant as it is, so a stored null goes back as null and
            // not as an empty text.
            code.SetValue(storedValue);
            q->Post();
            EXPECT_EQ(q->FieldIsBlank(code), storedBlank);
        }
    }

    // A new row: nothing assigned and nothing there until a value is entered.
    q->Append();
    EXPECT_FALSE(q->FieldAssigned(code));
    EXPECT_TRUE(q->FieldIsBlank(code));
    code.SetAsString(QString::fromUtf8("Č"));
    EXPECT_TRUE(q->FieldAssigned(code));
    EXPECT_FALSE(q->FieldIsBlank(code));
    // A no-break space is a space to QChar::isSpace, so entering it alone leaves the field blank
    // though it is assigned.
    code.SetAsString(nbsp);
    EXPECT_TRUE(q->FieldIsBlank(code));
    q->Cancel();
    // The loops only updated existing rows and this insert was cancelled, so the table holds as
    // many rows as at the start.
    EXPECT_EQ(Count(), static_cast<std::int64_t>(rows.size()));
}

// Runs every TEST_P above for the engines. A parameterized suite runs nothing until it is
// instantiated.
OVINTRA_INSTANTIATE_ENGINES(DataSetTest);

}  // namespace
