#pragma once

// Length of service in years, months and days. Whole years and months are
// counted with the mean lengths of 365.25 and 30.4375 days, a month of the
// summed previous service with 30 days; the results differ from exact calendar
// differences and are meant to. Pure calculation: the callers read the
// employee's row and previous employment and pass the values in.

#include "platform/Export.h"
#include "platform/rtl/DateUtils.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace ovintra::hresources {

using rtl::TDateTime;

// Days are normally below 30 and months below 12, but neither is guaranteed.
struct TServiceSpan {
    int Years = 0;
    int Months = 0;
    int Days = 0;
    friend bool operator==(const TServiceSpan&, const TServiceSpan&) = default;
};

// From S, moved back by the previous amount, to E. Never negative, whichever
// date comes first.
OV_EXPORT TServiceSpan ServiceSpan(TDateTime E, TDateTime S, TServiceSpan previous = {});

// One previous employment period; its end date is a worked day.
OV_EXPORT TServiceSpan PeriodSpan(TDateTime workingstartdate, TDateTime workingenddate);

// A row of the employee's previous employment.
struct TPreviousPeriod {
    TDateTime start = 0;
    TDateTime end = 0;
    bool relatedCompany = false;
    std::optional<QString> employer;  // null in the database: nullopt
};

// Whether a period counts as service for this employer: a related company, or
// no employer named (null, empty or exactly one space).
OV_EXPORT bool CountsForEmployer(const TPreviousPeriod& period);

using TPeriodFilter = std::function<bool(const TPreviousPeriod&)>;

// The periods summed in their order. Days carry into months at 30 and months
// into years at 12 once after each row, counted or not, so a sum can keep 30
// days or more until the next row.
OV_EXPORT TServiceSpan SumPreviousWorking(const std::vector<TPreviousPeriod>& periods,
                                          const TPeriodFilter& counts = {});

// The end of the employment at the employer: now while it has not ended (the
// end date equals the start date) or ends in the future, else the end date itself.
OV_EXPORT TDateTime EmployerEndDate(TDateTime workingfromdate, TDateTime workingtodate, TDateTime now);

struct TLengthOfService {
    TServiceSpan atEmployer;  // with the employee's own previous service
    TServiceSpan total;       // with every previous employment period
};

// What the "Radni staž" message shows.
OV_EXPORT TLengthOfService LengthOfService(TDateTime workingfromdate, TDateTime workingtodate,
                                           TServiceSpan previousWorking, const std::vector<TPreviousPeriod>& periods,
                                           TDateTime now);

// The whole years for the employee list: 0 once an end date is set (past or
// future); with force, counted from the start moved back by the previous service.
OV_EXPORT int WholeWorkingYears(TDateTime workingfromdate, TDateTime workingtodate, int previousworkingyears,
                                int previousworkingmonths, int previousworkingdays, bool force, TDateTime now);

// The message text with its six "%d" filled by the service at the employer and
// the total, in that order; "%%" stands for "%". The text is never used as a
// printf format. A text without exactly six "%d" raises std::invalid_argument.
OV_EXPORT QString WorkingYearsMessage(const QString& format, TServiceSpan atEmployer, TServiceSpan total);

}  // namespace ovintra::hresources
