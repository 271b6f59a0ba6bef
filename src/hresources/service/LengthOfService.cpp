/*
 * Reads an employee's dates and previous employments from the data module, has ServiceCalc work
 * out the service, and shows the result or posts it back. Both button actions first reopen the
 * previous employments for the current employee, then turn the rows into periods in key order.
 * ShowLengthOfService only displays the outcome, while UpdatePreviousServiceFromHistory stores the
 * sum in the employee's row.
 */
#include "hresources/service/LengthOfService.h"

#include "host/Clock.h"
#include "host/MessageBoxes.h"
#include "hresources/data/HResourcesDMUnit.h"
#include "hresources/history/EmployeePreviousWorkingUnit.h"
#include "hresources/resources/HResourcesResourceString.h"
#include "platform/rtl/DateUtils.h"

#include <QScopeGuard>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace ovintra::hresources {

namespace {

int IntegerOrZero(const db::TField& field) { return field.IsNull() ? 0 : field.AsInteger(); }

std::optional<TDateTime> Day(const db::TField& field) {
    if (field.IsNull()) return std::nullopt;
    return rtl::DateTimeFromQDate(field.AsDate());
}

TDateTime Now() { return rtl::DateTimeFromQDateTime(host::Now()); }

// A row already being edited or inserted is left as it is, so its pending changes are kept.
void PutIntoEditing(db::TDataSet& dataSet) {
    if (dataSet.State() == db::TDataSetState::dsBrowse) dataSet.Edit();
}

}  // namespace

void ReopenPreviousWorking(THResourcesDM& dm) {
    db::TZQuery& periods = *dm.EmployeePreviousWorkingZQ;
    if (periods.Active()) periods.Close();
    const db::TField& key = *dm.EmployeeZQemployeeid;
    // A new employee has no key yet, and the query then runs for key 0.
    periods.ParamByName(QStringLiteral("idemployee")).SetAsInteger(key.IsNull() ? 0 : key.AsInteger());
    periods.Open();
    periods.First();
}

std::vector<TPreviousPeriod> PreviousWorkingPeriods(THResourcesDM& dm) {
    db::TZQuery& dataSet = *dm.EmployeePreviousWorkingZQ;
    // The sum carries days and months after each row, so its order changes the
    // total: always key order, as the service report walks them, whatever sort
    // the window shows.
    std::vector<std::pair<std::int64_t, TPreviousPeriod>> keyed;
    dataSet.First();
    dataSet.DisableControls();
    // Turns the controls back on even when reading a field throws; otherwise they would stay
    // frozen.
    const auto enable = qScopeGuard([&] { dataSet.EnableControls(); });
    for (; !dataSet.Eof(); dataSet.Next()) {
        // Required columns; a new row not posted yet carries today in both.
        const auto start = Day(*dm.EmployeePreviousWorkingZQworkingstartdate);
        const auto end = Day(*dm.EmployeePreviousWorkingZQworkingenddate);
        if (!start && !end) continue;
        TPreviousPeriod period;
        // A single missing date is taken from the other one, which makes a period of one day; a
        // row with neither was skipped above.
        period.start = start ? *start : *end;
        period.end = end ? *end : *start;
        const db::TField& related = *dm.EmployeePreviousWorkingZQrelatedcompany;
        period.relatedCompany = !related.IsNull() && related.AsBoolean();
        const db::TField& employer = *dm.EmployeePreviousWorkingZQemployer;
        // A null employer leaves the optional empty, which CountsForEmployer treats like a blank
        // name.
        if (!employer.IsNull()) period.employer = employer.AsString();
        keyed.emplace_back(dm.EmployeePreviousWorkingZQemployeepreviousworkingid->AsLargeInt(), std::move(period));
    }
    dataSet.First();
    // Rows with equal keys keep the dataset's order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<TPreviousPeriod> periods;
    periods.reserve(keyed.size());
    for (auto& [key, period] : keyed) periods.push_back(std::move(period));
    return periods;
}

void ShowLengthOfService(THResourcesDM& dm) {
    ReopenPreviousWorking(dm);
    const std::vector<TPreviousPeriod> periods = PreviousWorkingPeriods(dm);
    const TDateTime now = Now();
    // A new row always has its start date; without one the service counts from now.
    const TDateTime from = Day(*dm.EmployeeZQworkingfromdate).value_or(now);
    // A missing end date becomes the start date, which EmployerEndDate reads as still employed, so
    // the service runs up to now.
    const TDateTime to = Day(*dm.EmployeeZQworkingtodate).value_or(from);
    // These stored values go into the service at the employer, while the total takes its previous
    // service from the periods.
    const TServiceSpan previous{IntegerOrZero(*dm.EmployeeZQpreviousworkingyears),
                                IntegerOrZero(*dm.EmployeeZQpreviousworkingmonths),
                                IntegerOrZero(*dm.EmployeeZQpreviousworkingdays)};
    const TLengthOfService service = LengthOfService(from, to, previous, periods, now);
    host::MessageDlg(WorkingYearsMessage(ResText(WORK_YEARS_INF), service.atEmployer, service.total),
                     host::TMsgDlgType::Information, host::TMsgDlgButtons::OK);
}

void UpdatePreviousServiceFromHistory(THResourcesDM& dm, QWidget* owner, const std::function<void()>& apply) {
    // Must come first: the key that apply gives a new employee is the one the periods are then
    // opened with.
    if (apply) apply();
    ReopenPreviousWorking(dm);
    auto* form = new TEmployeePreviousWorkingForm(owner);
    // Returns only when the window closes, so the sum below includes the changes made there. The
    // result is not looked at: the sum is posted however the window was closed.
    form->exec();
    const TServiceSpan sum = SumPreviousWorking(PreviousWorkingPeriods(dm), CountsForEmployer);
    db::TZQuery& employee = *dm.EmployeeZQ;
    PutIntoEditing(employee);
    // Replaces whatever the three fields held, also values typed by hand; with no counting period
    // they become 0.
    dm.EmployeeZQpreviousworkingyears->SetAsInteger(sum.Years);
    dm.EmployeeZQpreviousworkingmonths->SetAsInteger(sum.Months);
    dm.EmployeeZQpreviousworkingdays->SetAsInteger(sum.Days);
    employee.Post();
}

}  // namespace ovintra::hresources
