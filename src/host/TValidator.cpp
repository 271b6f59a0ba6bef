#include "host/TValidator.h"

#include "host/MessageTable.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/TField.h"

namespace ovintra::host {

TFieldValidation FieldValidation(db::TField* field, bool required, TFieldTest test, const QString& msgRequired,
                                 const QString& msgInvalid) {
    return TFieldValidation{field, required, std::move(test), msgRequired, msgInvalid};
}

bool FieldIsEmpty(const db::TField& field) { return field.IsNull() || field.AsString().trimmed().isEmpty(); }

TValidator::TValidator(TFieldValidations validations) : validations_(std::move(validations)) {}

void TValidator::Validate(db::TDataSet& dataSet) const {
    for (const auto& rule : validations_) {
        if (!rule.Field || rule.Field->DataSet() != &dataSet) continue;
        const QStringList label{rule.Field->DisplayLabel()};
        if (FieldIsEmpty(*rule.Field)) {
            if (rule.Required) throw db::ValidationError(FormatMessage(rule.MsgRequired, label));
            continue;
        }
        if (rule.Test && !rule.Test(*rule.Field)) throw db::ValidationError(FormatMessage(rule.MsgInvalid, label));
    }
}

}  // namespace ovintra::host
