#include "platform/widgets/TDBGridDelegate.h"

#include "platform/widgets/TComboBox.h"
#include "platform/widgets/TDBGrid.h"
#include "platform/widgets/TDBGridModel.h"
#include "platform/widgets/TFieldDataLink.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

namespace ovintra::widgets {

namespace {

constexpr int kUnlimitedLength = 32767;

// An entry with a "..." button; keys and focus belong to the entry.
class EllipsisEditor : public QWidget {
public:
    explicit EllipsisEditor(QWidget* parent)
        : QWidget(parent), edit_(new QLineEdit(this)), button_(new QToolButton(this)) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        edit_->setFrame(false);
        button_->setText(QStringLiteral("..."));
        button_->setObjectName(QStringLiteral("EllipsisButton"));
        // Clicking the button must not take the focus from the cell.
        button_->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(edit_, 1);
        layout->addWidget(button_);
        setFocusProxy(edit_);
        setAutoFillBackground(true);
    }
    QLineEdit* Edit() const { return edit_; }
    QToolButton* Button() const { return button_; }

private:
    QLineEdit* edit_;
    QToolButton* button_;
};

}  // namespace

TDBGridDelegate::TDBGridDelegate(TDBGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

QWidget* TDBGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const {
    Q_UNUSED(option);
    const auto* model = qobject_cast<const TDBGridModel*>(index.model());
    const db::TField* field = model ? model->FieldAt(index.column()) : nullptr;
    const TColumn* column = grid_->ColumnForField(field);
    const int length = EntryMaxLength(field);
    QWidget* editor = nullptr;
    if (column && !column->PickList.isEmpty()) {
        auto* combo = new TComboBox(parent);
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setCompleter(nullptr);
        combo->addItems(column->PickList);
        combo->setFrame(false);
        if (length > 0) combo->lineEdit()->setMaxLength(length);
        editor = combo;
    } else if (column && column->ButtonStyle == TColumnButtonStyle::cbsEllipsis) {
        auto* ellipsis = new EllipsisEditor(parent);
        if (length > 0) ellipsis->Edit()->setMaxLength(length);
        ellipsis->Edit()->installEventFilter(const_cast<TDBGridDelegate*>(this));
        connect(ellipsis->Button(), &QToolButton::clicked, grid_, [grid = grid_] { grid->EditButtonClicked(); });
        editor = ellipsis;
    } else {
        auto* edit = new QLineEdit(parent);
        edit->setFrame(false);
        edit->setMaxLength(length > 0 ? length : kUnlimitedLength);
        editor = edit;
    }
    editor->setObjectName(QStringLiteral("CellEditor"));
    editor_ = editor;
    editorIndex_ = index;
    return editor;
}

void TDBGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const QString text = index.data(Qt::EditRole).toString();
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        combo->setEditText(text);
    else if (auto* ellipsis = dynamic_cast<EllipsisEditor*>(editor))
        ellipsis->Edit()->setText(text);
    else if (auto* edit = qobject_cast<QLineEdit*>(editor))
        edit->setText(text);
}

QString TDBGridDelegate::EditorText(QWidget* editor) {
    if (auto* combo = qobject_cast<QComboBox*>(editor)) return combo->currentText();
    if (auto* ellipsis = dynamic_cast<EllipsisEditor*>(editor)) return ellipsis->Edit()->text();
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) return edit->text();
    return {};
}

void TDBGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    model->setData(index, EditorText(editor), Qt::EditRole);
}

void TDBGridDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
    if (editor_ == editor) {
        editor_ = nullptr;
        editorIndex_ = QPersistentModelIndex();
    }
    QStyledItemDelegate::destroyEditor(editor, index);
}

void TDBGridDelegate::RefreshEditor(const QModelIndex& index) const {
    if (editor_) setEditorData(editor_, index);
}

void TDBGridDelegate::FocusEditor() const {
    if (editor_ && editor_->isVisible()) editor_->setFocus(Qt::OtherFocusReason);
}

bool TDBGridDelegate::eventFilter(QObject* object, QEvent* event) {
    // Focus that goes to another window (a message box, the "..." picker, another
    // program) leaves the editor open as it is: committing there would show a
    // refusal over that window, and closing would lose the text.
    if (event->type() == QEvent::FocusOut && object->isWidgetType()) {
        const QWidget* window = static_cast<QWidget*>(object)->window();
        if (QApplication::activeWindow() != window) return false;
    }
    // The entry inside an ellipsis editor holds the focus; the view knows only the
    // editor around it. Enter and Esc reach that editor by themselves (the entry
    // ignores them), Tab and the loss of focus do not.
    if (auto* edit = qobject_cast<QLineEdit*>(object)) {
        if (auto* ellipsis = dynamic_cast<EllipsisEditor*>(edit->parentWidget())) {
            bool forward = false;
            if (event->type() == QEvent::KeyPress) {
                const int key = static_cast<QKeyEvent*>(event)->key();
                forward = key == Qt::Key_Tab || key == Qt::Key_Backtab;
            } else if (event->type() == QEvent::FocusOut) {
                // The view gives up an editor it closes before the entry loses the focus.
                forward = grid_->CellEditing() && ellipsis == editor_;
            }
            return forward && QStyledItemDelegate::eventFilter(ellipsis, event);
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

}  // namespace ovintra::widgets
