#include "host/TValidator.h"

#include "host/MessageTable.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/TDataSet.h"
#include "platform/db/TField.h"

namespace ovintra::host {

TFieldValidation FieldValidation(db::TField* field, bool required, TFieldTest test, const QString& msgRequired,
                                 const QString& msgInvalid) {
    return TFieldValidation{field, required, std::move(test), msgRequired, msgInvalid};
}

bool IsNullValue(const QVariant& value) {
    return !value.isValid() || value.isNull() || value.typeId() == QMetaType::Nullptr;
}

bool FieldIsEmpty(const db::TField& field) {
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

TValidator::TValidator(TFieldValidations validations) : validations_(std::move(validations)) {}

void TValidator::Validate(db::TDataSet& dataSet) const {
    for (const auto& rule : validations_) {
        if (!rule.Field || rule.Field->DataSet() != &dataSet) continue;
        if (FieldIsEmpty(*rule.Field)) {
            if (rule.Required) throw db::ValidationError(FormatMessage(rule.MsgRequired, {rule.Field->DisplayLabel()}));
            continue;
        }
        if (rule.Test && !rule.Test(*rule.Field))
            throw db::ValidationError(FormatMessage(rule.MsgInvalid, {rule.Field->DisplayLabel()}));
    }
}

std::vector<TValidator::TProblem> TValidator::Problems(db::TDataSet& dataSet) const {
    std::vector<TProblem> problems;
    for (const auto& rule : validations_) {
        if (!rule.Field || rule.Field->DataSet() != &dataSet) continue;
        if (FieldIsEmpty(*rule.Field)) {
            if (rule.Required)
                problems.push_back({rule.Field, FormatMessage(rule.MsgRequired, {rule.Field->DisplayLabel()})});
            continue;
        }
        try {
            if (rule.Test && !rule.Test(*rule.Field))
                problems.push_back({rule.Field, FormatMessage(rule.MsgInvalid, {rule.Field->DisplayLabel()})});
        } catch (const db::ValidationError& refused) {
            problems.push_back({rule.Field, refused.message()});
        }
    }
    return problems;
}

}  // namespace ovintra::host
