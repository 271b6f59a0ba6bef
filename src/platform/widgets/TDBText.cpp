/*
 * Shows a field's display text in a label by letting the field link call ShowField whenever the
 * text must be drawn again.
 */
#include "platform/widgets/TDBText.h"

#include "platform/db/TField.h"

namespace ovintra::widgets {

TDBText::TDBText(QWidget* parent) : QLabel(parent), link_(new TFieldDataLink(this)) {
    // Field values are data, never markup.
    setTextFormat(Qt::PlainText);
    link_->OnDataChange = [this] { ShowField(); };
}

void TDBText::ShowField() {
    const db::TField* field = link_->Field();
    setText(field ? field->DisplayText() : QString());
}

}  // namespace ovintra::widgets
