/*
 * Checks an identity number in two steps: the trimmed text must be thirteen ASCII digits, then the
 * last must equal the digit computed from the other twelve.
 */
#include "platform/rtl/IdentityNumber.h"

namespace ovintra::rtl {

namespace {

bool AllDigits(const QString& text) {
    for (const QChar c : text)
        if (c < u'0' || c > u'9') return false;
    return true;
}

}  // namespace

int IdentityCheckDigit(const QString& first12) {
    if (first12.size() != 12 || !AllDigits(first12)) return -1;
    int sum = 0;
    for (int i = 0; i < 6; ++i) sum += (7 - i) * ((first12[i].unicode() - u'0') + (first12[i + 6].unicode() - u'0'));
    const int k = 11 - sum % 11;
    if (k == 10) return -1;
    return k == 11 ? 0 : k;
}

IdentityNumberFault CheckIdentityNumber(const QString& number) {
    const QString digits = number.trimmed();
    if (digits.size() != 13 || !AllDigits(digits)) return IdentityNumberFault::NotThirteenDigits;
    // The -1 from IdentityCheckDigit equals no digit 0 to 9, so twelve digits that admit no check
    // digit are reported as CheckDigit.
    return IdentityCheckDigit(digits.left(12)) == digits[12].unicode() - u'0' ? IdentityNumberFault::None
                                                                              : IdentityNumberFault::CheckDigit;
}

}  // namespace ovintra::rtl
