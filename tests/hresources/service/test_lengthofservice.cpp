// The detail form's two length-of-service buttons and the list's whole years,
// on a real database and through the real previous-employment window.

#include "HistoryFixture.h"

#include "host/TDBIniFile.h"
#include "hresources/data/HResourcesDMUnit.h"
#include "hresources/data/HResourcesSettings.h"
#include "hresources/history/EmployeePreviousWorkingUnit.h"
#include "hresources/service/LengthOfService.h"
#include "hresources/service/ServiceReport.h"
#include "platform/db/DatabaseError.h"

#include <QApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QWidget>

using namespace ovintra;
using namespace ovintra::hresources;
using namespace ovintra::hresources::hrtest;

namespace {

// The tests drive two actions with different results. ShowLengthOfService ends in a message box,
// which MessageNumbers reads back, while UpdatePreviousServiceFromHistory opens a modal window and
// ends in the employee row, which StoredPreviousService reads. WhenWindowShows has to be called
// before the update, since the update does not return until the window is closed.
class LengthOfServiceTest : public HistoryTest {
protected:
    // The six numbers of the one message box shown.
    std::vector<int> MessageNumbers() {
        // An ASSERT cannot be used in a function that returns a value, so the check for an empty
        // list below keeps back() from being called on nothing.
        EXPECT_EQ(Boxes.size(), 1u);
        if (Boxes.empty()) return {};
        EXPECT_EQ(Boxes.back().type, host::TMsgDlgType::Information);
        EXPECT_EQ(Boxes.back().buttons, host::TMsgDlgButtons::OK);
        std::vector<int> numbers;
        // Matches digits only, so -3 would be read as 3. A test that cares about the sign has to
        // look at the text itself.
        const QRegularExpression number(QStringLiteral("\\d+"));
        for (auto it = number.globalMatch(Boxes.back().text); it.hasNext();)
            numbers.push_back(it.next().captured().toInt());
        return numbers;
    }

    // Runs `inWindow` on the previous-employment window once it is shown, then closes it.
    void WhenWindowShows(std::function<void(TEmployeePreviousWorkingForm&)> inWindow) {
        // The zero timer fires once an event loop runs, which is the modal window's own loop. The
        // callback is copied because this function has returned by then, but what the callback
        // itself captures by reference must still be alive.
        QTimer::singleShot(0, [this, inWindow] {
            auto* form = qobject_cast<TEmployeePreviousWorkingForm*>(QApplication::activeModalWidget());
            Window = form;
            ASSERT_NE(form, nullptr);
            // Noted while the window exists, since the test compares it after the window is gone.
            WindowOwner = form->parentWidget();
            if (inWindow) inWindow(*form);
            form->close();
        });
    }

    // A QPointer turns null when the form is destroyed, which lets a test check that the window
    // was released.
    QPointer<TEmployeePreviousWorkingForm> Window;
    QWidget* WindowOwner = nullptr;

    std::vector<int> StoredPreviousService(int id) {
        // Reads the table with a cursor of its own, so values typed into EmployeeZQ but not yet
        // posted do not show here.
        auto c = Conn().OpenCursor(QStringLiteral("SELECT previousworkingyears, previousworkingmonths, "
                                                  "previousworkingdays FROM employee WHERE employeeid = %1")
                                       .arg(id));
        EXPECT_TRUE(c->Next());
        return {int(c->Int64(0)), int(c->Int64(1)), int(c->Int64(2))};
    }
};

TEST_P(LengthOfServiceTest, MessageShowsServiceAtEmployerThenInTotal) {
    struct Period {
        QDate start, end;
    };
    struct Case {
        const char* what;
        // The hour matters because a year counts as 365.25 days. From 1 January 2021 to 05:00 on 1
        // January 2022 is about 365.21 days, still no whole year, while 07:00 makes it about
        // 365.29 and gives one.
        QDateTime now;
        QDate from, to;
        std::vector<Period> periods;
        std::vector<int> expected;  // at the employer, then in total
    };
    const QDate hired(2015, 3, 15);
    const std::vector<Case> cases = {
        {"two periods summed into the total",
         QDateTime(QDate(2023, 3, 14), QTime(10, 0)),
         hired,
         hired,
         {{QDate(2001, 9, 1), QDate(2005, 8, 31)}, {QDate(2006, 1, 16), QDate(2008, 3, 15)}},
         {7, 11, 27, 14, 1, 28}},
        {"365 days before 06:00",
         QDateTime(QDate(2022, 1, 1), QTime(5, 0)),
         QDate(2021, 1, 1),
         QDate(2021, 1, 1),
         {},
         {0, 11, 31, 0, 11, 31}},
        {"365 days after 06:00",
         QDateTime(QDate(2022, 1, 1), QTime(7, 0)),
         QDate(2021, 1, 1),
         QDate(2021, 1, 1),
         {},
         {1, 0, 0, 1, 0, 0}},
        {"an end in the future counts up to now",
         QDateTime(QDate(2021, 1, 1), QTime(12, 0)),
         QDate(2020, 1, 1),
         QDate(2030, 1, 1),
         {},
         {1, 0, 0, 1, 0, 0}},
        {"a past end counts up to the end date itself",
         QDateTime(QDate(2023, 5, 5), QTime(9, 0)),
         QDate(2020, 1, 1),
         QDate(2020, 12, 31),
         {},
         {0, 11, 30, 0, 11, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // MessageNumbers expects exactly one box, so the one from the case before has to go.
        Boxes.clear();
        SetNow(c.now);
        const int id = AddEmployee("Ana", "Jović", c.from, c.to);
        for (const Period& p : c.periods) AddPeriod(id, QStringLiteral("Alfa"), p.start, p.end);
        OpenEmployee(id);
        ShowLengthOfService(*HResourcesDM);
        EXPECT_EQ(MessageNumbers(), c.expected);
    }
    // Checks the wording on the last case, the one with 0 years at the employer.
    EXPECT_TRUE(
        Boxes.back().text.startsWith(QStringLiteral("Zaposleni ima radni staž kod poslodavca:\r\n0 godine(a)")));
}

TEST_P(LengthOfServiceTest, MessageUsesTheValuesShownAndLeavesThePeriodsOpen) {
    SetNow(QDateTime(QDate(2021, 1, 1), QTime(0, 0)));
    const int id = AddEmployee("Ana", "Jović", QDate(2020, 1, 1), QDate(2020, 1, 1));
    AddPeriod(id, QVariant(), QDate(2019, 1, 1), QDate(2019, 6, 30));
    OpenEmployee(id);
    // The three values are typed but not posted. The message has to use them while the row stays
    // in editing and the table keeps its zeros.
    HResourcesDM->EmployeeZQ->Edit();
    HResourcesDM->EmployeeZQpreviousworkingyears->SetAsInteger(2);
    HResourcesDM->EmployeeZQpreviousworkingmonths->SetAsInteger(3);
    HResourcesDM->EmployeeZQpreviousworkingdays->SetAsInteger(4);

    ShowLengthOfService(*HResourcesDM);

    // 2017-09-27 to 2021-01-01: 3 years to 2020-09-27, 3 months to 2020-12-28, 4 days.
    const std::vector<int> numbers = MessageNumbers();
    ASSERT_EQ(numbers.size(), 6u);
    // Only the part at the employer is compared, as the total also takes in the 2019 period.
    EXPECT_EQ(std::vector<int>(numbers.begin(), numbers.begin() + 3), (std::vector<int>{3, 3, 4}));
    EXPECT_EQ(HResourcesDM->EmployeeZQ->State(), db::TDataSetState::dsEdit);
    EXPECT_EQ(StoredPreviousService(id), (std::vector<int>{0, 0, 0}));
    EXPECT_TRUE(HResourcesDM->EmployeePreviousWorkingZQ->Active());
    EXPECT_EQ(HResourcesDM->EmployeePreviousWorkingZQ->RecordCount(), 1);
}

TEST_P(LengthOfServiceTest, BadDatesGiveNonNegativeNumbers) {
    SetNow(QDateTime(QDate(2024, 3, 15), QTime(10, 30)));
    // Hired after the current date and ended long before it. The periods added next are one that
    // ends before it starts and one of nearly nine thousand years.
    const int id = AddEmployee("Ana", "Jović", QDate(2030, 1, 1), QDate(1900, 1, 1));
    AddPeriod(id, QVariant(), QDate(2021, 5, 1), QDate(2021, 3, 1));
    AddPeriod(id, QVariant(), QDate(1000, 1, 1), QDate(9999, 12, 31));
    OpenEmployee(id);
    ShowLengthOfService(*HResourcesDM);
    const std::vector<int> numbers = MessageNumbers();
    ASSERT_EQ(numbers.size(), 6u);
    // A negative number would show its minus sign.
    EXPECT_FALSE(Boxes.back().text.contains(u'-'));
}

TEST_P(LengthOfServiceTest, PreviousServiceSumsThePeriodsThatCountForTheEmployer) {
    // The stored 9, 9, 9 must be replaced by the sum and not added to it.
    const int id = AddEmployee("Ana", "Jović", QDate(2022, 1, 1), QDate(2022, 1, 1), 9, 9, 9);
    const QDate y1(2020, 1, 1), y2(2020, 12, 31);  // a leap year: 1 year, 0 months, 0 days
    AddPeriod(id, QVariant(), y1, y2);
    AddPeriod(id, QString(""), y1, y2);
    AddPeriod(id, QStringLiteral(" "), y1, y2);
    AddPeriod(id, QStringLiteral("  "), y1, y2);
    AddPeriod(id, QStringLiteral("Beta"), y1, y2);
    // Named like the period above but flagged, and it counts: its 2 months and 1 day appear in the
    // result. The 3 years then mean that three of the five one-year periods count.
    AddPeriod(id, QStringLiteral("Beta"), QDate(2021, 7, 1), QDate(2021, 8, 30), true);  // 0, 2, 1
    OpenEmployee(id);

    QWidget owner;
    std::vector<QString> order;
    WhenWindowShows([&](TEmployeePreviousWorkingForm&) { order.push_back("window"); });
    // The callback must run before the window opens, and the order list records both events.
    UpdatePreviousServiceFromHistory(*HResourcesDM, &owner, [&] { order.push_back("apply"); });

    EXPECT_EQ(order, (std::vector<QString>{"apply", "window"}));
    EXPECT_EQ(WindowOwner, &owner);
    EXPECT_TRUE(Window.isNull()) << "the window releases itself";
    EXPECT_EQ(StoredPreviousService(id), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(HResourcesDM->EmployeeZQ->State(), db::TDataSetState::dsBrowse);
}

TEST_P(LengthOfServiceTest, ServiceIsSummedInKeyOrderWhateverSortTheWindowShows) {
    // The sum carries per row, so these two give 0 y 3 m 0 d in key order and
    // 0 y 2 m 30 d the other way round.
    SetNow(QDateTime(QDate(2023, 3, 14), QTime(10, 0)));
    // The numbers fit a carry of 30 days at most once per row. In key order 1 m 31 d becomes 2 m 1
    // d, and 29 more days make 30, so 3 m 0 d. The other way round 29 + 31 = 60 days, of which 30
    // are carried, leaving 2 m 30 d.
    const int id = AddEmployee("Ana", "Jović", QDate(2015, 3, 15), QDate(2015, 3, 15));
    AddPeriod(id, QVariant(), QDate(2019, 2, 1), QDate(2019, 3, 31));  // 0 y 1 m 31 d
    AddPeriod(id, QVariant(), QDate(2021, 3, 1), QDate(2021, 3, 29));  // 0 y 0 m 29 d
    for (const char* sort : {"", "workingstartdate DESC", "workingenddate DESC, employer"}) {
        SCOPED_TRACE(sort);
        Boxes.clear();
        // The sort a click left on the window's dataset, kept across reopening.
        HResourcesDM->EmployeePreviousWorkingZQ->SetSortedFields(QString::fromLatin1(sort));
        OpenEmployee(id);
        WhenWindowShows({});
        UpdatePreviousServiceFromHistory(*HResourcesDM, nullptr, {});
        EXPECT_EQ(StoredPreviousService(id), (std::vector<int>{0, 3, 0}));

        OpenEmployee(id);
        ShowLengthOfService(*HResourcesDM);
        // The report is worked out from the database at the same set time, so the message and the
        // report must agree on all six numbers, whatever the sort.
        const auto report =
            ServiceReport(Conn(), ReadServiceEmployees(Conn()), rtl::DateTimeFromQDateTime(host::Now()));
        ASSERT_EQ(report.size(), 1u);
        const TServiceReportRow& row = report[0];
        EXPECT_EQ(MessageNumbers(), (std::vector<int>{row.atEmployer.Years, row.atEmployer.Months, row.atEmployer.Days,
                                                      row.total.Years, row.total.Months, row.total.Days}));
    }
}

TEST_P(LengthOfServiceTest, NoPeriodsGiveZeroAndARowLeftInEditingIsPostedFirst) {
    // Starts from 4, 5, 6 to show that an employee without periods gets zeros and does not keep
    // the old values.
    const int none = AddEmployee("Ana", "Jović", QDate(2022, 1, 1), QDate(2022, 1, 1), 4, 5, 6);
    OpenEmployee(none);
    WhenWindowShows({});
    UpdatePreviousServiceFromHistory(*HResourcesDM, nullptr, {});
    EXPECT_EQ(StoredPreviousService(none), (std::vector<int>{0, 0, 0}));

    const int typed = AddEmployee("Ana", "Jović", QDate(2022, 1, 1), QDate(2022, 1, 1));
    OpenEmployee(typed);
    WhenWindowShows([](TEmployeePreviousWorkingForm&) {
        // The row is left unposted on purpose, so closing the window has to post it before the sum
        // is taken. The test never sets the employee's ID, yet the count below finds the row under
        // it. All of 2020 gives 1, 0, 0.
        HResourcesDM->EmployeePreviousWorkingZQ->Append();
        HResourcesDM->EmployeePreviousWorkingZQworkingstartdate->SetAsDate(QDate(2020, 1, 1));
        HResourcesDM->EmployeePreviousWorkingZQworkingenddate->SetAsDate(QDate(2020, 12, 31));
    });
    UpdatePreviousServiceFromHistory(*HResourcesDM, nullptr, {});
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM employeepreviousworking WHERE employeeid = %1").arg(typed)),
              1);
    EXPECT_EQ(StoredPreviousService(typed), (std::vector<int>{1, 0, 0}));
}

TEST_P(LengthOfServiceTest, RefusedApplyOpensNoWindow) {
    const int id = AddEmployee("Ana", "Jović", QDate(2022, 1, 1), QDate(2022, 1, 1), 4, 5, 6);
    AddPeriod(id, QVariant(), QDate(2020, 1, 1), QDate(2020, 12, 31));
    OpenEmployee(id);
    bool shown = false;
    QTimer guard;
    guard.setSingleShot(true);
    // Should a window open after all, this closes it, so the test fails instead of hanging in a
    // modal loop.
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (auto* w = QApplication::activeModalWidget()) {
            shown = true;
            w->close();
        }
    });
    guard.start(0);
    EXPECT_THROW(UpdatePreviousServiceFromHistory(
                     *HResourcesDM, nullptr, [] { throw db::ValidationError(QStringLiteral("Ime je obavezno.")); }),
                 db::ValidationError);
    // With no modal loop run, the guard has not fired yet. This gives it its turn before `shown`
    // is checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(shown);
    EXPECT_EQ(StoredPreviousService(id), (std::vector<int>{4, 5, 6}));
}

TEST_P(LengthOfServiceTest, RefusedPostsKeepTheValues) {
    const int id = AddEmployee("Ana", "Jović", QDate(2022, 1, 1), QDate(2022, 1, 1), 4, 5, 6);
    AddPeriod(id, QVariant(), QDate(2020, 1, 1), QDate(2020, 12, 31));
    OpenEmployee(id);

    // A period left without its start date: closing the window refuses it, shows
    // why and keeps the window open with the row as typed.
    bool stayedOpen = false;
    // Starts at a value the check below does not accept, so a callback that never ran cannot pass
    // as a refusal.
    db::TDataSetState stateAfterRefusal = db::TDataSetState::dsInactive;
    // WhenWindowShows closes the window once, but here the first close is refused and a second one
    // is needed.
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<TEmployeePreviousWorkingForm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        HResourcesDM->EmployeePreviousWorkingZQ->Edit();
        HResourcesDM->EmployeePreviousWorkingZQworkingstartdate->Clear();
        form->close();
        stayedOpen = form->isVisible();
        stateAfterRefusal = HResourcesDM->EmployeePreviousWorkingZQ->State();
        // Drops the cleared start date so that the second close succeeds. The sum then comes from
        // the period as stored, giving 1, 0, 0.
        HResourcesDM->EmployeePreviousWorkingZQ->Cancel();
        form->close();
    });
    UpdatePreviousServiceFromHistory(*HResourcesDM, nullptr, {});
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(stateAfterRefusal, db::TDataSetState::dsEdit);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].type, host::TMsgDlgType::Error);
    EXPECT_EQ(StoredPreviousService(id), (std::vector<int>{1, 0, 0})) << "the period as stored";
    // Written past the dataset so that the stored 4, 5, 6 differ from the sum 1, 0, 0. The last
    // checks can then tell the values in the fields from those in the table.
    Conn().ExecSQL(QStringLiteral("UPDATE employee SET previousworkingyears = 4, previousworkingmonths = 5, "
                                  "previousworkingdays = 6 WHERE employeeid = %1")
                       .arg(id));
    OpenEmployee(id);

    // The employee itself refused: it stays in editing with the sums in place.
    HResourcesDM->EmployeeZQ->Edit();
    // An empty last name makes the post fail. No callback is passed to refuse earlier, so the
    // window still opens and the sums reach the fields before the exception.
    HResourcesDM->EmployeeZQlastname->SetAsString(QString());
    WhenWindowShows({});
    EXPECT_THROW(UpdatePreviousServiceFromHistory(*HResourcesDM, nullptr, {}), db::ValidationError);
    EXPECT_EQ(HResourcesDM->EmployeeZQ->State(), db::TDataSetState::dsEdit);
    EXPECT_EQ(HResourcesDM->EmployeeZQpreviousworkingyears->AsInteger(), 1);
    EXPECT_EQ(HResourcesDM->EmployeeZQpreviousworkingmonths->AsInteger(), 0);
    EXPECT_EQ(HResourcesDM->EmployeeZQpreviousworkingdays->AsInteger(), 0);
    EXPECT_EQ(StoredPreviousService(id), (std::vector<int>{4, 5, 6}));
}

TEST_P(LengthOfServiceTest, WholeYearsForTheList) {
    struct Case {
        const char* what;
        QDate from, to;
        int py, pm, pd;
        bool force;
        int expected;
    };
    // An end date equal to the start means still employed: 2020-01-01 to 2024-03-15 gives 4, or 7
    // with the 3 previous years. Both cases with another end date expect 0, even the one ending in
    // 2030, whereas the message box counts such service up to now.
    const Case cases[] = {
        {"still employed", QDate(2020, 1, 1), QDate(2020, 1, 1), 3, 0, 0, false, 4},
        {"with the previous service forced in", QDate(2020, 1, 1), QDate(2020, 1, 1), 3, 0, 0, true, 7},
        {"an end in the future", QDate(2020, 1, 1), QDate(2030, 1, 1), 3, 0, 0, true, 0},
        {"an end in the past", QDate(2000, 1, 1), QDate(2010, 1, 1), 0, 0, 0, false, 0},
    };
    SetNow(QDateTime(QDate(2024, 3, 15), QTime(10, 30)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written for each case, true or false, because the value from the case before is still in
        // the database. LoadOptions must follow, or the calculation would use the options read
        // earlier.
        host::TDBIniFile(&Conn()).WriteBool(QString::fromLatin1(settings::Salary),
                                            QString::fromLatin1(settings::ForceCalculationWithPreviousWork), c.force);
        HResourcesDM->LoadOptions();
        const int id = AddEmployee("Ana", "Jović", c.from, c.to, c.py, c.pm, c.pd);
        OpenEmployee(id);
        EXPECT_EQ(HResourcesDM->CalculateWorkingYears(id), c.expected);
    }
}

// Creates the tests for the engines; without it the TEST_P bodies above would not run.
OVINTRA_INSTANTIATE_ENGINES(LengthOfServiceTest);

}  // namespace
