#pragma once

// The personal identity number of a Serbian citizen (JMBG): 13 digits, DDMMYYY RR
// BBB K, whose last digit K follows from the first twelve (weights 7 6 5 4 3 2 over
// the digit pairs i and i+6; 11 - sum mod 11, where 11 gives 0 and 10 is never issued).
// Foreign nationals' numbers need not follow it, so a failure is a doubt, not a refusal.

#include "platform/Export.h"

#include <QString>

namespace ovintra::rtl {

// The check digit for the first 12 digits, or -1 when they are not 12 digits or no
// digit is valid for them.
OV_EXPORT int IdentityCheckDigit(const QString& first12);

enum class IdentityNumberFault {
    None,
    NotThirteenDigits,  // blanks around it do not count
    CheckDigit,         // 13 digits, but the last does not follow from the others
};

OV_EXPORT IdentityNumberFault CheckIdentityNumber(const QString& number);

}  // namespace ovintra::rtl
