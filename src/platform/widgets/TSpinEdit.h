#pragma once

// An integer entry that always holds a value inside [MinValue, MaxValue]:
// a value set from outside shows as the nearest bound, typed text beyond the
// range is brought to the nearest bound when the control is left, and text that
// is not a whole number counts as MinValue.

#include "platform/Export.h"

#include <QSpinBox>

namespace ovintra::widgets {

class OV_EXPORT TSpinEdit : public QSpinBox {
    Q_OBJECT

public:
    explicit TSpinEdit(QWidget* parent = nullptr);

    int MinValue() const { return minimum(); }
    int MaxValue() const { return maximum(); }
    void SetMinValue(int value);
    void SetMaxValue(int value);

    // Reads the text as it stands, so a value typed but not yet committed counts.
    int Value() const;
    void SetValue(int value);

    // The value the rules give for a text: clamped, or MinValue when not a whole number.
    int ValueForText(const QString& text) const;

protected:
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
    int valueFromText(const QString& text) const override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    qlonglong ParseText(const QString& text, bool* ok) const;
};

}  // namespace ovintra::widgets
