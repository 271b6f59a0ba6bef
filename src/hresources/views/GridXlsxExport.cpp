/*
 * Writes a dataset's rows as an Excel workbook with typed cells. ExportGridXlsx asks for the file
 * name, WriteGridXlsx picks the grid's visible columns, and WriteDataSetXlsx turns them into sheet
 * columns with titles and number formats. The cells are not collected beforehand: the workbook
 * writer fetches each through a callback to ExportCellValue.
 */
#include "hresources/views/GridXlsxExport.h"

#include "host/FileDialogs.h"
#include "host/XlsxFile.h"
#include "platform/db/TDataSet.h"
#include "platform/db/TField.h"
#include "platform/widgets/TDBGrid.h"

namespace ovintra::hresources {

namespace {

// Excel reads the dataset's display formats ("0.00", "0.##") the same way, except that a
// format ending in an optional decimal would leave a bare decimal point behind.
QString NumberFormat(const db::TField& field) {
    // Only float fields carry a format: "0.00" passes unchanged, while "0.##" becomes General, so
    // that 5 shows as "5" and not as "5.".
    if (field.DataType() != db::TFieldType::ftFloat) return {};
    const QString format = field.DisplayFormat();
    return format.endsWith(QLatin1String(".##")) ? QStringLiteral("General") : format;
}

}  // namespace

void WriteDataSetXlsx(const db::TDataSet& dataSet, const std::vector<TExportColumn>& columns, const QString& fileName,
                      const QString& sheetName) {
    std::vector<host::TXlsxColumn> sheetColumns;
    sheetColumns.reserve(columns.size());
    // Sheet columns keep the indexes of `columns`, because the callback below finds the field by
    // column number.
    for (const TExportColumn& column : columns) sheetColumns.push_back({column.title, NumberFormat(*column.field)});
    // A closed dataset still gives a workbook, with the titles and no rows.
    const int rows = dataSet.Active() ? dataSet.RowCount() : 0;
    host::WriteXlsxFile(fileName, sheetName, sheetColumns, rows, [&](int row, int column) {
        return ExportCellValue(dataSet, row, *columns[static_cast<std::size_t>(column)].field);
    });
}

void WriteGridXlsx(const widgets::TDBGrid& grid, const QString& fileName, const QString& sheetName) {
    const db::TDataSet* dataSet = grid.DataSet();
    if (!dataSet) {
        // Without a dataset there are no columns either, but the file the user named is still
        // written.
        host::WriteXlsxFile(fileName, sheetName, {}, 0, [](int, int) { return QVariant(); });
        return;
    }
    WriteDataSetXlsx(*dataSet, GridExportColumns(grid), fileName, sheetName);
}

bool ExportGridXlsx(const widgets::TDBGrid& grid, QWidget* parent, const QString& suggestedName,
                    const QString& sheetName) {
    QString fileName = host::ExecuteSaveDialog(
        {parent, QStringLiteral("Izvoz u Excel"), QStringLiteral("Excel radna sveska (*.xlsx)"), suggestedName});
    if (fileName.isEmpty()) return false;
    // A name with a dot in it keeps the ending the user typed; "list" becomes "list.xlsx".
    if (!fileName.section(u'/', -1).contains(u'.')) fileName += QStringLiteral(".xlsx");
    WriteGridXlsx(grid, fileName, sheetName);
    return true;
}

}  // namespace ovintra::hresources
