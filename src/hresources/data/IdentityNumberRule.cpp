/*
 * Runs a field's trimmed text through the shared identity number check and turns each fault into a
 * ValidationError whose message carries the field's label and the number.
 */
#include "hresources/data/IdentityNumberRule.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/TField.h"
#include "platform/rtl/IdentityNumber.h"

namespace ovintra::hresources {

bool TestIdentityNumber(db::TField& field) {
    const QString number = field.AsString().trimmed();
    const QString foreign = QStringLiteral(" (broj stranog državljanina može biti drugačiji)");
    switch (rtl::CheckIdentityNumber(number)) {
    case rtl::IdentityNumberFault::None: return true;
    case rtl::IdentityNumberFault::NotThirteenDigits:
        throw db::ValidationError(QStringLiteral("%1 %2 nema 13 cifara%3.").arg(field.DisplayLabel(), number, foreign));
    case rtl::IdentityNumberFault::CheckDigit:
        throw db::ValidationError(QStringLiteral("%1 %2: kontrolna (poslednja) cifra ne odgovara ostalim ciframa%3.")
                                      .arg(field.DisplayLabel(), number, foreign));
    }
    // Reached only for a fault value the switch does not list; false keeps such a number from
    // passing as a citizen's.
    return false;
}

}  // namespace ovintra::hresources
