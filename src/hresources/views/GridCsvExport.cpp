#include "hresources/views/GridCsvExport.h"

#include "host/CsvField.h"
#include "host/FileDialogs.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/TDataSet.h"
#include "platform/widgets/TDBGrid.h"

#include <QSaveFile>
#include <QStringList>

#include <vector>

namespace ovintra::hresources {

namespace {

QString CsvValue(const QString& text) { return host::CsvField(text, u';', host::TCsvReader::Spreadsheet); }

struct CsvColumn {
    const db::TField* field;
    QString title;
};

std::vector<CsvColumn> VisibleColumns(const widgets::TDBGrid& grid, const db::TDataSet& dataSet) {
    std::vector<CsvColumn> columns;
    if (grid.Columns().empty()) {
        for (const db::TField* field : dataSet.Fields())
            if (field->Visible()) columns.push_back({field, field->DisplayLabel()});
        return columns;
    }
    for (const widgets::TColumn& column : grid.Columns()) {
        const db::TField* field = dataSet.FindField(column.FieldName);
        if (!column.Visible || !field) continue;
        columns.push_back({field, column.Title.isEmpty() ? field->DisplayLabel() : column.Title});
    }
    return columns;
}

}  // namespace

QByteArray GridCsv(const widgets::TDBGrid& grid) {
    const db::TDataSet* dataSet = grid.DataSet();
    if (!dataSet || !dataSet->Active()) return QByteArray("\xEF\xBB\xBF");
    const std::vector<CsvColumn> columns = VisibleColumns(grid, *dataSet);
    QString text;
    QStringList line;
    for (const CsvColumn& column : columns) line << CsvValue(column.title);
    text += line.join(u';') + QStringLiteral("\r\n");
    for (int row = 0; row < dataSet->RowCount(); ++row) {
        line.clear();
        for (const CsvColumn& column : columns) line << CsvValue(dataSet->CellText(row, *column.field));
        text += line.join(u';') + QStringLiteral("\r\n");
    }
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

void WriteGridCsv(const widgets::TDBGrid& grid, const QString& fileName) {
    QSaveFile file(fileName);
    const QByteArray bytes = GridCsv(grid);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw OvintraError(QStringLiteral("Datoteka '%1' nije upisana: %2").arg(fileName, file.errorString()));
}

bool ExportGridCsv(const widgets::TDBGrid& grid, QWidget* parent, const QString& suggestedName) {
    QString fileName = host::ExecuteSaveDialog(
        {parent, QStringLiteral("Izvoz u CSV"), QStringLiteral("CSV datoteka (*.csv)"), suggestedName});
    if (fileName.isEmpty()) return false;
    if (!fileName.section(u'/', -1).contains(u'.')) fileName += QStringLiteral(".csv");
    WriteGridCsv(grid, fileName);
    return true;
}

}  // namespace ovintra::hresources
