/*
 * Sits between the dataset's item model and the grid view, adding column titles, the row indicator
 * and cell editing. Reads pass through to the source model, except for the current row's edit
 * text, which comes straight from the field. A cell commit passes through setData into the field,
 * and a refusal is kept in refused_ for the grid to query. Only the current row can be written,
 * because a field gives access to one record at a time.
 */
#include "platform/widgets/TDBGridModel.h"

#include "platform/db/TDataSet.h"
#include "platform/widgets/TDBGrid.h"

namespace ovintra::widgets {

using db::TDataSetState;

TDBGridModel::TDBGridModel(TDBGrid* grid, TDataSetModel* source)
    : QIdentityProxyModel(grid), grid_(grid), source_(source) {
    setSourceModel(source);
}

Qt::ItemFlags TDBGridModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags result = QIdentityProxyModel::flags(index);
    const db::TField* field = FieldAt(index.column());
    if (!field || !grid_->Options().testFlag(TDBGridOption::dgEditing)) return result;
    const TColumn* column = grid_->ColumnForField(field);
    // Any one of these read-only conditions is enough to keep the cell closed. A column missing
    // from the grid's list adds no restriction of its own.
    if ((column && column->ReadOnly) || field->ReadOnly() || field->Calculated() || field->DataSet()->ReadOnly())
        return result;
    return result | Qt::ItemIsEditable;
}

QVariant TDBGridModel::data(const QModelIndex& index, int role) const {
    if (role == Qt::EditRole) {
        const db::TField* field = FieldAt(index.column());
        if (field && index.row() == CurrentRow()) return field->Text();
        return QIdentityProxyModel::data(index, Qt::DisplayRole);
    }
    return QIdentityProxyModel::data(index, role);
}

bool TDBGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Cleared before the early returns, so Refused() describes this call and not an earlier one.
    refused_ = false;
    if (role != Qt::EditRole || !index.isValid()) return false;
    db::TField* field = FieldAt(index.column());
    if (!field || index.row() != CurrentRow() || !(flags(index) & Qt::ItemIsEditable)) return false;
    const QString text = value.toString();
    // Leaving a cell without changing it must not start an edit.
    if (text == field->Text()) return true;
    try {
        db::TDataSet* dataSet = field->DataSet();
        // A dataset already in dsEdit or dsInsert is left in that state, and the new text joins
        // the pending changes.
        if (dataSet->State() == TDataSetState::dsBrowse) dataSet->Edit();
        field->SetText(text);
    } catch (const std::exception&) {
        refused_ = true;
        grid_->ReportErrorLater(std::current_exception());
        return false;
    }
    return true;
}

QVariant TDBGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        const TColumn* column = grid_->ColumnForField(FieldAt(section));
        if (column && !column->Title.isEmpty()) return column->Title;
    }
    if (orientation == Qt::Vertical && role == Qt::DisplayRole) {
        if (section != CurrentRow()) return QString();
        const db::TDataSet* dataSet = grid_->DataSet();
        const TDataSetState state = dataSet ? dataSet->State() : TDataSetState::dsInactive;
        if (state == TDataSetState::dsInsert) return QStringLiteral("*");
        if (state == TDataSetState::dsEdit) return QStringLiteral("I");
        return QStringLiteral("\u25B6");
    }
    return QIdentityProxyModel::headerData(section, orientation, role);
}

void TDBGridModel::IndicatorChanged() {
    const int rows = rowCount();
    const int previous = indicatorRow_;
    indicatorRow_ = CurrentRow();
    // Both the old and the new row are announced, so the mark leaves one and appears on the other.
    // The range check drops -1 and rows that are gone: with previous 4, current 2 and 4 rows, only
    // row 2 is announced.
    for (int row : {previous, indicatorRow_})
        if (row >= 0 && row < rows) emit headerDataChanged(Qt::Vertical, row, row);
}

}  // namespace ovintra::widgets
