#pragma once

// The list as an Excel workbook beside its CSV export: the same columns and
// rows, with typed cells (host/XlsxFile.h), number formats from the fields'
// display formats, a title row and column widths.

#include "hresources/views/ExportColumns.h"
#include "platform/Export.h"

#include <QString>

#include <vector>

class QWidget;

namespace ovintra::db {
class TDataSet;
}

namespace ovintra::widgets {
class TDBGrid;
}

namespace ovintra::hresources {

// The dataset's rows in its order; a failure raises and leaves an existing file as it was.
OV_EXPORT void WriteDataSetXlsx(const db::TDataSet& dataSet, const std::vector<TExportColumn>& columns,
                                const QString& fileName, const QString& sheetName);
// The grid's visible columns and all its rows.
OV_EXPORT void WriteGridXlsx(const widgets::TDBGrid& grid, const QString& fileName, const QString& sheetName);
// Asks for the file through the host's save dialog and writes it; false when cancelled.
OV_EXPORT bool ExportGridXlsx(const widgets::TDBGrid& grid, QWidget* parent, const QString& suggestedName,
                              const QString& sheetName);

}  // namespace ovintra::hresources
