#pragma once

// A table written as an Excel workbook of one sheet, with real cell types: a
// number is a number, a date a date (shown dd.mm.yyyy), a Boolean a Boolean and
// anything else text, so the spreadsheet sorts, sums and filters them as such.
// The first row holds the titles in bold, frozen, with a filter; each column is
// as wide as its title and its widest value (within limits). Text is always
// written as text, never as a formula, so a value typed by a user cannot run.

#include "platform/Export.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

namespace ovintra::host {

struct TXlsxColumn {
    QString title;
    // Excel's number format for numbers ("0.00", "0"); empty for the general one.
    QString numberFormat;
};

// The cell of a row (0-based, titles not counted) and column: a null or invalid
// QVariant is an empty cell; QDate (or QDateTime, its date) a date; bool a
// Boolean; integer and floating types numbers; a QString text.
using TXlsxCell = std::function<QVariant(int row, int column)>;

// Writes the workbook; a failure raises OvintraError and leaves an existing
// file as it was (the workbook is written beside it and then put in its place).
OV_EXPORT void WriteXlsxFile(const QString& fileName, const QString& sheetName, const std::vector<TXlsxColumn>& columns,
                             int rowCount, const TXlsxCell& cell);

}  // namespace ovintra::host
