/*
 * Keeps an editable combo box and a field in step through a data link. The link's callbacks bring
 * the field's text and writability into the box. Typing and picking go the other way: each asks
 * the link for edit mode, marks the text modified and updates the record, quietly per edit,
 * finally on a pick or when editing finishes.
 */
#include "platform/widgets/TDBComboBox.h"

#include "platform/db/TField.h"
#include "platform/widgets/LockedLook.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>

namespace ovintra::widgets {

namespace {
constexpr int kUnlimitedLength = 32767;
constexpr int kDefaultDropDownCount = 8;
}  // namespace

TDBComboBox::TDBComboBox(QWidget* parent) : TComboBox(parent), link_(new TFieldDataLink(this)) {
    // Has to come first: lineEdit() is null until the box is editable, and the calls below need
    // it.
    setEditable(true);
    // The list is the form's pick list; what the user types belongs to the field, not to the list.
    setInsertPolicy(QComboBox::NoInsert);
    // Inline completion changes the text without an edit signal; the field would miss it.
    setCompleter(nullptr);
    setMaxVisibleItems(kDefaultDropDownCount);
    link_->OnDataChange = [this] { ShowField(); };
    link_->OnUpdateData = [this] { UpdateData(); };
    link_->OnStateChange = [this] { UpdateState(); };
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { TextEdited(); });
    connect(lineEdit(), &QLineEdit::editingFinished, this,
            [this] { link_->UpdateRecord(TFieldDataLink::Commit::Final); });
    connect(this, &QComboBox::textActivated, this, [this](const QString& text) { Picked(text); });
    UpdateState();
}

QStringList TDBComboBox::Items() const {
    QStringList items;
    items.reserve(count());
    for (int i = 0; i < count(); ++i) items << itemText(i);
    return items;
}

void TDBComboBox::SetItems(const QStringList& items) {
    // clear() empties the entry too, and filling an empty list selects its first item, so the text
    // is put back afterwards. setEditText does not emit textEdited, so the field is not put into
    // edit.
    const QString shown = currentText();
    clear();
    addItems(items);
    setEditText(shown);
}

void TDBComboBox::AddItem(const QString& item) {
    const QString shown = currentText();
    addItem(item);
    setEditText(shown);
}

void TDBComboBox::ClearItems() { SetItems({}); }

bool TDBComboBox::Writable() const { return !readOnly_ && link_->CanModify(); }

void TDBComboBox::SetReadOnly(bool value) {
    readOnly_ = value;
    UpdateState();
}

void TDBComboBox::SetLocked(bool locked) {
    ApplyLockedLook(this, locked);
    ApplyLockedLook(lineEdit(), locked);
    SetReadOnly(locked);
}

void TDBComboBox::ShowField() {
    const db::TField* field = link_->Field();
    const QString shown = field ? field->Text() : QString();
    // Setting equal text would still move the cursor to the end while the user types.
    if (currentText() != shown) setEditText(shown);
}

void TDBComboBox::UpdateData() { link_->Field()->SetText(currentText()); }

void TDBComboBox::UpdateState() {
    lineEdit()->setReadOnly(!Writable());
    const int length = link_->MaxLength();
    // A length of 0 lifts the limit; 20 stops the entry at 20 characters.
    lineEdit()->setMaxLength(length > 0 ? length : kUnlimitedLength);
}

void TDBComboBox::TextEdited() {
    // The entry already holds the new text here, so a refused edit has to restore the field's.
    if (!link_->Edit()) {
        ShowField();
        return;
    }
    link_->Modified();
    link_->UpdateRecord(TFieldDataLink::Commit::Quiet);
}

void TDBComboBox::Picked(const QString& text) {
    // Qt reports a pick also when focus leaves with the text equal to an entry:
    // a pick that does not change the text is no change, and starts no edit.
    const db::TField* field = link_->Field();
    if (field && text == field->Text()) {
        ShowField();
        return;
    }
    if (!Writable() || !link_->Edit()) {
        ShowField();
        return;
    }
    // Set again, because a data change during Edit() runs ShowField, which would replace the
    // picked text.
    setEditText(text);
    link_->Modified();
    link_->UpdateRecord(TFieldDataLink::Commit::Final);
}

void TDBComboBox::showPopup() {
    if (!Writable()) return;
    TComboBox::showPopup();
}

void TDBComboBox::keyPressEvent(QKeyEvent* event) {
    // With nothing modified, Esc goes on to the base class.
    if (event->key() == Qt::Key_Escape && link_->IsModified()) {
        link_->Reset();
        event->accept();
        return;
    }
    if (!Writable()) {
        // These keys change the item or open the list even when the line edit is read-only.
        switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_F4: event->ignore(); return;
        default: break;
        }
    }
    QComboBox::keyPressEvent(event);
}

void TDBComboBox::wheelEvent(QWheelEvent* event) {
    if (!Writable()) {
        // Ignored, the wheel event passes to the parent, which can scroll.
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}

}  // namespace ovintra::widgets
