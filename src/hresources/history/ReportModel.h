/*
 * Adapts a vector of report rows to Qt's read-only table model. Each report supplies a static
 * table of columns, and every cell is worked out on request by calling the column's function on
 * the row, so no cell texts are stored. SetRows replaces the whole content at once, and the
 * attached views follow through the model reset.
 */
#pragma once

// A report window's table: the report's rows, shown through a table of columns
// (the title, what a row shows in it, whether it is aligned right).

#include <QAbstractTableModel>
#include <QVariant>

#include <span>
#include <vector>

namespace ovintra::hresources {

template <class Row>
struct TReportColumn {
    const char* title;  // UTF-8
    // A plain function pointer: a lambda fits only if it captures nothing.
    QVariant (*value)(const Row& row);
    bool alignRight = false;
};

template <class Row>
class TReportModel : public QAbstractTableModel {
public:
    // Only a span is kept, so the column array must outlive the model; the reports pass arrays of
    // static lifetime.
    TReportModel(std::span<const TReportColumn<Row>> columns, QObject* parent)
        : QAbstractTableModel(parent), columns_(columns) {}

    void SetRows(std::vector<Row> rows) {
        // The reset brackets the replacement, so views drop their old indexes and read the row
        // count again.
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
    }
    const std::vector<Row>& Rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override {
        // A table has no child rows, so any valid parent reports none.
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(columns_.size());
    }
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override {
        if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
        const TReportColumn<Row>& column = columns_[static_cast<std::size_t>(index.column())];
        if (role == Qt::TextAlignmentRole && column.alignRight) return int(Qt::AlignRight | Qt::AlignVCenter);
        if (role != Qt::DisplayRole) return {};
        return column.value(rows_[static_cast<std::size_t>(index.row())]);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override {
        if (role != Qt::DisplayRole) return {};
        // Row titles count from 1: section 0 shows 1.
        if (orientation == Qt::Vertical) return section + 1;
        if (section < 0 || section >= columnCount()) return {};
        return QString::fromUtf8(columns_[static_cast<std::size_t>(section)].title);
    }

private:
    std::span<const TReportColumn<Row>> columns_;
    std::vector<Row> rows_;
};

}  // namespace ovintra::hresources
