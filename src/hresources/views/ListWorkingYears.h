#pragma once

// The search's working-years pass: every loaded row of EmployeeZQ gets its
// whole years of service in WorkingYears. Only that calculated value changes,
// and it is never written, so the rows are neither edited nor posted nor
// checked: the pass costs the calculation and no more.

#include "platform/Export.h"

namespace ovintra::hresources {

class THResourcesDM;

// Counts service up to the moment the pass starts, from the first row to the
// last, and leaves the dataset browsing its first row. A row whose stored
// values the checks would refuse (a code another employee holds) still gets
// its years: the checks run when the clerk changes and stores the row.
OV_EXPORT void CalculateListWorkingYears(THResourcesDM& dm);

}  // namespace ovintra::hresources
