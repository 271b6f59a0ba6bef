/*
 * Checks a record against a list of field rules and decides whether a post may go on. Check
 * gathers the problems without raising for them; Validate turns them into ERecordInvalid if one
 * refuses, or puts the warnings to the user or to the given answer. ProblemsText builds the text
 * for both the exception and the question.
 */
#include "host/TValidator.h"

#include "host/HostTexts.h"
#include "host/MessageBoxes.h"
#include "host/MessageTable.h"
#include "platform/db/TDataSet.h"
#include "platform/db/TField.h"

#include <algorithm>

namespace ovintra::host {

TFieldValidation FieldValidation(db::TField* field, bool required, TFieldTest test, const QString& msgRequired,
                                 const QString& msgInvalid) {
    return TFieldValidation{field, required, std::move(test), msgRequired, msgInvalid};
}

TFieldValidation FieldWarning(db::TField* field, TFieldTest test, const QString& msgInvalid) {
    // The rule is not required, so its missing-value message is never used and stays empty.
    return TFieldValidation{field, false, std::move(test), QString(), msgInvalid, true};
}

bool IsNullValue(const QVariant& value) {
    return !value.isValid() || value.isNull() || value.typeId() == QMetaType::Nullptr;
}

bool FieldIsEmpty(const db::TField& field) {
    // A field without a dataset counts as empty, since there is no row to read.
    if (!field.DataSet()) return true;
    if (field.DataType() == db::TFieldType::ftString) return field.DataSet()->FieldIsBlank(field);
    const QVariant value = field.Value();
    if (IsNullValue(value)) return true;
    switch (field.DataType()) {
    // The text of a valid date is never empty, that of an invalid one always is.
    case db::TFieldType::ftDate: return !value.toDate().isValid();
    case db::TFieldType::ftBlob: return field.AsString().trimmed().isEmpty();
    // Numbers and Y/N always have text.
    default: return false;
    }
}

namespace {

bool IsWarning(const TValidationProblem& problem) { return problem.Warning; }

// A value stored before and left as it was: its warning was answered then.
bool Unchanged(const db::TField& field) {
    // The field must have a dataset; Check has made sure of that before it asks.
    const db::TDataSet& dataSet = *field.DataSet();
    if (dataSet.State() == db::TDataSetState::dsInsert) return false;
    const QVariant old = field.OldValue();
    // A null old value means the user has just filled the field in, so the warning is due.
    return !IsNullValue(old) && old == field.Value();
}

void AddLines(QStringList& lines, const TValidationProblems& problems, bool warnings) {
    for (const TValidationProblem& p : problems)
        if (p.Warning == warnings) lines << QStringLiteral("• ") + p.Message;
}

}  // namespace

// The base is built before problems_, so the text is read from the list before the list is moved
// away.
ERecordInvalid::ERecordInvalid(TValidationProblems problems)
    : db::ValidationError(ProblemsText(problems)), problems_(std::move(problems)) {}

const TValidationProblem& ERecordInvalid::First() const {
    const auto first = std::find_if_not(problems_.begin(), problems_.end(), IsWarning);
    // With warnings alone the first of them is returned. The list must not be empty.
    return first != problems_.end() ? *first : problems_.front();
}

QString ProblemsText(const TValidationProblems& problems) {
    // A single problem needs no heading; an empty list gives empty text.
    if (problems.size() == 1) return problems.front().Message;
    const bool refused = std::any_of(problems.begin(), problems.end(), [](const auto& p) { return !p.Warning; });
    const bool warned = std::any_of(problems.begin(), problems.end(), IsWarning);
    QStringList lines;
    if (refused) {
        lines << HostText(CMN_RECORD_REFUSED_ERR);
        AddLines(lines, problems, false);
    }
    if (warned) {
        lines << HostText(CMN_RECORD_WARNINGS_CAP);
        AddLines(lines, problems, true);
    }
    return lines.join(u'\n');
}

TValidator::TValidator(TFieldValidations validations) : validations_(std::move(validations)) {}

TValidationProblems TValidator::Check(db::TDataSet& dataSet) const {
    TValidationProblems problems;
    for (const auto& rule : validations_) {
        // One list may hold rules for several datasets; only those of the dataset being posted
        // apply.
        if (!rule.Field || rule.Field->DataSet() != &dataSet) continue;
        db::TField& field = *rule.Field;
        if (FieldIsEmpty(field)) {
            if (rule.Required) problems.push_back({&field, FormatMessage(rule.MsgRequired, {field.DisplayLabel()})});
            // Required or not, an empty value stops here, so a test never sees one.
            continue;
        }
        if (!rule.Test || (rule.Warning && Unchanged(field))) continue;
        try {
            if (!rule.Test(field))
                problems.push_back({&field, FormatMessage(rule.MsgInvalid, {field.DisplayLabel()}), rule.Warning});
        } catch (const db::ValidationError& refusal) {
            // The test's own message replaces MsgInvalid, but a warning rule still only warns.
            // Other exceptions leave Check and end the validation.
            problems.push_back({&field, refusal.message(), rule.Warning});
        }
    }
    return problems;
}

void TValidator::Validate(db::TDataSet& dataSet, const TWarningAnswer& answer) const {
    TValidationProblems problems = Check(dataSet);
    if (problems.empty()) return;
    // One refusal is enough to raise without asking; the warnings go along in the same list.
    if (!std::all_of(problems.begin(), problems.end(), IsWarning)) throw ERecordInvalid(std::move(problems));
    const bool save = answer
                          ? answer(problems)
                          : Confirm(ProblemsText(problems) + QStringLiteral("\n\n") + HostText(CMN_SAVE_ANYWAY_PROMT),
                                    TModalResult::No);
    // Returning normally means the post may go on; a declined warning has to raise to stop it.
    if (!save) throw EWarningsDeclined(std::move(problems));
}

}  // namespace ovintra::host
