#include "platform/widgets/TSpinEdit.h"

#include <QLineEdit>

#include <algorithm>

namespace ovintra::widgets {

TSpinEdit::TSpinEdit(QWidget* parent) : QSpinBox(parent) {
    // Typed text is taken when the control is left, not on every key.
    setKeyboardTracking(false);
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
}

void TSpinEdit::SetMinValue(int value) { setMinimum(value); }

void TSpinEdit::SetMaxValue(int value) { setMaximum(value); }

void TSpinEdit::SetValue(int newValue) {
    setValue(std::clamp(newValue, minimum(), maximum()));
    // setValue leaves text that was typed but not committed when the value is
    // unchanged; the control must show what it holds.
    lineEdit()->setText(textFromValue(value()));
}

qlonglong TSpinEdit::ParseText(const QString& text, bool* ok) const {
    QString body = text.trimmed();
    if (!prefix().isEmpty() && body.startsWith(prefix())) body.remove(0, prefix().size());
    if (!suffix().isEmpty() && body.endsWith(suffix())) body.chop(suffix().size());
    return body.trimmed().toLongLong(ok);
}

int TSpinEdit::ValueForText(const QString& text) const {
    bool ok = false;
    const qlonglong parsed = ParseText(text, &ok);
    if (!ok) return minimum();
    return static_cast<int>(std::clamp<qlonglong>(parsed, minimum(), maximum()));
}

int TSpinEdit::Value() const { return ValueForText(lineEdit()->text()); }

QValidator::State TSpinEdit::validate(QString& input, int& pos) const {
    Q_UNUSED(pos);
    bool ok = false;
    const qlonglong parsed = ParseText(input, &ok);
    if (ok && parsed >= minimum() && parsed <= maximum()) return QValidator::Acceptable;
    // Anything may be typed; leaving the control brings it into range.
    return QValidator::Intermediate;
}

void TSpinEdit::fixup(QString& input) const { input = textFromValue(ValueForText(input)); }

int TSpinEdit::valueFromText(const QString& text) const { return ValueForText(text); }

void TSpinEdit::focusOutEvent(QFocusEvent* event) {
    const int settled = Value();
    QSpinBox::focusOutEvent(event);
    if (value() != settled) setValue(settled);
    lineEdit()->setText(textFromValue(value()));
}

}  // namespace ovintra::widgets
