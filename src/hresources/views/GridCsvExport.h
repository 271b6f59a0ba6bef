#pragma once

// A grid's visible columns and all its rows as a CSV file that spreadsheets
// open with Serbian letters intact: UTF-8 with a byte-order mark, ";" between
// values (the list separator where the decimal separator is a comma), CRLF
// between rows, every value as the grid shows it, except that text a
// spreadsheet would run as a formula is neutralised (host/CsvField.h).

#include "hresources/views/ExportColumns.h"
#include "platform/Export.h"

#include <QByteArray>
#include <QString>

#include <vector>

class QAbstractItemModel;
class QWidget;

namespace ovintra::db {
class TDataSet;
}

namespace ovintra::widgets {
class TDBGrid;
}

namespace ovintra::hresources {

// The columns' titles, then one line per row of the dataset in its order.
OV_EXPORT QByteArray DataSetCsv(const db::TDataSet& dataSet, const std::vector<TExportColumn>& columns);
// A table model's column titles, then its rows as it shows them (a report window's grid).
OV_EXPORT QByteArray ModelCsv(const QAbstractItemModel& model);
// The titles, then one line per row in the order the grid shows them.
OV_EXPORT QByteArray GridCsv(const widgets::TDBGrid& grid);
// Writes the CSV to the file; a failure raises and leaves an existing file as it was.
OV_EXPORT void WriteCsvFile(const QByteArray& csv, const QString& fileName);
// Writes GridCsv to the file, as WriteCsvFile.
OV_EXPORT void WriteGridCsv(const widgets::TDBGrid& grid, const QString& fileName);
// Asks for a CSV file through the host's save dialog, ".csv" added when the
// name has no extension; empty when cancelled.
OV_EXPORT QString AskCsvFileName(QWidget* parent, const QString& caption, const QString& suggestedName);
// Asks for the file ("Izvoz u CSV") and writes it; false when cancelled.
OV_EXPORT bool ExportGridCsv(const widgets::TDBGrid& grid, QWidget* parent, const QString& suggestedName);

}  // namespace ovintra::hresources
