/*
 * Presents a dataset as a Qt table by caching the visible fields, the row count and the current
 * row, and by following the data source's signals. Row inserts and removals come in pairs: the
 * about-to signal opens the Qt change, and the done signal adjusts the count and closes it. A
 * reset refills all the caches. Cell text is not cached; data() reads it from the dataset on
 * demand.
 */
#include "platform/widgets/TDataSetModel.h"

#include <exception>

namespace ovintra::widgets {

using db::TDataSet;
using db::TField;
using db::TFieldType;

TDataSetModel::TDataSetModel(db::TDataSource* source, QObject* parent) : QAbstractTableModel(parent), source_(source) {
    Rebuild();
    if (!source_) return;
    connect(source_, &db::TDataSource::reset, this, &TDataSetModel::OnReset);
    connect(source_, &db::TDataSource::dataSetChanged, this, &TDataSetModel::OnReset);
    connect(source_, &db::TDataSource::rowChanged, this, &TDataSetModel::OnRowChanged);
    connect(source_, &db::TDataSource::rowAboutToBeInserted, this, &TDataSetModel::OnRowInserting);
    connect(source_, &db::TDataSource::rowInserted, this, &TDataSetModel::OnRowInserted);
    connect(source_, &db::TDataSource::rowAboutToBeRemoved, this, &TDataSetModel::OnRowRemoving);
    connect(source_, &db::TDataSource::rowRemoved, this, &TDataSetModel::OnRowRemoved);
    connect(source_, &db::TDataSource::dataChanged, this, &TDataSetModel::OnDataChanged);
}

TDataSetModel::~TDataSetModel() = default;

void TDataSetModel::Rebuild() {
    columns_.clear();
    rows_ = 0;
    current_ = -1;
    TDataSet* ds = source_ ? source_->DataSet() : nullptr;
    // A missing or closed dataset leaves an empty model: no columns, no rows and current row -1.
    if (!ds || !ds->Active()) return;
    for (TField* field : ds->Fields())
        if (field->Visible()) columns_.push_back(field);
    rows_ = ds->RowCount();
    current_ = ds->CurrentRow();
}

TField* TDataSetModel::FieldAt(int column) const {
    if (column < 0 || column >= static_cast<int>(columns_.size())) return nullptr;
    return columns_[static_cast<std::size_t>(column)];
}

int TDataSetModel::ColumnOf(const TField* field) const {
    for (std::size_t c = 0; c < columns_.size(); ++c)
        if (columns_[c] == field) return static_cast<int>(c);
    return -1;
}

int TDataSetModel::CurrentRow() const { return current_; }

int TDataSetModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int TDataSetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant TDataSetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_) return {};
    TField* field = FieldAt(index.column());
    TDataSet* ds = source_ ? source_->DataSet() : nullptr;
    // The cached row count can differ from the dataset's own between a change and its signal, so
    // the row must lie inside both before a cell is read.
    if (!field || !ds || index.row() >= ds->RowCount()) return {};
    switch (role) {
    case Qt::DisplayRole: try { return ds->CellText(index.row(), *field);
        } catch (const std::exception&) {
            // A text hook that fails must not reach the view's paint code.
            return {};
        }
    case Qt::TextAlignmentRole:
        switch (field->DataType()) {
        case TFieldType::ftSmallint:
        case TFieldType::ftInteger:
        case TFieldType::ftLargeint:
        case TFieldType::ftFloat: return QVariant::fromValue<int>(Qt::AlignRight | Qt::AlignVCenter);
        default: return QVariant::fromValue<int>(Qt::AlignLeft | Qt::AlignVCenter);
        }
    default: return {};
    }
}

QVariant TDataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return section >= 0 && section < rows_ ? QVariant(section + 1) : QVariant();
    TField* field = FieldAt(section);
    return field ? QVariant(field->DisplayLabel()) : QVariant();
}

void TDataSetModel::OnReset() {
    beginResetModel();
    Rebuild();
    endResetModel();
    // Sent after endResetModel, so that a listener already finds the new rows and columns.
    emit currentRowChanged(current_);
}

void TDataSetModel::OnRowChanged(int row) {
    // Without columns the right-hand index would be column -1, which is not a valid cell.
    if (row < 0 || row >= rows_ || columns_.empty()) return;
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void TDataSetModel::OnRowInserting(int row) {
    // A row equal to rows_ is an append: with 3 rows, 0 to 3 are accepted here, while a removal
    // accepts 0 to 2.
    if (row < 0 || row > rows_) return;
    beginInsertRows(QModelIndex(), row, row);
    changing_ = true;
}

void TDataSetModel::OnRowInserted(int) {
    // No insert was opened, for instance because the announced row was out of range, so
    // endInsertRows would have no matching begin; a full reset brings the caches back in step.
    if (!changing_) {
        OnReset();
        return;
    }
    // Qt expects the count to change between beginInsertRows and endInsertRows, so it grows before
    // the insert is closed.
    ++rows_;
    changing_ = false;
    endInsertRows();
}

void TDataSetModel::OnRowRemoving(int row) {
    if (row < 0 || row >= rows_) return;
    beginRemoveRows(QModelIndex(), row, row);
    changing_ = true;
}

void TDataSetModel::OnRowRemoved(int) {
    if (!changing_) {
        OnReset();
        return;
    }
    --rows_;
    changing_ = false;
    endRemoveRows();
}

void TDataSetModel::OnDataChanged(TField* field) {
    TDataSet* ds = source_ ? source_->DataSet() : nullptr;
    const int current = ds ? ds->CurrentRow() : -1;
    // A given field means one cell of the current row changed. A null field is handled below as a
    // possible move of the cursor, which is announced when the row really differs.
    if (field) {
        const int column = ColumnOf(field);
        if (current >= 0 && current < rows_ && column >= 0)
            emit dataChanged(index(current, column), index(current, column));
        return;
    }
    if (current != current_) {
        current_ = current;
        emit currentRowChanged(current_);
    }
}

}  // namespace ovintra::widgets
