#pragma once

// An item model over a data source's dataset for grids: one column per visible
// field, titled with its label; cells show the field's display text of that row,
// read without moving the cursor. The current row is tracked for the grid.

#include "platform/Export.h"
#include "platform/db/TDataSource.h"

#include <QAbstractTableModel>
#include <QPointer>

#include <vector>

namespace ovintra::widgets {

class OV_EXPORT TDataSetModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit TDataSetModel(db::TDataSource* source, QObject* parent = nullptr);
    ~TDataSetModel() override;

    db::TDataSource* DataSource() const { return source_; }
    // The field shown in a column, null outside the columns.
    db::TField* FieldAt(int column) const;
    int ColumnOf(const db::TField* field) const;
    // The dataset's current row, -1 when there is none.
    int CurrentRow() const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    void currentRowChanged(int row);

private:
    void Rebuild();
    void OnReset();
    void OnRowChanged(int row);
    void OnRowInserting(int row);
    void OnRowInserted(int row);
    void OnRowRemoving(int row);
    void OnRowRemoved(int row);
    void OnDataChanged(db::TField* field);

    QPointer<db::TDataSource> source_;
    // Cached, so the model stays consistent while the dataset's controls are disabled.
    std::vector<db::TField*> columns_;
    int rows_ = 0;
    int current_ = -1;
    bool changing_ = false;  // between an about-to and its done signal
};

}  // namespace ovintra::widgets
