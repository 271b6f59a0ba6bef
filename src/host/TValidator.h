#pragma once

// Field validation before a post: a list of rules, each a field, whether it is
// required, an optional test, and the two messages (missing value, failed test)
// whose "%s" is filled with the field's display label.

#include "platform/Export.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

namespace ovintra::db {
class TDataSet;
class TField;
}  // namespace ovintra::db

namespace ovintra::host {

// True when the field's value is valid.
using TFieldTest = std::function<bool(db::TField& field)>;

struct TFieldValidation {
    db::TField* Field = nullptr;
    bool Required = false;
    TFieldTest Test;
    QString MsgRequired;
    QString MsgInvalid;
};
using TFieldValidations = std::vector<TFieldValidation>;

OV_EXPORT TFieldValidation FieldValidation(db::TField* field, bool required, TFieldTest test,
                                           const QString& msgRequired, const QString& msgInvalid);

// Whether a field's value is null, as TField::IsNull tells; lets a check read the value once.
OV_EXPORT bool IsNullValue(const QVariant& value);

// Whether the field holds no value: null, or text of only blanks.
OV_EXPORT bool FieldIsEmpty(const db::TField& field);

class OV_EXPORT TValidator {
public:
    explicit TValidator(TFieldValidations validations);

    // Checks, in list order, the rules on fields of `dataSet`. The first rule
    // that fails raises ValidationError with its message naming the field's
    // label; the dataset is left as it is. An empty value fails a required rule
    // with the missing-value message; an empty value of a rule that is not
    // required is not tested.
    void Validate(db::TDataSet& dataSet) const;

    struct TProblem {
        db::TField* field;
        QString message;
    };
    // Every rule that fails on the dataset's current row, in list order, with the
    // message Validate would raise for it; a test that refuses by raising
    // ValidationError gives that error's message.
    std::vector<TProblem> Problems(db::TDataSet& dataSet) const;

    const TFieldValidations& Validations() const { return validations_; }

private:
    TFieldValidations validations_;
};

}  // namespace ovintra::host
