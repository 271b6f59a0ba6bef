#pragma once

// The employee list's columns, in their order: the fields of EmployeeZQ the
// list shows, which its exports write when no grid is at hand (the admin tool).

#include "platform/Export.h"

#include <QStringList>

namespace ovintra::hresources {

// The whole years of service: a calculated field the option "Računaj godine staža" shows.
inline constexpr char kWorkingYearsColumn[] = "WorkingYears";

OV_EXPORT const QStringList& EmployeeListColumns();

}  // namespace ovintra::hresources
