/*
 * Binds a line edit to a field through the link's callbacks. Each typed change opens the edit and
 * is offered quietly; the end of editing commits it finally. UpdateState must run after a change
 * of readOnly_, since the widget's flag also depends on the link.
 */
#include "platform/widgets/TDBEdit.h"

#include "platform/db/TField.h"
#include "platform/widgets/LockedLook.h"

#include <QKeyEvent>

namespace ovintra::widgets {

namespace {
constexpr int kUnlimitedLength = 32767;
}

TDBEdit::TDBEdit(QWidget* parent) : QLineEdit(parent), link_(new TFieldDataLink(this)) {
    link_->OnDataChange = [this] { ShowField(); };
    link_->OnUpdateData = [this] { UpdateData(); };
    link_->OnStateChange = [this] { UpdateState(); };
    // textEdited does not fire on setText, so ShowField starts no edit.
    connect(this, &QLineEdit::textEdited, this, [this] { TextEdited(); });
    connect(this, &QLineEdit::editingFinished, this, [this] { link_->UpdateRecord(TFieldDataLink::Commit::Final); });
    UpdateState();
}

void TDBEdit::SetReadOnly(bool value) {
    readOnly_ = value;
    UpdateState();
}

void TDBEdit::SetLocked(bool locked) {
    ApplyLockedLook(this, locked);
    SetReadOnly(locked);
}

void TDBEdit::ShowField() {
    const db::TField* field = link_->Field();
    const QString shown = field ? field->Text() : QString();
    // setText moves the cursor to the end and clears the undo history, so equal text is left
    // alone.
    if (text() != shown) setText(shown);
}

void TDBEdit::UpdateData() { link_->Field()->SetText(text()); }

void TDBEdit::UpdateState() {
    setReadOnly(readOnly_ || !link_->CanModify());
    const int length = link_->MaxLength();
    // Zero or less from the link means no limit of its own.
    setMaxLength(length > 0 ? length : kUnlimitedLength);
}

void TDBEdit::TextEdited() {
    if (!link_->Edit()) {
        ShowField();
        return;
    }
    link_->Modified();
    link_->UpdateRecord(TFieldDataLink::Commit::Quiet);
}

void TDBEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && link_->IsModified()) {
        link_->Reset();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

}  // namespace ovintra::widgets
