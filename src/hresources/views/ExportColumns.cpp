/*
 * Chooses which dataset fields an export writes and turns single cells into typed values. Three
 * routines build the same kind of column list from different sources: a grid, a list of names, or
 * the entries of the detail form. An exporter then goes through that list and asks for each cell
 * by row and field. The columns hold pointers to fields and not copies, so the fields must outlive
 * the list.
 */
#include "hresources/views/ExportColumns.h"

#include "hresources/detail/DetailFormEntries.h"
#include "platform/db/TDataSet.h"
#include "platform/widgets/TDBGrid.h"

namespace ovintra::hresources {

std::vector<TExportColumn> GridExportColumns(const widgets::TDBGrid& grid) {
    std::vector<TExportColumn> columns;
    const db::TDataSet* dataSet = grid.DataSet();
    if (!dataSet) return columns;
    // Only a grid with no columns at all falls back to the dataset; one whose columns are all
    // hidden gives an empty list.
    if (grid.Columns().empty()) {
        for (const db::TField* field : dataSet->Fields())
            if (field->Visible()) columns.push_back({field, field->DisplayLabel()});
        return columns;
    }
    for (const widgets::TColumn& column : grid.Columns()) {
        const db::TField* field = dataSet->FindField(column.FieldName);
        // A column naming a field the dataset lacks is dropped silently, so exporters can
        // dereference each field without a null check.
        if (!column.Visible || !field) continue;
        columns.push_back({field, column.Title.isEmpty() ? field->DisplayLabel() : column.Title});
    }
    return columns;
}

std::vector<TExportColumn> FieldExportColumns(const db::TDataSet& dataSet, const QStringList& fieldNames) {
    std::vector<TExportColumn> columns;
    for (const QString& name : fieldNames)
        if (const db::TField* field = dataSet.FindField(name)) columns.push_back({field, field->DisplayLabel()});
    return columns;
}

std::vector<TExportColumn> DetailExportColumns(const db::TDataSet& employees) {
    std::vector<TExportColumn> columns;
    for (const TDetailEntry& entry : DetailFormEntries()) {
        if (entry.role != TDetailRole::Entry || !entry.column) continue;
        const db::TField* field = employees.FindField(QLatin1String(entry.column));
        if (!field) continue;
        // A display label equal to the field name counts as no label: a field "city" labelled
        // "city" takes the form's label, and stays "city" only when the entry has none.
        const bool ownLabel = field->DisplayLabel() != field->FieldName();
        columns.push_back({field, ownLabel || !entry.label ? field->DisplayLabel() : QString::fromUtf8(entry.label)});
    }
    return columns;
}

QVariant ExportCellValue(const db::TDataSet& dataSet, int row, const db::TField& field) {
    // Null is settled first, because the conversions below would turn an empty variant into 0 or
    // false and the cell would look filled.
    if (dataSet.CellIsNull(row, field)) return {};
    switch (field.DataType()) {
    case db::TFieldType::ftSmallint:
    case db::TFieldType::ftInteger:
    case db::TFieldType::ftLargeint: return dataSet.CellValue(row, field).toLongLong();
    case db::TFieldType::ftFloat: return dataSet.CellValue(row, field).toDouble();
    case db::TFieldType::ftDate: {
        const QDate day = dataSet.CellValue(row, field).toDate();
        return day.isValid() ? QVariant(day) : QVariant();
    }
    case db::TFieldType::ftBoolean: return dataSet.CellValue(row, field).toBool();
    case db::TFieldType::ftBlob: return {};
    case db::TFieldType::ftString: break;
    }
    // A text field's hooks make the words the list shows of a coded value.
    return dataSet.CellText(row, field);
}

}  // namespace ovintra::hresources
