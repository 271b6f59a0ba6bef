#pragma once

// Reading a CSV file as spreadsheets and programs write it: UTF-8 with or
// without a byte-order mark, or the Central European code page (1250) that
// spreadsheets use by default; ';' or ',' between values, told from the first
// line; values in quotes may hold the separator, doubled quotes and line breaks.

#include "platform/Export.h"

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>

#include <vector>

namespace ovintra::host {

struct TCsvRow {
    // The row's number as a spreadsheet shows it: the header is row 1.
    int number = 0;
    QStringList cells;
};

struct TCsvTable {
    // "UTF-8 (BOM)", "UTF-8" or "windows-1250"; empty for an empty file.
    QString encoding;
    QChar separator = u';';
    QStringList header;
    // The rows after the header; rows with nothing in any cell are left out.
    std::vector<TCsvRow> rows;
};

// The file's text: UTF-8 after a byte-order mark, UTF-8 when the bytes are valid
// UTF-8, code page 1250 otherwise. `encoding` receives which.
OV_EXPORT QString DecodeCsvText(const QByteArray& bytes, QString* encoding = nullptr);

// Reads the whole file; a quote left open to the end raises OvintraError naming its row.
OV_EXPORT TCsvTable ReadCsvTable(const QByteArray& bytes);

}  // namespace ovintra::host
