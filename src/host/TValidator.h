#pragma once

// Field validation before a post: a list of rules, each a field, whether it is
// required, an optional test, and the two messages (missing value, failed test)
// whose "%s" is filled with the field's display label. A rule may only warn: its
// failed test is shown to the user, who may save the record anyway.

#include "host/ErrorDisplay.h"
#include "platform/Export.h"
#include "platform/db/DatabaseError.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

namespace ovintra::db {
class TDataSet;
class TField;
}  // namespace ovintra::db

namespace ovintra::host {

// True when the field's value is valid. A test may instead raise ValidationError
// with a message of its own that says more than the rule's.
using TFieldTest = std::function<bool(db::TField& field)>;

struct TFieldValidation {
    db::TField* Field = nullptr;
    bool Required = false;
    TFieldTest Test;
    QString MsgRequired;
    QString MsgInvalid;
    // A failed test warns instead of refusing; it is asked only for a new row or
    // a value the user changed, so a value once accepted does not ask again.
    bool Warning = false;
};
using TFieldValidations = std::vector<TFieldValidation>;

OV_EXPORT TFieldValidation FieldValidation(db::TField* field, bool required, TFieldTest test,
                                           const QString& msgRequired, const QString& msgInvalid);
// A rule whose failed test only warns; an empty value is not tested.
OV_EXPORT TFieldValidation FieldWarning(db::TField* field, TFieldTest test, const QString& msgInvalid);

// Whether a field's value is null, as TField::IsNull tells; lets a check read the value once.
OV_EXPORT bool IsNullValue(const QVariant& value);

// Whether the field holds no value: null, or text of only blanks.
OV_EXPORT bool FieldIsEmpty(const db::TField& field);

// One thing wrong with the record about to be posted.
struct TValidationProblem {
    db::TField* Field = nullptr;
    QString Message;
    bool Warning = false;
};
using TValidationProblems = std::vector<TValidationProblem>;

// The post was refused: every problem the rules found, in the order of the rules.
// The message lists them all, so one box tells the user everything at once.
class OV_EXPORT ERecordInvalid : public db::ValidationError {
public:
    explicit ERecordInvalid(TValidationProblems problems);
    const TValidationProblems& Problems() const { return problems_; }
    // The first problem that refuses the post.
    const TValidationProblem& First() const;

private:
    TValidationProblems problems_;
};

// The user was warned and chose not to save; silent, like EAbort.
class OV_EXPORT EWarningsDeclined : public EAbort {
public:
    explicit EWarningsDeclined(TValidationProblems warnings) : warnings_(std::move(warnings)) {}
    const TValidationProblems& Problems() const { return warnings_; }

private:
    TValidationProblems warnings_;
};

// Decides whether a record with only these warnings is saved; empty: the user is asked.
using TWarningAnswer = std::function<bool(const TValidationProblems& warnings)>;

// The text listing the problems: one problem is its own message; several come
// one a line, the warnings after those that refuse.
OV_EXPORT QString ProblemsText(const TValidationProblems& problems);

class OV_EXPORT TValidator {
public:
    explicit TValidator(TFieldValidations validations);

    // Every problem of the rules on fields of `dataSet`, in list order. An empty
    // value fails a required rule with the missing-value message; an empty value
    // of a rule that is not required is not tested.
    TValidationProblems Check(db::TDataSet& dataSet) const;
    // Refuses the post with ERecordInvalid when any rule refuses; otherwise, when
    // rules warn, asks (or lets `answer` decide) and raises EWarningsDeclined for
    // No. The dataset is left as it is.
    void Validate(db::TDataSet& dataSet, const TWarningAnswer& answer = {}) const;

    const TFieldValidations& Validations() const { return validations_; }

private:
    TFieldValidations validations_;
};

}  // namespace ovintra::host
