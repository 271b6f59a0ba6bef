#pragma once

// Number patterns of float fields: '0' a digit always shown, '#' a digit shown
// when it is not a trailing zero, ',' in the integer part groups thousands, '.'
// the decimal point ("0.##", "0.00", "#,##0.00"). Only the first ';' section counts.

#include <QString>

namespace ovintra::db {

QString FormatFloatPattern(const QString& pattern, double value);

}  // namespace ovintra::db
