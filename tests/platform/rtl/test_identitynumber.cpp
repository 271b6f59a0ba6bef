#include "platform/rtl/IdentityNumber.h"

#include <gtest/gtest.h>

using namespace ovintra::rtl;

TEST(IdentityNumber, CheckDigitFromTheFirstTwelve) {
    struct Case {
        const char* first12;
        int check;
    };
    // Worked by hand: weights 7 6 5 4 3 2 over digit pairs i and i+6; 11 - sum mod 11.
    const Case cases[] = {
        {"010199071000", 8},                         // sum 102, 102 mod 11 = 3
        {"000000000000", 0},                         // sum 0: 11 gives 0
        {"101000000000", -1},                        // sum 12: 10 is never issued
        {"01019907100", -1},                         // eleven digits
        {"01019907100x", -1}, {"٠١٠١٩٩٠٧١٠٠٠", -1},  // Arabic-Indic digits are digits to QChar, not to a clerk
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first12);
        EXPECT_EQ(IdentityCheckDigit(QString::fromUtf8(c.first12)), c.check);
    }
}

TEST(IdentityNumber, ValidAndInvalidNumbers) {
    struct Case {
        const char* number;
        IdentityNumberFault fault;
    };
    using enum IdentityNumberFault;
    const Case cases[] = {
        {"0101990710008", None},
        {"1505975710015", None},
        {"0000000000000", None},
        {" 0101990710008 ", None},  // blanks around it, as an entry may leave them
        {"0101990710009", CheckDigit},
        {"0101990710000", CheckDigit},
        {"1010000000000", CheckDigit},  // no check digit exists for these twelve
        {"0101980710005", CheckDigit},
        {"123", NotThirteenDigits},
        {"", NotThirteenDigits},
        {"01019907100080", NotThirteenDigits},
        {"010199071000", NotThirteenDigits},
        {"0101 990710008", NotThirteenDigits},
        {"A101990710008", NotThirteenDigits},
        {"X12345678", NotThirteenDigits},  // a foreign national's document number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(CheckIdentityNumber(QString::fromUtf8(c.number)), c.fault);
    }
}
