/*
 * Keeps a check box and one field in step through the link's callbacks. ShowField copies the field
 * to the box and UpdateData copies the box to the field. A click runs Toggled, which opens the
 * edit and commits at once, while mouse and Space are held back as long as the box is not
 * writable.
 */
#include "platform/widgets/TDBCheckBox.h"

#include "platform/db/TField.h"

#include <QKeyEvent>

namespace ovintra::widgets {

TDBCheckBox::TDBCheckBox(QWidget* parent) : QCheckBox(parent), link_(new TFieldDataLink(this)) {
    link_->OnDataChange = [this] { ShowField(); };
    link_->OnUpdateData = [this] { UpdateData(); };
    // Unlike toggled, clicked does not fire on setChecked, so ShowField cannot start an edit.
    connect(this, &QCheckBox::clicked, this, [this] { Toggled(); });
}

void TDBCheckBox::SetValueChecked(const QString& value) {
    valueChecked_ = value;
    ShowField();
}

void TDBCheckBox::SetValueUnchecked(const QString& value) {
    valueUnchecked_ = value;
    ShowField();
}

bool TDBCheckBox::Writable() const { return !readOnly_ && link_->CanModify(); }

void TDBCheckBox::ShowField() {
    const db::TField* field = link_->Field();
    bool on = false;
    if (field && !field->IsNull()) {
        // A text field holding "y" matches "Y"; other texts, like a null or missing field, show as
        // unchecked.
        on = field->DataType() == db::TFieldType::ftBoolean
                 ? field->AsBoolean()
                 : field->AsString().compare(valueChecked_, Qt::CaseInsensitive) == 0;
    }
    setChecked(on);
}

void TDBCheckBox::UpdateData() {
    db::TField* field = link_->Field();
    if (field->DataType() == db::TFieldType::ftBoolean)
        field->SetAsBoolean(isChecked());
    else
        field->SetAsString(isChecked() ? valueChecked_ : valueUnchecked_);
}

void TDBCheckBox::Toggled() {
    // Nothing is pending while typing in a check box, so the value goes to the field at once.
    if (!Writable() || !link_->Edit()) {
        // Qt has already flipped the box, so it is set back from the field.
        ShowField();
        return;
    }
    link_->Modified();
    if (!link_->UpdateRecord(TFieldDataLink::Commit::Final)) link_->Reset();
}

bool TDBCheckBox::hitButton(const QPoint& pos) const { return Writable() && QCheckBox::hitButton(pos); }

void TDBCheckBox::keyPressEvent(QKeyEvent* event) {
    // The keyboard toggles without asking hitButton, so Space is stopped here and on release.
    if (event->key() == Qt::Key_Space && !Writable()) {
        event->ignore();
        return;
    }
    QCheckBox::keyPressEvent(event);
}

void TDBCheckBox::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space && !Writable()) {
        event->ignore();
        return;
    }
    QCheckBox::keyReleaseEvent(event);
}

}  // namespace ovintra::widgets
