#pragma once

// What the grid shows over the dataset's item model: the columns' own titles,
// the row indicator, editable cells and their writing through the fields.

#include "platform/db/TField.h"
#include "platform/widgets/TDataSetModel.h"

#include <QIdentityProxyModel>

namespace ovintra::widgets {

class TDBGrid;

class TDBGridModel : public QIdentityProxyModel {
    Q_OBJECT

public:
    TDBGridModel(TDBGrid* grid, TDataSetModel* source);

    db::TField* FieldAt(int column) const { return source_->FieldAt(column); }
    int CurrentRow() const { return source_->CurrentRow(); }

    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Writes the current row's field through its set-text conversion. A refusal
    // returns false and is reported through the grid once the commit is over:
    // Qt's commit of a cell editor must not run a message box's event loop.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    // The last write was refused by the field.
    bool Refused() const { return refused_; }
    void ForgetRefusal() { refused_ = false; }
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The indicator column shows the current row and the dataset's state.
    void IndicatorChanged();

private:
    TDBGrid* grid_;
    TDataSetModel* source_;
    int indicatorRow_ = -1;
    bool refused_ = false;
};

}  // namespace ovintra::widgets
