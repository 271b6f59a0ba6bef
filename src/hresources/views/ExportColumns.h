#pragma once

// Which fields of a dataset an export of the list writes, under which titles,
// and what each cell holds: shared by the CSV and the Excel export, so both
// files have the same columns in the same order.

#include "platform/Export.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace ovintra::db {
class TDataSet;
class TField;
}  // namespace ovintra::db

namespace ovintra::widgets {
class TDBGrid;
}

namespace ovintra::hresources {

struct TExportColumn {
    const db::TField* field;
    QString title;
};

// The grid's visible columns in its order, under the titles it shows; without
// columns of its own, the dataset's visible fields.
OV_EXPORT std::vector<TExportColumn> GridExportColumns(const widgets::TDBGrid& grid);
// The named fields of the dataset, in that order, under their display labels;
// a name the dataset lacks is left out.
OV_EXPORT std::vector<TExportColumn> FieldExportColumns(const db::TDataSet& dataSet, const QStringList& fieldNames);

// Every entry of the employee detail form, in the form's order (its pages and
// groups), under the field's display label or, without one, the form's label;
// the change stamps are left out.
OV_EXPORT std::vector<TExportColumn> DetailExportColumns(const db::TDataSet& employees);

// A cell as a typed value for a spreadsheet: text fields as the list shows them
// (coded values as words), numbers and dates as themselves, Y/N as a Boolean,
// null as an invalid QVariant.
OV_EXPORT QVariant ExportCellValue(const db::TDataSet& dataSet, int row, const db::TField& field);

}  // namespace ovintra::hresources
