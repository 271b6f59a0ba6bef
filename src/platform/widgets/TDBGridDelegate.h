#pragma once

// The grid's cell editors: a plain entry, a drop-down of the column's pick list,
// or an entry with a "..." button.

#include <QPointer>
#include <QStyledItemDelegate>

class QLineEdit;

namespace ovintra::widgets {

class TDBGrid;

class TDBGridDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit TDBGridDelegate(TDBGrid* grid);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

    // The open editor shows the cell's value again (after the "..." button wrote it).
    void RefreshEditor(const QModelIndex& index) const;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    static QString EditorText(QWidget* editor);

    TDBGrid* grid_;
    mutable QPointer<QWidget> editor_;
};

}  // namespace ovintra::widgets
