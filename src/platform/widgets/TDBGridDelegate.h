#pragma once

// The grid's cell editors: a plain entry, a drop-down of the column's pick list,
// or an entry with a "..." button.

#include <QPersistentModelIndex>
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
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

    // The cell editor that is open, null when none is; the cell it edits.
    QWidget* OpenEditor() const { return editor_; }
    QModelIndex OpenIndex() const { return editorIndex_; }
    // The text in the open editor.
    QString OpenText() const { return editor_ ? EditorText(editor_) : QString(); }
    // Gives the focus to the open editor's entry.
    void FocusEditor() const;

    // The open editor shows the cell's value again (after the "..." button wrote it).
    void RefreshEditor(const QModelIndex& index) const;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    static QString EditorText(QWidget* editor);

    TDBGrid* grid_;
    mutable QPointer<QWidget> editor_;
    mutable QPersistentModelIndex editorIndex_;
};

}  // namespace ovintra::widgets
