// The previous-earnings window and the data module's handlers that keep value
// and hour price in step, on a real database.

#include "HistoryFixture.h"

#include "host/HostTexts.h"
#include "hresources/data/HResourcesDMUnit.h"
#include "hresources/history/EmployeePreviousAverageValueUnit.h"
#include "hresources/history/EmployeePreviousWorkingUnit.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <optional>

using namespace ovintra;
using namespace ovintra::hresources;
using namespace ovintra::hresources::hrtest;

namespace {

// Seeds rows for two employees, types values through the data module's fields, and checks what the
// field handlers, the posts and the window leave in the dataset and the table. SetUp opens the
// employee record, and a test then opens the value query through OpenValues or leaves that to
// ShowPreviousAverageValues. Query and fields belong to the shared data module, so a test and its
// window work on the same current row and edit state: a value set through a field is the pending
// edit that the window later posts or drops. Results are mostly read back with separate SQL, past
// the dataset.
class AverageValueTest : public HistoryTest {
protected:
    void SetUp() override {
        HistoryTest::SetUp();
        // A skip or a fatal failure in the base SetUp leaves only that function, so it has to be
        // tested here before the connection is used.
        if (IsSkipped() || HasFatalFailure()) return;
        employee = AddEmployee("Ana", "Jović", QDate(2020, 1, 1), QDate(2020, 1, 1));
        other = AddEmployee("Zoran", "Ilić", QDate(2020, 1, 1), QDate(2020, 1, 1));
        // The second employee is listed twice, so the table holds one row for the first and two
        // for the other. A query that ignored its employee parameter would show 3 rows instead of
        // 1.
        for (int id : {employee, other, other})
            Conn().ExecSQL(QStringLiteral("INSERT INTO employeepreviousaveragevalue (employeeid, year, month, "
                                          "workinghours, workingvalue, workinghourprice) VALUES (%1, 2019, 5, 160, "
                                          "1600, 10)")
                               .arg(id));
        OpenEmployee(employee);
    }
    db::TZQuery& Values() { return *HResourcesDM->EmployeePreviousAverageValueZQ; }
    void OpenValues() {
        // Closing first makes Open run the query again with the parameter just set. The tests that
        // change rows by direct SQL rely on this to see the current values.
        Values().Close();
        Values().ParamByName(QStringLiteral("idemployee")).SetAsInteger(employee);
        Values().Open();
    }
    int employee = 0, other = 0;
};

// Each step sets a field as typing would, so the handlers run after every single step and the
// order of the steps matters. Nothing is posted.
TEST_P(AverageValueTest, HourPriceKeptInStepWithValueAndHours) {
    struct Step {
        const char* field;
        std::optional<double> value;  // nullopt: cleared
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        double hours, value, price;
    };
    // Price is value divided by hours, and a changed price works back into the value. With 8
    // hours, 800 gives 100; a price of 110 then gives 8 * 110 = 880, and a later value of 400
    // gives 50. Without positive hours the price equals the value: 4 hours and 100 first give 25,
    // and clearing the hours turns that into 100.
    const Case cases[] = {
        {"hours then value", {{"workinghours", 8}, {"workingvalue", 800}}, 8, 800, 100},
        {"the price changes the value, not the hours",
         {{"workinghours", 8}, {"workingvalue", 800}, {"workinghourprice", 110}},
         8,
         880,
         110},
        {"no hours copy the value", {{"workingvalue", 1000}}, 0, 1000, 1000},
        {"zero hours copy the value", {{"workinghours", 0}, {"workingvalue", 1000}}, 0, 1000, 1000},
        {"negative hours copy the value", {{"workinghours", -5}, {"workingvalue", 100}}, -5, 100, 100},
        {"not rounded", {{"workinghours", 3}, {"workingvalue", 100}}, 3, 100, 100.0 / 3},
        {"a new value with hours kept",
         {{"workinghours", 8}, {"workingvalue", 800}, {"workingvalue", 400}},
         8,
         400,
         50},
        {"cleared hours copy the value",
         {{"workinghours", 4}, {"workingvalue", 100}, {"workinghours", std::nullopt}},
         0,
         100,
         100},
    };
    OpenValues();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Values().Append();
        for (const Step& s : c.steps) {
            db::TField& field = Values().FieldByName(QString::fromLatin1(s.field));
            if (s.value)
                field.SetAsFloat(*s.value);
            else
                field.Clear();
        }
        // A null hours field is read as 0, so the cases that never set the hours or clear them can
        // share the numeric column of the table. This check therefore does not tell null from
        // zero.
        EXPECT_EQ(HResourcesDM->EmployeePreviousAverageValueZQworkinghours->IsNull()
                      ? 0.0
                      : HResourcesDM->EmployeePreviousAverageValueZQworkinghours->AsFloat(),
                  c.hours);
        EXPECT_EQ(HResourcesDM->EmployeePreviousAverageValueZQworkingvalue->AsFloat(), c.value);
        // The comparison is exact: for 100 over 3 hours a price rounded to 33.33 fails.
        EXPECT_EQ(HResourcesDM->EmployeePreviousAverageValueZQworkinghourprice->AsFloat(), c.price);
        // The row is dropped so that the next case starts blank. Left pending, it would be posted
        // by the next Append, and these rows have no year, which the table requires.
        Values().Cancel();
    }
}

TEST_P(AverageValueTest, NewRowBelongsToTheEmployeeAndStoresThePriceUnrounded) {
    OpenValues();
    Values().Append();
    EXPECT_EQ(HResourcesDM->EmployeePreviousAverageValueZQemployeeid->AsInteger(), employee);
    for (db::TField* field : {static_cast<db::TField*>(HResourcesDM->EmployeePreviousAverageValueZQyear),
                              static_cast<db::TField*>(HResourcesDM->EmployeePreviousAverageValueZQmonth),
                              static_cast<db::TField*>(HResourcesDM->EmployeePreviousAverageValueZQworkinghours),
                              static_cast<db::TField*>(HResourcesDM->EmployeePreviousAverageValueZQworkingvalue),
                              static_cast<db::TField*>(HResourcesDM->EmployeePreviousAverageValueZQworkinghourprice)})
        EXPECT_TRUE(field->IsNull()) << field->FieldName().toStdString();
    HResourcesDM->EmployeePreviousAverageValueZQyear->SetAsInteger(2019);
    HResourcesDM->EmployeePreviousAverageValueZQmonth->SetAsInteger(6);
    HResourcesDM->EmployeePreviousAverageValueZQworkinghours->SetAsInteger(3);
    HResourcesDM->EmployeePreviousAverageValueZQworkingvalue->SetAsFloat(100);
    Values().Post();

    auto c = Conn().OpenCursor(QStringLiteral("SELECT workinghourprice FROM employeepreviousaveragevalue "
                                              "WHERE employeeid = %1 AND month = 6")
                                   .arg(employee));
    ASSERT_TRUE(c->Next());
    EXPECT_EQ(c->Real(0), 100.0 / 3);

    TEmployeePreviousAverageValueForm form;
    const int row = Values().RecNo() - 1;
    widgets::TDBGrid& grid = *form.EmployeePreviousAverageValueDBG();
    EXPECT_EQ(grid.model()->index(row, grid.horizontalHeader()->logicalIndex(4)).data().toString(),
              QStringLiteral("33.33"));
}

// The window is built and prints the same on every engine.
class AverageValueLayout : public AverageValueTest {};

// A suite of its own lets this test run on one engine, since engines are assigned per suite. The
// form lives on the heap because closing it also deletes it.
TEST_P(AverageValueLayout, WindowIsBuiltAsDesignedAndPrintsWithItsCaption) {
    OpenValues();
    auto* form = new TEmployeePreviousAverageValueForm();
    // The pointer turns null when the form is destroyed, which is how the end of the test can ask
    // about it without touching freed memory.
    const QPointer<TEmployeePreviousAverageValueForm> alive(form);
    form->show();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Prethodne prosečne vrednosti"));
    EXPECT_EQ(form->EmployeePreviousAverageValueDBN()->objectName(), QStringLiteral("EmployeePreviousAverageValueDBN"));
    EXPECT_FALSE(form->EmployeePreviousAverageValueDBN()->ConfirmDelete());
    widgets::TDBGrid& grid = *form->EmployeePreviousAverageValueDBG();
    EXPECT_EQ(grid.objectName(), QStringLiteral("EmployeePreviousAverageValueDBG"));
    EXPECT_EQ(grid.Options(), ListEditorGridOptions());
    const char* titles[] = {"Godina", "Mesec", "Radni sati", "Vrednost rada", "Cena radnog sata"};
    ASSERT_EQ(grid.ColumnCount(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(grid.model()->headerData(grid.horizontalHeader()->logicalIndex(i), Qt::Horizontal).toString(),
                  QString::fromUtf8(titles[i]));
        EXPECT_TRUE(grid.Columns()[static_cast<std::size_t>(i)].PickList.isEmpty());
        EXPECT_EQ(grid.Columns()[static_cast<std::size_t>(i)].ButtonStyle, widgets::TColumnButtonStyle::cbsAuto);
    }
    // Built just to compare widths: the window with five short columns must come out narrower than
    // the previous-employment one.
    TEmployeePreviousWorkingForm wider;
    EXPECT_LT(form->width(), wider.width());

    form->PrintButton()->click();
    ASSERT_EQ(Console->Runs.size(), 1u);
    // The title joins the name of the employee opened in SetUp with the window's caption, and the
    // header part stays empty.
    EXPECT_EQ(Console->Runs[0].params, QStringLiteral("title:Ana Jović - Prethodne prosečne vrednosti;header:"));
    EXPECT_EQ(Console->Runs[0].activeGrid, &grid);

    form->CloseButton()->click();
    // The close only schedules the deletion. No event loop runs here, so the pending delete has to
    // be delivered by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
}

TEST_P(AverageValueTest, ButtonAppliesThenShowsTheEmployeesRows) {
    QWidget owner;
    std::vector<QString> order;
    int rows = -1;
    QWidget* shownOwner = nullptr;
    // The call below blocks in a modal loop, so the checks are queued beforehand and run inside
    // that loop. Closing the window there is what lets the call return.
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<TEmployeePreviousAverageValueForm*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        order.push_back("window");
        rows = Values().RecordCount();
        shownOwner = w->parentWidget();
        w->close();
    });
    ShowPreviousAverageValues(*HResourcesDM, &owner, [&] { order.push_back("apply"); });
    // Pending changes have to be applied before the window opens; the recorded order would be
    // reversed otherwise.
    EXPECT_EQ(order, (std::vector<QString>{"apply", "window"}));
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(shownOwner, &owner);

    // An exception from the apply step reaches the caller and no window opens. No timer is queued
    // this time, so a window that did open would block the test.
    EXPECT_THROW(ShowPreviousAverageValues(*HResourcesDM, &owner, [] { throw std::runtime_error("odbijeno"); }),
                 std::runtime_error);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Zatvori, Esc and the close box all end in done().
const std::pair<const char*, std::function<void(TListEditorForm&)>> kWaysToClose[] = {
    {"Zatvori", [](TListEditorForm& form) { form.CloseButton()->click(); }},
    {"Esc", [](TListEditorForm& form) { form.reject(); }},
    {"close box", [](TListEditorForm& form) { form.close(); }},
};

TEST_P(AverageValueTest, ClosingStoresTypedRowsAndARefusedOneKeepsTheWindowOpen) {
    for (const auto& [way, closeWindow] : kWaysToClose) {
        SCOPED_TRACE(way);
        OpenValues();
        auto* form = new TEmployeePreviousAverageValueForm();
        const QPointer<TEmployeePreviousAverageValueForm> alive(form);
        form->show();
        // A changed row and then a new one, neither posted with the navigator.
        Values().First();
        Values().Edit();
        HResourcesDM->EmployeePreviousAverageValueZQworkinghours->SetAsInteger(100);
        // Inserting through the navigator leaves the edited row, which posts it. Two separate rows
        // are thus in play: one already stored, one pending.
        form->EmployeePreviousAverageValueDBN()->BtnClick(widgets::TNavigateBtn::nbInsert);
        EXPECT_EQ(Values().State(), db::TDataSetState::dsInsert) << "moving on posted the changed row";
        // Setting the month makes the new row a modified one, so closing tries to post it, and the
        // missing year gets it refused.
        HResourcesDM->EmployeePreviousAverageValueZQmonth->SetAsInteger(7);
        closeWindow(*form);
        ASSERT_EQ(Boxes.size(), 1u) << "the year is required";
        EXPECT_EQ(Boxes[0].type, host::TMsgDlgType::Error);
        EXPECT_TRUE(form->isVisible());
        // After the refusal the row keeps its insert state and its month, so the user can add the
        // year and close again.
        EXPECT_EQ(Values().State(), db::TDataSetState::dsInsert);
        EXPECT_EQ(HResourcesDM->EmployeePreviousAverageValueZQmonth->AsInteger(), 7);

        HResourcesDM->EmployeePreviousAverageValueZQyear->SetAsInteger(2020);
        closeWindow(*form);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(alive.isNull());
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM employeepreviousaveragevalue WHERE employeeid = %1 AND "
                                       "year = 2020 AND month = 7")
                            .arg(employee)),
                  1);
        // The new row has no hours, so this count can match just the edited row.
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM employeepreviousaveragevalue WHERE employeeid = %1 AND "
                                       "workinghours = 100")
                            .arg(employee)),
                  1);
        // The seeded state is put back for the next way of closing: one row fewer, 160 hours
        // again, and no boxes, since the next pass expects exactly one. OpenValues then reads the
        // rows anew.
        Conn().ExecSQL(QStringLiteral("DELETE FROM employeepreviousaveragevalue WHERE year = 2020"));
        Conn().ExecSQL(QStringLiteral("UPDATE employeepreviousaveragevalue SET workinghours = 160"));
        Boxes.clear();
    }
}

// The employee number filled in by the insert does not count as typing. If it did, closing would
// try to post the row and show the error for the missing year.
TEST_P(AverageValueTest, ClosingDropsAnUntouchedNewRow) {
    OpenValues();
    auto* form = new TEmployeePreviousAverageValueForm();
    form->show();
    form->EmployeePreviousAverageValueDBN()->BtnClick(widgets::TNavigateBtn::nbInsert);
    form->CloseButton()->click();
    EXPECT_TRUE(Boxes.empty());
    EXPECT_EQ(Values().State(), db::TDataSetState::dsBrowse);
    EXPECT_EQ(
        Count(QStringLiteral("SELECT COUNT(*) FROM employeepreviousaveragevalue WHERE employeeid = %1").arg(employee)),
        1);
}

// The derived layout suite is not covered by this line; it needs its own instantiation below.
OVINTRA_INSTANTIATE_ENGINES(AverageValueTest);
OVINTRA_INSTANTIATE_SQLITE(AverageValueLayout);

}  // namespace
