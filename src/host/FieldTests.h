#pragma once

// The host's field tests for validation rules; each is true when the value is valid.

#include "platform/Export.h"

#include <QString>

namespace ovintra::db {
class TField;
}

namespace ovintra::host {

// Text that is not empty (blanks alone count as empty).
OV_EXPORT bool TestZeroLength(db::TField& field);
// A valid calendar date between the years 1000 and 9999, the range both engines store.
OV_EXPORT bool TestDate(db::TField& field);
// A money value that is not zero at four decimals.
OV_EXPORT bool TestMoneyNoZero(db::TField& field);
// No other row of `table` holds the field's value in `column`. The row being
// posted is told apart by `keyColumn`: its key is `keyValue` when that is not 0,
// otherwise the value of the field named keyColumn in the field's dataset (a new
// row without a key excludes nothing). A value whose text equals `emptyText` is
// not checked. Runs on the connection of the field's dataset (a TZQuery).
OV_EXPORT bool TestUnique(db::TField& field, const QString& table, const QString& column, const QString& keyColumn,
                          const QString& emptyText, long long keyValue);

}  // namespace ovintra::host
