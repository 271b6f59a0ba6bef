// The previous-employment window on a real database: its build, date picking,
// printing, the mouse wheel, the navigator, refused posts and its release.

#include "HistoryFixture.h"

#include "host/GetDate.h"
#include "host/HostTexts.h"
#include "host/TActionList.h"
#include "hresources/data/HResourcesDMUnit.h"
#include "hresources/history/EmployeePreviousWorkingUnit.h"
#include "hresources/service/LengthOfService.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

using namespace ovintra;
using namespace ovintra::hresources;
using namespace ovintra::hresources::hrtest;
using widgets::TColumnButtonStyle;
using widgets::TDBGridOption;
using widgets::TNavigateBtn;

namespace {

// Drives the previous-employment window through its grid, navigator, buttons and wheel, and checks
// the data module's query and the table behind it. SetUp stores three periods for one employee,
// reads them and shows the window, so the tests start from rows 0 to 2, which are records 1 to 3.
// Window and tests share the module's query, so a click in the grid moves the record that the
// tests inspect through the fields. Date picking, message boxes and printing go through hooks and
// recorders, so no dialog waits for a user.
class PreviousWorkingFormTest : public HistoryTest {
protected:
    void SetUp() override {
        HistoryTest::SetUp();
        // On this path the form pointer stays null, which TearDown accepts.
        if (IsSkipped() || HasFatalFailure()) return;
        employee = AddEmployee("Ana", "Jović", QDate(2020, 1, 1), QDate(2020, 1, 1));
        AddPeriod(employee, QStringLiteral("Alfa"), QDate(2001, 1, 1), QDate(2001, 12, 31));
        AddPeriod(employee, QStringLiteral("Beta"), QDate(2002, 1, 1), QDate(2002, 12, 31));
        AddPeriod(employee, QStringLiteral("Gama"), QDate(2003, 1, 1), QDate(2003, 12, 31));
        OpenEmployee(employee);
        // The periods are read after they were inserted, so the window finds three rows when it is
        // built.
        ReopenPreviousWorking(*HResourcesDM);
        form = new TEmployeePreviousWorkingForm();
        form->show();
    }
    void TearDown() override {
        // A test that closed the window has already had it deleted, and the pointer is then null,
        // which makes this a no-op. The window goes first so that it does not outlive what the
        // base takes down.
        delete form.data();
        HistoryTest::TearDown();
    }
    db::TZQuery& Periods() { return *HResourcesDM->EmployeePreviousWorkingZQ; }
    widgets::TDBGrid& Grid() { return *form->EmployeePreviousWorkingDBG(); }
    // The grid's model holds every field; the columns are its first sections on screen.
    int Logical(int column) { return Grid().horizontalHeader()->logicalIndex(column); }
    // Finds a cell by field name: name to column, column to model section. The row is zero-based,
    // one less than RecNo.
    QModelIndex Cell(int row, const char* field) {
        return Grid().model()->index(row, Logical(Grid().ColumnIndexOf(QString::fromLatin1(field))));
    }

    int employee = 0;
    QPointer<TEmployeePreviousWorkingForm> form;
};

// The window is built the same on every engine.
class PreviousWorkingFormLayout : public PreviousWorkingFormTest {};

TEST_P(PreviousWorkingFormLayout, WindowIsBuiltAsDesigned) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Prethodni radni staž"));
    EXPECT_TRUE(form->isModal());
    // Equal minimum and maximum sizes leave nothing to drag.
    EXPECT_EQ(form->minimumSize(), form->maximumSize()) << "fixed dialog border";

    widgets::TDBNavigator& nav = *form->EmployeePreviousWorkingDBN();
    EXPECT_EQ(nav.objectName(), QStringLiteral("EmployeePreviousWorkingDBN"));
    EXPECT_EQ(nav.DataSource(), HResourcesDM->EmployeePreviousWorkingDS);
    // The sets are compared whole, so an extra button fails the test just as a lacking one does.
    // There is no edit or refresh button among them.
    EXPECT_EQ(nav.VisibleButtons(),
              (widgets::TNavButtonSet{TNavigateBtn::nbFirst, TNavigateBtn::nbPrior, TNavigateBtn::nbNext,
                                      TNavigateBtn::nbLast, TNavigateBtn::nbInsert, TNavigateBtn::nbDelete,
                                      TNavigateBtn::nbPost, TNavigateBtn::nbCancel}));
    // The navigator's own question is off because the data module asks before a delete; with both
    // on, the user would be asked twice.
    EXPECT_FALSE(nav.ConfirmDelete());

    EXPECT_EQ(Grid().objectName(), QStringLiteral("EmployeePreviousWorkingDBG"));
    EXPECT_EQ(Grid().Options(), TDBGridOption::dgEditing | TDBGridOption::dgTitles | TDBGridOption::dgIndicator |
                                    TDBGridOption::dgColumnResize | TDBGridOption::dgColLines |
                                    TDBGridOption::dgRowLines | TDBGridOption::dgTabs | TDBGridOption::dgCancelOnExit);
    EXPECT_TRUE(Grid().tabKeyNavigation());
    struct Expected {
        const char* field;
        const char* title;
        int width;
        TColumnButtonStyle button;
        bool pickList;
    };
    // Width is the value set on the column, not the one on screen: 200 for the employer and 0 for
    // the others. The two date columns carry the "..." button, and the two flag columns a pick
    // list.
    const Expected columns[] = {
        {"employer", "Poslodavac", 200, TColumnButtonStyle::cbsAuto, false},
        {"workingstartdate", "Početni datum", 0, TColumnButtonStyle::cbsEllipsis, false},
        {"workingenddate", "Krajnji datum", 0, TColumnButtonStyle::cbsEllipsis, false},
        {"relatedcompany", "Povezano lice", 0, TColumnButtonStyle::cbsAuto, true},
        {"contribution4", "Uveć. radni staž", 0, TColumnButtonStyle::cbsAuto, true},
        {"contribution4months", "Uveć. meseci", 0, TColumnButtonStyle::cbsAuto, false},
    };
    ASSERT_EQ(Grid().ColumnCount(), 6);
    // The lists are compared in order, so yes must come before no in the pick list.
    const QStringList yesNo{host::HostText(host::YES_CAP), host::HostText(host::NO_CAP)};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(columns[i].field);
        const widgets::TColumn& c = Grid().Columns()[static_cast<std::size_t>(i)];
        EXPECT_EQ(c.FieldName, QString::fromLatin1(columns[i].field));
        EXPECT_EQ(Grid().model()->headerData(Logical(i), Qt::Horizontal).toString(),
                  QString::fromUtf8(columns[i].title));
        EXPECT_EQ(c.Width, columns[i].width);
        EXPECT_EQ(c.ButtonStyle, columns[i].button);
        EXPECT_EQ(c.PickList, columns[i].pickList ? yesNo : QStringList());
    }
    EXPECT_EQ(Grid().columnWidth(Logical(0)), 200);
    // The flag is shown by its caption, the same text the pick list offers, not as a raw stored
    // value.
    EXPECT_EQ(Cell(0, "relatedcompany").data().toString(), host::HostText(host::NO_CAP));

    ASSERT_NE(form->PrintActn(), nullptr);
    EXPECT_EQ(form->PrintActn()->objectName(), QStringLiteral("PrintActn"));
    // The ampersand marks the letter that works with Alt, here the t.
    EXPECT_EQ(form->PrintActn()->text(), QStringLiteral("Š&tampaj"));
    EXPECT_EQ(form->ActionList()->Find(QStringLiteral("PrintActn")), form->PrintActn());
    EXPECT_EQ(form->PrintButton()->objectName(), QStringLiteral("PrintButton"));
    EXPECT_EQ(form->CloseButton()->objectName(), QStringLiteral("CloseButton"));
    EXPECT_EQ(form->CloseButton()->text(), QStringLiteral("&Zatvori"));
}

TEST_P(PreviousWorkingFormTest, DatePickerStartsAtTodayAndFillsThePickedCellOnly) {
    // The clock is pinned so that "today" is a known date, different from the dates in the
    // periods.
    SetNow(QDateTime(QDate(2024, 5, 20), QTime(9, 15)));
    std::vector<QDate> startedAt;
    QDate answer(1999, 4, 3);
    bool confirm = true;
    // Stands in for the date dialog: it records the date it was offered, then either overwrites it
    // and confirms, or leaves it alone and reports a cancel. The hook is put back at the end of
    // the scope.
    host::TScopedHook<host::TGetDateHook> picker(host::SetGetDateHook, [&](QDate& date) {
        startedAt.push_back(date);
        if (confirm) date = answer;
        return confirm;
    });
    // The "..." button belongs to the cell's editor, so the cell has to be made current and opened
    // for editing before the button can be found.
    auto clickEllipsis = [&](int row, const char* field) {
        const QModelIndex cell = Cell(row, field);
        Grid().setCurrentIndex(cell);
        Grid().edit(cell);
        auto* button = Grid().findChild<QToolButton*>(QStringLiteral("EllipsisButton"));
        ASSERT_NE(button, nullptr);
        button->click();
    };

    clickEllipsis(1, "workingstartdate");
    ASSERT_EQ(startedAt, std::vector<QDate>{QDate(2024, 5, 20)});
    // Grid row 1 is record 2, the Beta period. Picking put it into editing but did not post it.
    EXPECT_EQ(Periods().RecNo(), 2);
    EXPECT_EQ(Periods().State(), db::TDataSetState::dsEdit);
    EXPECT_EQ(HResourcesDM->EmployeePreviousWorkingZQworkingstartdate->AsDate(), answer);
    EXPECT_EQ(HResourcesDM->EmployeePreviousWorkingZQworkingenddate->AsDate(), QDate(2002, 12, 31));
    // Posting here keeps the new start date when the next pick is cancelled further down, and the
    // count at the end looks for it.
    Periods().Post();

    answer = QDate(2004, 2, 29);
    clickEllipsis(1, "workingenddate");
    EXPECT_EQ(startedAt.back(), QDate(2024, 5, 20)) << "always today, not the cell's date";
    EXPECT_EQ(HResourcesDM->EmployeePreviousWorkingZQworkingenddate->AsDate(), answer);
    EXPECT_EQ(HResourcesDM->EmployeePreviousWorkingZQworkingstartdate->AsDate(), QDate(1999, 4, 3));
    // Drops the second picked date, so the dataset is back in browse state before the cancelled
    // picker is tried.
    Periods().Cancel();

    confirm = false;
    clickEllipsis(0, "workingenddate");
    EXPECT_EQ(Periods().State(), db::TDataSetState::dsBrowse) << "a cancelled picker changes nothing";
    EXPECT_EQ(HResourcesDM->EmployeePreviousWorkingZQworkingenddate->AsDate(), QDate(2001, 12, 31));
    // Exactly one match: the date went into the row that was clicked, and the other two periods
    // kept theirs.
    EXPECT_EQ(
        Count(QStringLiteral("SELECT COUNT(*) FROM employeepreviousworking WHERE workingstartdate = '1999-04-03'")), 1);
}

// An empty list has no cell whose "..." could be clicked: a click under a date
// column opens that cell on a new row, and the picked date goes into it.
TEST_P(PreviousWorkingFormTest, PickingADateInAnEmptyListStartsANewRow) {
    SetNow(QDateTime(QDate(2024, 5, 20), QTime(9, 15)));
    // The rows go behind the query's back, so it is reopened to leave the grid without rows.
    Conn().ExecSQL(QStringLiteral("DELETE FROM employeepreviousworking"));
    ReopenPreviousWorking(*HResourcesDM);
    ASSERT_EQ(Grid().model()->rowCount(), 0);
    host::TScopedHook<host::TGetDateHook> picker(host::SetGetDateHook, [](QDate& date) {
        date = QDate(2010, 6, 30);
        return true;
    });
    const int endColumn = Logical(Grid().ColumnIndexOf(QStringLiteral("workingenddate")));
    // The point is relative to the viewport, below the titles: 5 pixels inside the end-date column
    // and 5 from the top, where a first row would be.
    QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, QPoint(Grid().columnViewportPosition(endColumn) + 5, 5));
    ASSERT_EQ(Periods().State(), db::TDataSetState::dsInsert);
    QToolButton* button = nullptr;
    // The grid may hold more than one such button; the visible one belongs to the editor now open.
    for (auto* candidate : Grid().findChildren<QToolButton*>(QStringLiteral("EllipsisButton")))
        if (candidate->isVisible()) button = candidate;
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(Grid().SelectedField(), HResourcesDM->EmployeePreviousWorkingZQworkingenddate);
    button->click();
    // The start date was not picked. The new row brings today's date with it, while the picker's
    // answer went into the end date alone.
    EXPECT_EQ(HResourcesDM->EmployeePreviousWorkingZQworkingstartdate->AsDate(), QDate(2024, 5, 20));
    EXPECT_EQ(HResourcesDM->EmployeePreviousWorkingZQworkingenddate->AsDate(), QDate(2010, 6, 30));
    EXPECT_EQ(HResourcesDM->EmployeePreviousWorkingZQemployeeid->AsInteger(), employee);
    HResourcesDM->EmployeePreviousWorkingZQemployer->SetAsString(QStringLiteral("Delta"));
    form->EmployeePreviousWorkingDBN()->BtnClick(TNavigateBtn::nbPost);
    EXPECT_TRUE(Boxes.empty());
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM employeepreviousworking WHERE employer = 'Delta'"
                                   " AND workingenddate = '2010-06-30'")),
              1);
}

TEST_P(PreviousWorkingFormTest, PrintsUnderTheEmployeesNameAndGivesTheGridBack) {
    QTableView consoleGrid;
    // Another grid is active before printing. The window has to put its own in for the run and
    // then hand this one back.
    Console->ActiveGrid = &consoleGrid;
    form->PrintButton()->click();
    // The button is used for a run that works and the action for one that fails. Both runs are
    // recorded, so two runs but a single error box are expected.
    Console->Fail = true;
    form->PrintActn()->trigger();

    ASSERT_EQ(Console->Runs.size(), 2u);
    for (const auto& run : Console->Runs) {
        EXPECT_EQ(run.name, host::HostText(host::CMN_PRINT_WIZ_NAME));
        EXPECT_EQ(run.params, QStringLiteral("title:Ana Jović - Prethodni radni staž;header:"));
        EXPECT_EQ(run.activeGrid, &Grid());
    }
    EXPECT_EQ(Console->ActiveGrid, &consoleGrid) << "restored after printing, also when it failed";
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].type, host::TMsgDlgType::Error);
}

TEST_P(PreviousWorkingFormTest, WheelMovesTheCurrentRowByOne) {
    // Starting on the last row leaves room for two steps up.
    Grid().setCurrentIndex(Cell(2, "employer"));
    ASSERT_EQ(Periods().RecNo(), 3);
    // A full notch is 120 units, positive when turned away from the user. The event goes to the
    // viewport, where a real wheel turn over the rows would arrive.
    auto turn = [&](int angle) {
        QWheelEvent wheel(QPointF(10, 10), Grid().viewport()->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, angle),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(Grid().viewport(), &wheel);
    };
    turn(120);
    EXPECT_EQ(Periods().RecNo(), 2) << "away from the user: up";
    turn(120);
    EXPECT_EQ(Periods().RecNo(), 1);
    turn(-120);
    EXPECT_EQ(Periods().RecNo(), 2) << "towards the user: down";
    // A high-resolution wheel sends a notch in parts: still one row per notch.
    for (int part = 0; part < 8; ++part) turn(15);
    // Eight parts of 15 add up to 120, one notch, so the record goes from 2 to 1 and not eight
    // rows up.
    EXPECT_EQ(Periods().RecNo(), 1);
    // Three parts of -40 make one notch down. The parts before summed to a whole notch, so no
    // remainder disturbs this count.
    for (int part = 0; part < 3; ++part) turn(-40);
    EXPECT_EQ(Periods().RecNo(), 2);
    // Only 60 of the 120 units are reached, so the row stays until the rest of the notch arrives.
    turn(-60);
    EXPECT_EQ(Periods().RecNo(), 2) << "half a notch moves nothing";
}

TEST_P(PreviousWorkingFormTest, NavigatorDeletesWithoutAQuestionOfItsOwn) {
    Grid().setCurrentIndex(Cell(1, "employer"));
    form->EmployeePreviousWorkingDBN()->BtnClick(TNavigateBtn::nbDelete);
    // Only the data module's common check asks before a delete.
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].type, host::TMsgDlgType::Confirmation);
    // One of three periods is gone: the fixture's default answer accepts the question.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM employeepreviousworking")), 2);
}

TEST_P(PreviousWorkingFormTest, RefusedPostKeepsTheRowInEditingWithItsValues) {
    form->EmployeePreviousWorkingDBN()->BtnClick(TNavigateBtn::nbInsert);
    ASSERT_EQ(Periods().State(), db::TDataSetState::dsInsert);
    EXPECT_EQ(HResourcesDM->EmployeePreviousWorkingZQemployeeid->AsInteger(), employee);
    HResourcesDM->EmployeePreviousWorkingZQemployer->SetAsString(QStringLiteral("Delta"));
    // A new row arrives with today as its start date, so the field has to be cleared to get the
    // post refused.
    HResourcesDM->EmployeePreviousWorkingZQworkingstartdate->Clear();
    form->EmployeePreviousWorkingDBN()->BtnClick(TNavigateBtn::nbPost);

    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].type, host::TMsgDlgType::Error);
    // The refused row stays in insert state with the typed employer, and the table still holds the
    // three seeded periods.
    EXPECT_EQ(Periods().State(), db::TDataSetState::dsInsert);
    EXPECT_EQ(HResourcesDM->EmployeePreviousWorkingZQemployer->AsString(), QStringLiteral("Delta"));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM employeepreviousworking")), 3);
}

TEST_P(PreviousWorkingFormTest, ClosingStoresAPendingRowAndReleasesTheWindow) {
    // The change is left pending on purpose: closing the window has to post it.
    Periods().Edit();
    HResourcesDM->EmployeePreviousWorkingZQemployer->SetAsString(QStringLiteral("Omega"));
    form->CloseButton()->click();
    // The window is deleted by a scheduled event, which must be delivered before the pointer can
    // read as null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(Periods().State(), db::TDataSetState::dsBrowse);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM employeepreviousworking WHERE employer = 'Omega'")), 1);
}

TEST_P(PreviousWorkingFormTest, UnchangedNewRowIsCancelledWhenTheGridLosesTheFocus) {
    // Focus events reach a widget only in an active window, and the events must be processed
    // before the grid really has the focus.
    QApplication::setActiveWindow(form);
    Grid().setFocus();
    QCoreApplication::processEvents();
    // Some platforms used for testing give no focus at all. The behaviour cannot be observed
    // there, so the test is skipped, not failed.
    if (!Grid().hasFocus()) GTEST_SKIP() << "the platform gives no focus";
    Periods().Append();
    ASSERT_EQ(Periods().State(), db::TDataSetState::dsInsert);
    // The grid's cancel-on-exit option acts when the focus leaves it. The appended row has had
    // nothing typed into it, so it is cancelled and the three periods remain.
    form->CloseButton()->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(Periods().State(), db::TDataSetState::dsBrowse);
    EXPECT_EQ(Periods().RowCount(), 3);
}

// Behaviour runs on each configured engine, while the layout suite below runs on SQLite alone.
OVINTRA_INSTANTIATE_ENGINES(PreviousWorkingFormTest);
OVINTRA_INSTANTIATE_SQLITE(PreviousWorkingFormLayout);

}  // namespace
