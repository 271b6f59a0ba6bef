/*
 * Turns a dataset, a table model or a grid into CSV bytes held in memory and writes them to a file
 * in one step. The three sources share AddLine, so quoting and line ends are the same for each.
 * ExportGridCsv asks for the name first, and only then is the text built and saved.
 */
#include "hresources/views/GridCsvExport.h"

#include "host/CsvField.h"
#include "host/FileDialogs.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/TDataSet.h"
#include "platform/widgets/TDBGrid.h"

#include <QAbstractItemModel>
#include <QSaveFile>
#include <QStringList>

#include <vector>

namespace ovintra::hresources {

namespace {

const QByteArray kByteOrderMark("\xEF\xBB\xBF");

QString CsvValue(const QString& text) { return host::CsvField(text, u';', host::TCsvReader::Spreadsheet); }

// Values are quoted one by one before joining, so a ";" inside a value can be told from a
// separator.
void AddLine(QString& text, const QStringList& values) {
    QStringList line;
    line.reserve(values.size());
    for (const QString& value : values) line << CsvValue(value);
    text += line.join(u';') + QStringLiteral("\r\n");
}

}  // namespace

QByteArray DataSetCsv(const db::TDataSet& dataSet, const std::vector<TExportColumn>& columns) {
    // A closed dataset gives the byte-order mark alone, without even a title line.
    if (!dataSet.Active()) return kByteOrderMark;
    QString text;
    QStringList line;
    for (const TExportColumn& column : columns) line << column.title;
    AddLine(text, line);
    for (int row = 0; row < dataSet.RowCount(); ++row) {
        line.clear();
        // Cells are read by row number from a const dataset, so exporting does not need to move
        // the current row.
        for (const TExportColumn& column : columns) line << dataSet.CellText(row, *column.field);
        AddLine(text, line);
    }
    return kByteOrderMark + text.toUtf8();
}

QByteArray ModelCsv(const QAbstractItemModel& model) {
    QString text;
    QStringList line;
    for (int column = 0; column < model.columnCount(); ++column)
        line << model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    AddLine(text, line);
    for (int row = 0; row < model.rowCount(); ++row) {
        line.clear();
        for (int column = 0; column < model.columnCount(); ++column)
            line << model.data(model.index(row, column), Qt::DisplayRole).toString();
        AddLine(text, line);
    }
    return kByteOrderMark + text.toUtf8();
}

QByteArray GridCsv(const widgets::TDBGrid& grid) {
    const db::TDataSet* dataSet = grid.DataSet();
    if (!dataSet || !dataSet->Active()) return kByteOrderMark;
    return DataSetCsv(*dataSet, GridExportColumns(grid));
}

void WriteCsvFile(const QByteArray& csv, const QString& fileName) {
    QSaveFile file(fileName);
    // QSaveFile writes to a temporary file, and commit() puts it in place of the target. If
    // opening, writing in full or committing fails, the exception leaves with the temporary file
    // discarded.
    if (!file.open(QIODevice::WriteOnly) || file.write(csv) != csv.size() || !file.commit())
        throw OvintraError(QStringLiteral("Datoteka '%1' nije upisana: %2").arg(fileName, file.errorString()));
}

void WriteGridCsv(const widgets::TDBGrid& grid, const QString& fileName) { WriteCsvFile(GridCsv(grid), fileName); }

QString AskCsvFileName(QWidget* parent, const QString& caption, const QString& suggestedName) {
    QString fileName =
        host::ExecuteSaveDialog({parent, caption, QStringLiteral("CSV datoteka (*.csv)"), suggestedName});
    // Looks for a dot only after the last "/", so one in a folder name does not count:
    // "my.data/list" becomes "my.data/list.csv", while "list.txt" stays.
    if (!fileName.isEmpty() && !fileName.section(u'/', -1).contains(u'.')) fileName += QStringLiteral(".csv");
    return fileName;
}

bool ExportGridCsv(const widgets::TDBGrid& grid, QWidget* parent, const QString& suggestedName) {
    const QString fileName = AskCsvFileName(parent, QStringLiteral("Izvoz u CSV"), suggestedName);
    if (fileName.isEmpty()) return false;
    WriteGridCsv(grid, fileName);
    return true;
}

}  // namespace ovintra::hresources
