#pragma once

// Reads back an Excel workbook the way a spreadsheet would, through an
// independent reader (openpyxl, driven as a child python3 process), so a test
// sees the stored cell types, number formats, column widths and the frozen
// title row rather than what our own writer meant to store.

#include <QString>
#include <QStringList>

#include <vector>

namespace ovintra::test {

struct XlsxCell {
    // "s" text, "n" number, "d" date, "b" Boolean, "" empty.
    QString type;
    // Text as stored; a number in full precision; a date as yyyy-MM-dd; a Boolean as "true"/"false".
    QString value;
    QString numberFormat;
};

struct XlsxSheet {
    QString error;  // empty when the file was read
    QStringList sheetNames;
    std::vector<std::vector<XlsxCell>> rows;  // the first sheet, row 1 first
    std::vector<double> widths;               // per column of the first row, 0 when not set
    QString freezePanes;                      // "A2" for a frozen first row
    bool titlesBold = false;                  // every cell of the first row is bold
};

XlsxSheet ReadXlsx(const QString& fileName);

}  // namespace ovintra::test
