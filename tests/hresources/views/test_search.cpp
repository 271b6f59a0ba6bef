// The employee search through its real frame, with the list frame bound to the
// same dataset, on both engines: every key, the bad-input cases, the sort, the
// detached list, and the working-years pass.

#include "ViewsFixture.h"
#include "host/HostTexts.h"
#include "hresources/data/HResourcesDMUnit.h"
#include "hresources/views/HResourcesNavigatorUnit.h"
#include "hresources/views/HResourcesViewerUnit.h"
#include "platform/widgets/TDBGrid.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace ovintra;
using namespace ovintra::hresources;

namespace {

// Seeds twelve employees and three working states, then drives the search keys and the find button
// and reads the outcome from the dataset. SetUp puts navigator and viewer side by side in one
// shown widget; both work on EmployeeZQ of HResourcesDM, so a search in the navigator shows in the
// viewer's list. Find clears the keys, fills the given ones, clicks and returns the rows in list
// order; Codes reduces them to sorted codes. ParseSQL is called directly where a test looks at the
// statement instead of the rows. Expected results rest on the seeded rows, so a change there
// reaches many cases.
class SearchTest : public viewtest::ViewsTest {
protected:
    // The base SetUp may skip or fail fatally, and GoogleTest still carries on with this body, so
    // the early return keeps the seeding off a fixture that is not ready.
    void SetUp() override {
        ViewsTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The states go in first because the employees refer to them by number: 1 is Radi and 2 is
        // Bolovanje, in insertion order. No employee has the third.
        Conn().ExecSQL(
            "INSERT INTO workingstate (code, description) VALUES ('RA', 'Radi'), ('BO', 'Bolovanje'), "
            "('PO', 'Porodiljsko')");
        // These 13 digits are also the first 13 of the 14 that employee 002 has, so an exact match
        // gives one row where a prefix match would give two.
        Employee("Petrović", "Marko", "001",
                 {{"active", "Y"},
                  {"personalidentificator", "1234567890123"},
                  {"vocation", "Programer"},
                  {"organizationunit", "Razvoj"},
                  {"suborganizationunit", "Tim A"},
                  {"workingstateid", 1}});
        Employee("Petrović", "Ana", "002",
                 {{"active", "N"},
                  {"personalidentificator", "12345678901234"},
                  {"vocation", "Projektant"},
                  {"contracttype", "Određeno"},
                  {"workingstateid", 2}});
        // State 99 has no row in workingstate. The employee must still be listed when the search
        // says nothing about the state, so this row shows whether the join drops people.
        Employee("Apetić", "Jovan", "003", {{"workingstateid", 99}});
        // 004, 005 and 008 begin with Č, C and Ć, so folding letters to their base, or sorting by
        // plain code points, would change the expected lists.
        Employee("Čolić", "Đorđe", "004");
        Employee("Colić", "Zoran", "005");
        Employee("Šarić", "Željko", "006");
        Employee("Đurić", "Ćamil", "007");
        Employee("Ćosić", "Žana", "008");
        Employee("O'Brien", "Sean", "009");
        Employee("Back\\slash", "Ivan", "010");
        Employee("Sto%ić", "Mira", "011");
        // Inserted last with the same name as 002 but a lower code, so it precedes 002 only if the
        // code takes part in the sort.
        Employee("Petrović", "Ana", "000");

        // The forms take host_ as parent and Qt deletes children with it, which is why navigator
        // and viewer are plain pointers that must not be deleted on their own.
        host_ = std::make_unique<QWidget>();
        auto* layout = new QHBoxLayout(host_.get());
        navigator = new THResourcesNavigatorForm(host_.get());
        viewer = new THResourcesViewerForm(host_.get());
        layout->addWidget(navigator);
        layout->addWidget(viewer);
        host_->resize(1000, 500);
        host_->show();
    }
    // The frames are bound to the shared dataset, so they go while the base fixture still stands.
    void TearDown() override {
        host_.reset();
        ViewsTest::TearDown();
    }

    // Fills the keys (all others empty), presses the find button and returns
    // "lastname firstname code" of every listed row, in list order.
    QStringList Find(const std::map<QString, QString>& values) {
        // The key editor keeps its values from one click to the next; leftovers of an earlier call
        // would narrow this search.
        for (const QString& key : navigator->SearchVLE->Keys()) navigator->SearchVLE->SetValues(key, {});
        for (const auto& [key, value] : values) navigator->SearchVLE->SetValues(key, value);
        navigator->FindButton->click();
        QStringList rows;
        db::TZQuery& q = *HResourcesDM->EmployeeZQ;
        // The marker keeps a closed dataset apart from an open one without matches, which returns
        // an empty list.
        if (!q.Active()) return {"<closed>"};
        for (int row = 0; row < q.RowCount(); ++row)
            rows << q.CellText(row, *HResourcesDM->EmployeeZQlastname) + " " +
                        q.CellText(row, *HResourcesDM->EmployeeZQfirstname) + " " +
                        q.CellText(row, *HResourcesDM->EmployeeZQcode);
        return rows;
    }
    QStringList Find(const QString& key, const QString& value) {
        return Find(std::map<QString, QString>{{key, value}});
    }
    // Keeps the part of a row after its last blank, so "Petrović Ana 002" gives "002". The result
    // is sorted and so independent of the list order; expected codes must be written in ascending
    // order.
    QStringList Codes(const std::map<QString, QString>& values) {
        QStringList codes;
        for (const QString& row : Find(values)) codes << row.section(' ', -1);
        codes.sort();
        return codes;
    }

    std::unique_ptr<QWidget> host_;
    THResourcesNavigatorForm* navigator = nullptr;
    THResourcesViewerForm* viewer = nullptr;
};

TEST_P(SearchTest, KeysCaptionsAndPickListsFromTheDatabase) {
    EXPECT_TRUE(navigator->SearchPropsSet);
    EXPECT_TRUE(navigator->property("SearchPropsSet").toBool());
    const QStringList keys{"lastname",
                           "firstname",
                           "code",
                           "active",
                           "personalidentificator",
                           "contracttype",
                           "vocation",
                           "organizationunit",
                           "suborganizationunit",
                           "workingstate"};
    EXPECT_EQ(navigator->SearchVLE->Keys(), keys);
    // Parallel to keys: the loop pairs captions[i] with keys[i], so a new search key needs an
    // entry at the same place in both lists.
    const QStringList captions{
        "Prezime",         "Ime",         "Kod", "Aktivan", "JMBG", "Tip ugovora", "Radno mesto", "Organizaciona jed.",
        "Pod organ. jed.", "Radni status"};
    for (int i = 0; i < keys.size(); ++i) EXPECT_EQ(navigator->SearchVLE->KeyCaption(keys[i]), captions[i]);
    EXPECT_EQ(navigator->SearchVLE->ItemProps("active").PickList,
              QStringList({host::HostText(host::ACTIVE_Y_CAP), host::HostText(host::ACTIVE_N_CAP)}));
    EXPECT_TRUE(navigator->SearchVLE->ItemProps("vocation").PickList.contains("Programer"));
    EXPECT_TRUE(navigator->SearchVLE->ItemProps("contracttype").PickList.contains("Određeno"));
    // The employees use just two of the stored states, so a size of 3 means the list comes from
    // the state table and not from the states in use.
    EXPECT_EQ(navigator->SearchVLE->ItemProps("workingstate").PickList.size(), 3);
    EXPECT_TRUE(navigator->SearchVLE->ItemProps("lastname").PickList.isEmpty());

    // Without a connection the keys stay bare until the navigator fills them.
    HResourcesDM->SetZConnection(nullptr);
    THResourcesNavigatorForm bare;
    EXPECT_FALSE(bare.SearchPropsSet);
    EXPECT_EQ(bare.SearchVLE->KeyCaption("lastname"), "lastname");
    EXPECT_TRUE(bare.SearchVLE->ItemProps("active").PickList.isEmpty());
}

TEST_P(SearchTest, AllEmptyFindsEveryoneSortedByNameAndCode) {
    const QStringList rows = Find({});
    ASSERT_EQ(rows.size(), 12);
    EXPECT_EQ(rows.mid(0, 2), QStringList({"Apetić Jovan 003", "Back\\slash Ivan 010"}));
    // Serbian letters after their base letters; equal names by code.
    EXPECT_EQ(rows.mid(2, 3), QStringList({"Colić Zoran 005", "Čolić Đorđe 004", "Ćosić Žana 008"}));
    // Seven rows come before the P names: one A, one B, three C names, one Đ and one O. Equal last
    // names then fall by first name, and the two with the same first name by code, 000 before 002.
    EXPECT_EQ(rows.mid(7, 3), QStringList({"Petrović Ana 000", "Petrović Ana 002", "Petrović Marko 001"}));
    EXPECT_EQ(HResourcesDM->EmployeeZQ->RecNo(), 1);
    EXPECT_EQ(HResourcesDM->EmployeeZQ->SortedFields(), "lastname, firstname, code");
    // Empty keys add no condition at all. A pattern that matches any text would still drop rows
    // with a null in that column.
    EXPECT_FALSE(HResourcesDM->EmployeeZQ->SQL().contains("WHERE"));
}

// One row of the table in EachKeyFindsWhatItShould: name goes to the failure trace, values holds
// the keys to fill, with the rest emptied by Find, and codes lists the expected employees in
// ascending order.
struct KeyCase {
    const char* name;
    std::map<QString, QString> values;
    QStringList codes;
};

// Text keys other than the identity number are prefix patterns: %rić is searched as %rić% and
// finds 006 and 007, and the underscore in P_trović stands for one letter. The identity number is
// compared whole, which makes its percent sign and underscore plain characters. A character the
// code page cannot hold empties the result, even beside a key that matches.
TEST_P(SearchTest, EachKeyFindsWhatItShould) {
    // The active key takes the caption, not the stored letter. A changed yes caption is taken as
    // no, and rows seeded without a value, such as 000, count as active.
    const QString yes = host::HostText(host::ACTIVE_Y_CAP), no = host::HostText(host::ACTIVE_N_CAP);
    const KeyCase cases[] = {
        {"prefix, not inside", {{"lastname", "Pet"}}, {"000", "001", "002"}},
        {"two keys joined with AND", {{"lastname", "Pet"}, {"firstname", "Ana"}}, {"000", "002"}},
        {"code prefix", {{"code", "00"}}, {"000", "001", "002", "003", "004", "005", "006", "007", "008", "009"}},
        {"Serbian small letters", {{"lastname", "čol"}}, {"004"}},
        {"Serbian capitals", {{"lastname", "ČOL"}}, {"004"}},
        {"no folding to the base letter", {{"lastname", "Col"}}, {"005"}},
        {"š and Š", {{"lastname", "šAR"}}, {"006"}},
        {"đ", {{"lastname", "đur"}}, {"007"}},
        {"ć", {{"lastname", "ĆOS"}}, {"008"}},
        {"ž in the first name", {{"firstname", "žan"}}, {"008"}},
        {"đ in the first name", {{"firstname", "ĐOR"}}, {"004"}},
        {"quote as typed", {{"lastname", "O'B"}}, {"009"}},
        {"backslash as typed", {{"lastname", "Back\\s"}}, {"010"}},
        {"trailing backslash", {{"lastname", "Back\\"}}, {"010"}},
        {"backslash is no escape", {{"lastname", "Backs"}}, {}},
        {"% keeps its meaning", {{"lastname", "%rić"}}, {"006", "007"}},
        {"_ keeps its meaning", {{"lastname", "P_trović"}}, {"000", "001", "002"}},
        {"% typed in a name", {{"lastname", "Sto%"}}, {"011"}},
        {"trailing blank as typed", {{"lastname", "Petrović "}}, {}},
        {"leading blank as typed", {{"lastname", " Petrović"}}, {}},
        {"outside the code page", {{"lastname", "Petrović😀"}}, {}},
        {"Cyrillic", {{"firstname", "Ана"}}, {}},
        {"outside the code page beside a match", {{"lastname", "Pet"}, {"vocation", "Ж"}}, {}},
        {"active yes", {{"active", yes}, {"lastname", "Pet"}}, {"000", "001"}},
        {"active no", {{"active", no}}, {"002"}},
        {"active typed differently is no", {{"active", yes.toLower() + "x"}}, {"002"}},
        {"pid exact", {{"personalidentificator", "1234567890123"}}, {"001"}},
        {"pid prefix is not enough", {{"personalidentificator", "123456789012"}}, {}},
        {"pid wildcard is literal", {{"personalidentificator", "12345678901%"}}, {}},
        {"pid trailing blank", {{"personalidentificator", "1234567890123  "}}, {"001"}},
        {"pid leading blank", {{"personalidentificator", " 1234567890123"}}, {}},
        {"pid underscore is literal", {{"personalidentificator", "123456789012_"}}, {}},
        {"pid blank", {{"personalidentificator", "   "}}, {}},
        {"contract type", {{"contracttype", "Odr"}}, {"002"}},
        {"vocation", {{"vocation", "Pro"}}, {"001", "002"}},
        {"organization unit", {{"organizationunit", "raz"}}, {"001"}},
        {"sub-organization unit with a blank", {{"suborganizationunit", "Tim A"}}, {"001"}},
        {"working state", {{"workingstate", "Bol"}}, {"002"}},
        {"working state never matches none", {{"workingstate", "%"}, {"lastname", "Ape"}}, {}},
        {"no working state without the key", {{"lastname", "Ape"}}, {"003"}},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Codes(c.values), c.codes);
    }
    // The text after << is evaluated just when the check fails, so front() is not reached on an
    // empty list.
    EXPECT_TRUE(Boxes.empty()) << Boxes.front().text.toStdString();
}

// The identity number compares as the tables' unique key does, whatever was
// stored or typed, and the search is a seek in that key's index.
TEST_P(SearchTest, IdentityNumberComparesAsTheTablesDoFromItsIndex) {
    // Stored with small letters and a trailing blank on purpose: the comparison has to ignore both
    // on the stored side as well as in the typed text.
    Conn().ExecSQL("UPDATE employee SET personalidentificator = 'ab12 ' WHERE code = '005'");
    EXPECT_EQ(Codes({{"personalidentificator", "AB12"}}), QStringList{"005"});
    EXPECT_EQ(Codes({{"personalidentificator", "aB12   "}}), QStringList{"005"});
    EXPECT_EQ(Codes({{"personalidentificator", "ab1"}}), QStringList{});

    navigator->SearchVLE->SetValues("personalidentificator", "AB12");
    const host::TSearchQuery query = navigator->ParseSQL();
    navigator->SearchVLE->SetValues("personalidentificator", {});
    // SQLite needs EXPLAIN QUERY PLAN, because its plain EXPLAIN lists low-level instructions. The
    // parameters go along, as the statement still holds their placeholders.
    const bool sqlite = Conn().Engine() == db::Engine::SQLite;
    auto plan = Conn().OpenCursor((sqlite ? "EXPLAIN QUERY PLAN " : "EXPLAIN ") + query.SQL, query.Params);
    // Joins the non-null cells of the whole plan, so the check need not know in which column an
    // engine names the index.
    QString shown;
    while (plan->Next())
        for (int i = 0; i < plan->ColumnCount(); ++i)
            if (!plan->IsNull(i)) shown += QString::fromUtf8(plan->Text(i).data(), plan->Text(i).size()) + ' ';
    EXPECT_TRUE(shown.contains("_employee_personalidentificator")) << shown.toStdString();
}

// Checks two points: ParseSQL must hold placeholders with the typed text kept in Params, and the
// real search must treat the text as a name that nobody has.
TEST_P(SearchTest, TypedValuesNeverReachTheStatementText) {
    const QString hostile = "x' OR '1'='1\\'; DROP TABLE employee; --";
    for (const char* key : {"lastname", "personalidentificator", "workingstate"}) {
        navigator->SearchVLE->SetValues(key, hostile);
        const host::TSearchQuery query = navigator->ParseSQL();
        EXPECT_FALSE(query.SQL.contains("DROP")) << query.SQL.toStdString();
        EXPECT_FALSE(query.SQL.contains("x'")) << query.SQL.toStdString();
        navigator->SearchVLE->SetValues(key, {});
    }
    navigator->SearchVLE->SetValues("lastname", hostile);
    navigator->FindButton->click();
    EXPECT_TRUE(Boxes.empty());
    EXPECT_TRUE(HResourcesDM->EmployeeZQ->IsEmpty());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM employee"), 12);

    navigator->SearchVLE->SetValues("lastname", "Pet");
    const host::TSearchQuery query = navigator->ParseSQL();
    EXPECT_TRUE(query.SQL.startsWith(THResourcesNavigatorForm::EmployeeSelect()));
    // A single filled key gives a single condition. The wildcard sits in the bound value, Pet%,
    // and not in the statement.
    EXPECT_TRUE(query.SQL.endsWith("WHERE e.lastname LIKE :lastname")) << query.SQL.toStdString();
    ASSERT_EQ(query.Params.size(), 1u);
    EXPECT_EQ(query.Params[0].second.toString(), "Pet%");
}

TEST_P(SearchTest, ListIsDetachedDuringTheSearchAndAttachedAfterEvenOnFailure) {
    int resets = 0;
    // Context object of the connection. Declared after resets, it is destroyed first, which ends
    // the connection before the counter the lambda writes to is gone.
    const QObject listening;
    QObject::connect(HResourcesDM->EmployeeDS, &db::TDataSource::reset, &listening, [&] { ++resets; });
    Find("lastname", "Pet");
    // Close, open and sort come to the list as one refresh.
    EXPECT_LE(resets, 2);
    EXPECT_FALSE(HResourcesDM->EmployeeZQ->ControlsDisabled());
    EXPECT_EQ(viewer->DBG->model()->rowCount(), 3);
    EXPECT_EQ(viewer->StatusLabel->text(), "Zaposlenih: 3");

    // A failing open reaches the user, and the list is attached again.
    Conn().ExecSQL("ALTER TABLE workingstate RENAME TO workingstate_gone");
    // The select needs workingstate, so with the table renamed the open fails after the list was
    // detached. Attaching it again must not depend on success.
    navigator->FindButton->click();
    EXPECT_FALSE(HResourcesDM->EmployeeZQ->ControlsDisabled());
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].type, host::TMsgDlgType::Error);
    Conn().ExecSQL("ALTER TABLE workingstate_gone RENAME TO workingstate");
    EXPECT_EQ(Find({}).size(), 12);
    EXPECT_EQ(viewer->StatusLabel->text(), "Zaposlenih: 12");
}

TEST_P(SearchTest, WorkingYearsKeepTheQueryValueWhenTheCalculationIsOff) {
    Conn().ExecSQL("UPDATE employee SET previousworkingyears = 4 WHERE code = '001'");
    Find("code", "001");
    EXPECT_EQ(HResourcesDM->EmployeeZQWorkingYears->AsInteger(), 4);
}

TEST_P(SearchTest, WorkingYearsPassComputesEveryRow) {
    // Still employed (end equals start) from 2015-03-16: 9 whole years on the fixed day;
    // a set end date gives 0.
    Conn().ExecSQL(
        "UPDATE employee SET workingfromdate = '2015-03-16', workingtodate = '2015-03-16', "
        "previousworkingyears = 3 WHERE lastname = 'Petrović'");
    // Runs after the general update and overrides it for 000: its end date now differs from its
    // start, and the stored 5 must give way to 0.
    Conn().ExecSQL("UPDATE employee SET workingtodate = '2030-01-01', previousworkingyears = 5 WHERE code = '000'");
    SetCalculateWorkingYears(true);
    const QStringList rows = Find("lastname", "Pet");
    ASSERT_EQ(rows.size(), 3);
    db::TZQuery& q = *HResourcesDM->EmployeeZQ;
    EXPECT_EQ(q.RecNo(), 1);
    EXPECT_EQ(q.State(), db::TDataSetState::dsBrowse);
    QList<int> years;
    for (int row = 0; row < q.RowCount(); ++row)
        years << q.CellValue(row, *HResourcesDM->EmployeeZQWorkingYears).toInt();
    // List order is 000, 002, 001: first the row with the set end date, then the two still
    // employed. The stored 5, 3 and 3 do not show.
    EXPECT_EQ(years, QList<int>({0, 9, 9}));
    // Nothing was written: the column keeps its stored value.
    EXPECT_EQ(Count("SELECT previousworkingyears FROM employee WHERE code = '001'"), 3);

    SetCalculateWorkingYears(true, true);
    Find("code", "001");
    EXPECT_EQ(HResourcesDM->EmployeeZQWorkingYears->AsInteger(), 11);
}

// The pass changes only the calculated years, which are never written: rows
// whose stored values the checks would refuse (no identity number, no code:
// the tables let no two employees share either) get their years like the
// others, with no error and no write;
// the checks still hold when the clerk edits and stores such a row.
TEST_P(SearchTest, WorkingYearsPassComputesRowsTheChecksWouldRefuse) {
    // update breaks employee 004 directly in the table, past the dataset's checks; refusedRecNo is
    // the row's place in the sorted list, counted from 1; message is a piece of the text the check
    // must give.
    const struct {
        const char* update;
        int refusedRecNo;
        const char* message;
    } cases[] = {
        // Sorted: Apetić 003, Back\slash 010, Colić 005, Čolić 004 ...
        {"UPDATE employee SET personalidentificator = '' WHERE code = '004'", 4, "JMBG"},
        {"UPDATE employee SET code = '' WHERE code = '004'", 4, "Kod"},
    };
    db::TZQuery& q = *HResourcesDM->EmployeeZQ;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.update);
        Conn().ExecSQL("UPDATE employee SET previousworkingyears = 2");
        Conn().ExecSQL(c.update);
        Boxes.clear();
        SetCalculateWorkingYears(true);
        ASSERT_EQ(Find({}).size(), 12);
        EXPECT_TRUE(Boxes.empty()) << Boxes.front().text.toStdString();
        EXPECT_FALSE(q.ControlsDisabled());
        EXPECT_EQ(q.State(), db::TDataSetState::dsBrowse);
        EXPECT_EQ(q.RecNo(), 1);
        QList<int> years;
        // Five rows reach one past the broken row at place 4, which shows that the pass does not
        // stop there.
        for (int row = 0; row < 5; ++row) years << q.CellValue(row, *HResourcesDM->EmployeeZQWorkingYears).toInt();
        // Still employed since 2020-01-01: 4 whole years on every row.
        EXPECT_EQ(years, QList<int>({4, 4, 4, 4, 4}));
        EXPECT_EQ(Count("SELECT MIN(previousworkingyears) FROM employee"), 2) << "nothing was written";

        // The clerk's own post of that row is refused with the rule's message.
        q.SetRecNo(c.refusedRecNo);
        q.Edit();
        // Changes a field that is valid in itself, so the refusal can come just from the value
        // broken by the update.
        HResourcesDM->EmployeeZQlastname->SetAsString(q.FieldByName("lastname").AsString() + "x");
        try {
            q.Post();
            ADD_FAILURE() << "the post went through";
        } catch (const db::ValidationError& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(c.message)) << e.what();
        }
        q.Cancel();
        SetCalculateWorkingYears(false);
        // Puts 004 back for the next case. It is found by last name because the second case has
        // emptied its code.
        Conn().ExecSQL("UPDATE employee SET personalidentificator = 'P004' WHERE lastname = 'Čolić'");
        Conn().ExecSQL("UPDATE employee SET personalidentificator = 'P006' WHERE code = '006'");
        Conn().ExecSQL("UPDATE employee SET code = '004' WHERE lastname = 'Čolić'");
    }
}

// Setting a calculated value is for browsing and calculated fields only.
TEST_P(SearchTest, CalculatedValueIsRefusedForStoredFieldsAndWhileEditing) {
    Find("code", "001");
    db::TZQuery& q = *HResourcesDM->EmployeeZQ;
    EXPECT_THROW(q.SetCalculatedValue(*HResourcesDM->EmployeeZQlastname, "X"), db::DataSetError);
    q.Edit();
    EXPECT_THROW(q.SetCalculatedValue(*HResourcesDM->EmployeeZQWorkingYears, 3), db::DataSetError);
    q.Cancel();
    // Both conditions hold now. The value goes in without opening an edit, so the state stays
    // dsBrowse and there is nothing to post.
    q.SetCalculatedValue(*HResourcesDM->EmployeeZQWorkingYears, 3);
    EXPECT_EQ(HResourcesDM->EmployeeZQWorkingYears->AsInteger(), 3);
    EXPECT_EQ(q.State(), db::TDataSetState::dsBrowse);
}

// The quick search above the list: typed keys, a pause, and the list shows who
// matches by last name, first name, code or identity number prefix.
TEST_P(SearchTest, QuickSearchFindsAsYouTypeAndGivesBackTheNavigatorsSearch) {
    // Reads the codes as they stand in the dataset. Codes would not do here, because it clicks the
    // navigator's find button and so replaces the quick search's result.
    auto listed = [] {
        QStringList codes;
        db::TZQuery& q = *HResourcesDM->EmployeeZQ;
        if (!q.Active()) return QStringList{"<closed>"};
        for (int row = 0; row < q.RowCount(); ++row) codes << q.CellText(row, *HResourcesDM->EmployeeZQcode);
        codes.sort();
        return codes;
    };
    QLineEdit* quick = viewer->findChild<QLineEdit*>("QuickSearchEdit");
    ASSERT_NE(quick, nullptr);
    auto type = [&](const QString& text) {
        quick->clear();
        // Key by key, as typed; QTest's key clicks know ASCII only.
        for (const QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            // Delivered at once and straight to the edit, so focus plays no part. sendEvent does
            // not take ownership, which allows an event on the stack.
            QApplication::sendEvent(quick, &press);
        }
        // Nothing runs while the user is still typing.
        QTest::qWait(THResourcesViewerForm::QuickSearchDelayMs / 5);
        const QStringList before = listed();
        QTest::qWait(THResourcesViewerForm::QuickSearchDelayMs * 2);
        return std::pair{before, listed()};
    };

    // Sets the search that Esc has to bring back, and the rows expected while a quick search is
    // still waiting.
    const QStringList navigatorRows = Codes({{"lastname", "Petrović"}});
    EXPECT_EQ(navigatorRows, QStringList({"000", "001", "002"}));
    struct Case {
        const char* typed;
        QStringList codes;
    };
    // Twelve digits find 001 and 002 by prefix here, though the same digits find nobody through
    // the navigator's key, which compares the number whole.
    const Case cases[] = {
        {"pet", {"000", "001", "002"}},                                                  // last name, case folded
        {"ANA", {"000", "002"}},                                                         // first name
        {"00", {"000", "001", "002", "003", "004", "005", "006", "007", "008", "009"}},  // code
        {"123456789012", {"001", "002"}},                                                // identity number prefix
        {"ŠAR", {"006"}},  // Serbian letters fold as the search folds them
        {"Zoran", {"005"}},
        {"nikoga", {}},
        {"ć\u0301", {}},  // outside the code page: nobody, no error
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto [whileTyping, after] = type(QString::fromUtf8(c.typed));
        // Holds for later rounds too, because the end of a round restores the navigator's rows.
        EXPECT_EQ(whileTyping, navigatorRows) << "the search ran before the pause";
        EXPECT_EQ(after, c.codes);
        // The navigator's values are the clerk's: the quick search leaves them alone.
        EXPECT_EQ(navigator->SearchVLE->Values("lastname"), "Petrović");
        // Emptied with Esc, the list shows the navigator's search again.
        QTest::keyClick(quick, Qt::Key_Escape);
        EXPECT_TRUE(quick->text().isEmpty());
        QTest::qWait(THResourcesViewerForm::QuickSearchDelayMs * 2);
        EXPECT_EQ(listed(), navigatorRows);
    }
    // Enter does not wait for the pause.
    quick->setText("Čol");
    // No wait follows, so a timed search has no chance to run and the result must come from Enter.
    QTest::keyClick(quick, Qt::Key_Return);
    EXPECT_EQ(listed(), QStringList({"004"}));
}

OVINTRA_INSTANTIATE_ENGINES(SearchTest);

}  // namespace
