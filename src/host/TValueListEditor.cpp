/*
 * A two-column table in which each row pairs a fixed key with an editable value. The key is held
 * in the data of the left cell, apart from the caption shown there, and lookups scan the rows for
 * it. Pick lists are kept by key in a map, which the value column's delegate asks when a cell
 * opens for editing. Enter ends the edit first and signals afterwards, so a receiver that reads
 * the values gets the text just typed.
 */
#include "host/TValueListEditor.h"

#include "host/HostTexts.h"
#include "platform/widgets/TComboBox.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>

#include <stdexcept>

namespace ovintra::host {

namespace {

// The key itself, stored beside the caption: SetKeyCaption replaces the cell's text, and a lookup
// by that text would then lose the row.
constexpr int KeyRole = Qt::UserRole + 1;

class TValueDelegate : public QStyledItemDelegate {
public:
    explicit TValueDelegate(TValueListEditor* editor) : QStyledItemDelegate(editor), editor_(editor) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        const QString key = editor_->item(index.row(), 0)->data(KeyRole).toString();
        // Looked up each time a cell opens, so a pick list filled or changed later counts from the
        // next edit on.
        const QStringList& pick = editor_->ItemProps(key).PickList;
        if (pick.isEmpty()) return QStyledItemDelegate::createEditor(parent, option, index);
        auto* combo = new widgets::TComboBox(parent);
        combo->setObjectName(QStringLiteral("PickList"));
        // Editable, so a value outside the pick list can be typed; NoInsert keeps such text from
        // joining the list.
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setMaxVisibleItems(TValueListEditor::DropDownRows);
        combo->addItems(pick);
        return combo;
    }
    void setEditorData(QWidget* widget, const QModelIndex& index) const override {
        if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            combo->setCurrentText(index.data(Qt::EditRole).toString());
            return;
        }
        QStyledItemDelegate::setEditorData(widget, index);
    }
    void setModelData(QWidget* widget, QAbstractItemModel* model, const QModelIndex& index) const override {
        if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            model->setData(index, combo->currentText(), Qt::EditRole);
            return;
        }
        QStyledItemDelegate::setModelData(widget, model, index);
    }

private:
    TValueListEditor* editor_;
};

}  // namespace

TValueListEditor::TValueListEditor(QWidget* parent) : QTableWidget(0, 2, parent) {
    setHorizontalHeaderLabels({HostText(CMN_KEY_CAP), HostText(CMN_VALUE_CAP)});
    setWordWrap(false);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setSectionResizeMode(0, QHeaderView::Interactive);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    setItemDelegateForColumn(1, new TValueDelegate(this));
}

void TValueListEditor::InsertRow(const QString& key, const QString& value) {
    // Checked before a row is added, so a refused key leaves the table as it was. SetValues comes
    // here only for a key without a row.
    if (RowOf(key) >= 0) throw std::invalid_argument("duplicate key: " + key.toStdString());
    const int row = rowCount();
    insertRow(row);
    auto* keyItem = new QTableWidgetItem(key);
    keyItem->setData(KeyRole, key);
    // Enabled without the editable flag: the edit triggers set for the whole table open no editor
    // on a key.
    keyItem->setFlags(Qt::ItemIsEnabled);
    setItem(row, 0, keyItem);
    setItem(row, 1, new QTableWidgetItem(value));
    // Makes an empty entry, or keeps the one ItemProps made if the pick list was filled before the
    // row.
    props_[key];
    FitKeyColumn();
}

QStringList TValueListEditor::Keys() const {
    QStringList keys;
    for (int row = 0; row < rowCount(); ++row) keys << item(row, 0)->data(KeyRole).toString();
    return keys;
}

int TValueListEditor::RowOf(const QString& key) const {
    for (int row = 0; row < rowCount(); ++row)
        if (item(row, 0)->data(KeyRole).toString() == key) return row;
    return -1;
}

QString TValueListEditor::Values(const QString& key) const {
    const int row = RowOf(key);
    return row < 0 ? QString() : item(row, 1)->text();
}

void TValueListEditor::SetValues(const QString& key, const QString& value) {
    const int row = RowOf(key);
    if (row < 0) {
        InsertRow(key, value);
        return;
    }
    item(row, 1)->setText(value);
}

void TValueListEditor::SetKeyCaption(const QString& key, const QString& caption) {
    const int row = RowOf(key);
    if (row < 0) throw std::invalid_argument("unknown key: " + key.toStdString());
    item(row, 0)->setText(caption);
    FitKeyColumn();
}

void TValueListEditor::FitKeyColumn() { resizeColumnToContents(0); }

void TValueListEditor::focusInEvent(QFocusEvent* event) {
    // Only values can be typed: arriving on the list, the cursor goes to a value cell.
    if (rowCount() > 0 && currentColumn() != 1) setCurrentCell(currentRow() < 0 ? 0 : currentRow(), 1);
    QTableWidget::focusInEvent(event);
}

QString TValueListEditor::KeyCaption(const QString& key) const {
    const int row = RowOf(key);
    return row < 0 ? QString() : item(row, 0)->text();
}

// An unknown key gets an entry but no row. The reference stays good while other keys are added, as
// a std::map does not move its entries.
TItemProp& TValueListEditor::ItemProps(const QString& key) { return props_[key]; }

void TValueListEditor::keyPressEvent(QKeyEvent* event) {
    // A cell's line editor passes Enter on after reading it; it arrives here too.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Must come before the signal: until the commit, Values still returns the old text of the
        // open cell.
        CommitEdit();
        event->accept();
        emit SubmitRequested();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

void TValueListEditor::CommitEdit() {
    if (state() != EditingState) return;
    // Cell editors are made as children of the viewport.
    for (QWidget* editor : viewport()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!editor->isVisible()) continue;
        // Stores through the delegate's setModelData, which reads the editor, so closing comes
        // second.
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}
}  // namespace ovintra::host
