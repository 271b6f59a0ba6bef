#include "hresources/views/ListWorkingYears.h"

#include "host/Clock.h"
#include "hresources/data/HResourcesDMUnit.h"
#include "platform/db/TDataSet.h"
#include "platform/rtl/DateUtils.h"

namespace ovintra::hresources {

void CalculateListWorkingYears(THResourcesDM& dm) {
    db::TZQuery& employees = *dm.EmployeeZQ;
    if (!employees.Active() || employees.IsEmpty()) return;
    employees.CheckBrowseMode();
    // One moment for the whole pass: reading the clock is a local-time conversion,
    // a large part of the pass when done for every row.
    const rtl::TDateTime now = rtl::DateTimeFromQDateTime(host::Now());
    db::TField& years = *dm.EmployeeZQWorkingYears;
    employees.First();
    while (!employees.Eof()) {
        const auto id = static_cast<int>(dm.EmployeeZQemployeeid->AsLargeInt());
        employees.SetCalculatedValue(years, QVariant::fromValue<qlonglong>(dm.CalculateWorkingYears(id, now)));
        employees.Next();
    }
    employees.First();
}

}  // namespace ovintra::hresources
