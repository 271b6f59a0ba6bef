#pragma once

// The search's working-years pass: every loaded row of EmployeeZQ gets its
// whole years of service in WorkingYears, through an edit and a post, so each
// row still passes the data module's before-post checks.

#include "platform/Export.h"

namespace ovintra::hresources {

class THResourcesDM;

// From the first row to the last, then back to the first, counting service up
// to the moment the pass starts. A row the checks refuse stops the pass with
// their message; it and the rows after it keep the value the query computed,
// and the dataset is left browsing.
//
// The rows have just been read and only WorkingYears changes, so the two
// uniqueness rules (code, personal identity number) are answered for the
// whole pass by one statement each, which tells which employees share their
// value with another one: the answers a query per post would give, without
// two table scans per row.
OV_EXPORT void CalculateListWorkingYears(THResourcesDM& dm);

}  // namespace ovintra::hresources
