#pragma once

// One value of a CSV line, for the two kinds of reader an export has.
// A spreadsheet runs a cell that begins with =, +, -, @, a tab or a carriage
// return as a formula, so text typed by a user (a name "=HYPERLINK(...)")
// could run in the HR office's spreadsheet: for a spreadsheet such a value
// gets a leading apostrophe, which the spreadsheet shows as text and hides.
// A program reading the file wants every value exactly as stored: there such
// a value is only quoted.

#include "platform/Export.h"

#include <QChar>
#include <QString>

namespace ovintra::host {

enum class TCsvReader { Spreadsheet, Program };

// The value as one field of a line whose fields are separated by `separator`:
// quoted (quotes doubled) when it holds the separator, a quote or a line
// break, or begins as a formula would; for a spreadsheet such a beginning is
// also neutralised. A plain number ("-12", "-3,5") is left alone: it is no
// formula, and the apostrophe would turn it into text.
OV_EXPORT QString CsvField(const QString& value, QChar separator, TCsvReader reader);

// The text a spreadsheet export holds for the value before quoting: the value,
// with the apostrophe in front where it would begin as a formula. Reading the
// file back, a cell holding this text stands for the value.
OV_EXPORT QString CsvSpreadsheetText(const QString& value);

}  // namespace ovintra::host
