/*
 * Checks both directions between numbers and text: formatting by pattern or in shortest form, and
 * parsing of what a user types. Most tests are tables run through one loop. The parsers return
 * success as a bool and write the number through a reference, which must stay untouched on
 * failure. The last display test joins the two directions by parsing formatted text back and
 * expecting the same double.
 */
#include "platform/rtl/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

using namespace ovintra::rtl;

TEST(NumberFormat, FormatsWithPatterns) {
    struct Case {
        const char* pattern;
        double value;
        const char* expected;
    };
    // A 0 forces a digit and a # shows one only where needed, so 1.5 gives 1.50 with 0.00 but 1.5
    // with 0.##. Zeros set a minimum width, never a maximum: 1000 with 000 keeps its four digits.
    // Halves round away from zero as the decimal number reads, and rounding may carry into new
    // digits, as when 99.999 becomes 100.00.
    const Case cases[] = {
        // zero patterns of the employee codes
        {"000", 9 + 1, "010"},
        {"000", 999 + 1, "1000"},
        {"0000", 9999 + 1, "10000"},
        {"000", 1, "001"},
        {"0", 0, "0"},
        {"00", 41 + 1, "42"},
        {"000", 9.5, "010"},
        {"000", 2.5, "003"},  // half away from zero, not to even
        {"000", -2.5, "-003"},
        {"000", 0.4, "000"},
        // display formats
        {"0.##", 1, "1"},
        {"0.##", 1.5, "1.5"},
        {"0.##", 1.25, "1.25"},
        {"0.##", 1.005, "1.01"},  // 1.00499999999999989... in binary
        {"0.##", 1.999, "2"},
        {"0.##", 0.004, "0"},
        {"0.##", -0.5, "-0.5"},
        {"0.00", 2, "2.00"},
        {"0.00", 1.005, "1.01"},
        {"0.00", 2.675, "2.68"},
        {"0.00", 0.125, "0.13"},
        {"0.00", 123456.785, "123456.79"},
        {"0.00", -1.5, "-1.50"},
        {"0.00", -0.004, "0.00"},  // no negative zero
        {"0.00", 99.999, "100.00"},
        {"0.00", 1e15, "1000000000000000.00"},
        {"0.00", 1e-300, "0.00"},
        {"0", 1e20, "100000000000000000000"},
        {"0.0#", 1, "1.0"},
        {"0.0#", 1.1, "1.1"},
        {"0.0#", 1.123, "1.12"},
        {"00.00", 1.5, "01.50"},
        {"#.##", 0.5, ".5"},
        {"#", 0, "0"},
        {"#,##0.00", 1234567.891, "1,234,567.89"},
        {"#,##0.00", 999.995, "1,000.00"},
        {"#,##0.00", -1234.5, "-1,234.50"},
        {"#,##0.00", 0.5, "0.50"},
        {"#,##0", 100, "100"},
        {"0,000", 5, "0,005"},
        {"0.00 din", 5, "5.00 din"},
        {"Ukupno: 0.00", 5, "Ukupno: 5.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFloat(QString::fromUtf8(c.pattern), c.value).toStdString(), c.expected)
            << c.pattern << " of " << c.value;
}

TEST(NumberFormat, SeparatorsNonFiniteAndBadPatterns) {
    // The separators are given as decimal first, then thousands. The pattern keeps its own
    // notation, with '.' for the decimal point and ',' for grouping, whatever characters are
    // written in the result.
    EXPECT_EQ(FormatFloat("#,##0.00", 1234.5, {u',', u'.'}), "1.234,50");
    EXPECT_EQ(FormatFloat("0.##", 1.5, {u',', u'.'}), "1,5");
    // Values that are not finite ignore the pattern and come out as fixed words.
    EXPECT_EQ(FormatFloat("0.00", std::nan("")), "NAN");
    EXPECT_EQ(FormatFloat("0.00", -HUGE_VAL), "-INF");
    EXPECT_EQ(FormatFloat("", 1.5), "1.5");
    // The first argument is the number of zeros, so 3 behaves like the pattern 000.
    EXPECT_EQ(FormatZeroPattern(3, 10), "010");
    EXPECT_EQ(FormatZeroPattern(4, 10000), "10000");
    // A pattern needs at least one digit placeholder, at most one decimal point, and its
    // placeholders in one unbroken run; other text may stand only before or after that run.
    for (const char* bad : {"abc", ".", ",", "0.0.0", "0 x 0", "0.00 #"})
        EXPECT_THROW(FormatFloat(bad, 1), std::invalid_argument) << bad;
    // A width of zero would leave no digit placeholder, so it is refused too.
    EXPECT_THROW(FormatZeroPattern(0, 1), std::invalid_argument);
}

TEST(NumberFormat, FloatToStrIsShortestAtFifteenDigits) {
    struct Case {
        double value;
        const char* expected;
    };
    // Fifteen digits hide binary noise: 0.1 + 0.2 is stored as 0.30000000000000004 and still gives
    // 0.3. Exponent form starts below 0.0001 and at 1e15, so the fifteen-digit integer in the
    // table is still written out in full.
    const Case cases[] = {
        {0, "0"},
        {1.5, "1.5"},
        {100, "100"},
        {-2.25, "-2.25"},
        {0.1 + 0.2, "0.3"},
        {0.0001, "0.0001"},
        {0.00001, "1E-5"},
        {1e15, "1E15"},
        {1.5e20, "1.5E20"},
        {123456789012345, "123456789012345"},
        {-1.25e-7, "-1.25E-7"},
    };
    for (const Case& c : cases) EXPECT_EQ(FloatToStr(c.value).toStdString(), c.expected) << c.value;
}

TEST(NumberFormat, TryStrToFloatReadsDecimalNotationOnly) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    // Either '.' or ',' may serve as the decimal separator, but only once and not together, since
    // this function knows no grouping. Exponents, hexadecimal and words such as nan are refused
    // although common library parsers accept them.
    const Case cases[] = {
        {"1.5", true, 1.5}, {" 1,5 ", true, 1.5}, {"-2", true, -2},      {"+3.25", true, 3.25}, {".5", true, 0.5},
        {"5.", true, 5},    {"007", true, 7},     {"\t42\n", true, 42},  {"1e5", false, 0},     {"", false, 0},
        {" ", false, 0},    {"1.2.3", false, 0},  {"1,2.3", false, 0},   {"abc", false, 0},     {"--1", false, 0},
        {"+-1", false, 0},  {"1 2", false, 0},    {"0x10", false, 0},    {"nan", false, 0},     {"inf", false, 0},
        {".", false, 0},    {"-", false, 0},      {"1.234,5", false, 0},
    };
    for (const Case& c : cases) {
        // None of the texts stands for -99, so finding it afterwards proves that a refused text
        // did not write to the variable.
        double v = -99;
        EXPECT_EQ(TryStrToFloat(QString::fromUtf8(c.text), v), c.ok) << c.text;
        EXPECT_EQ(v, c.ok ? c.value : -99) << c.text;
    }
    double v = -99;
    // A 1 with 400 zeros is well formed but exceeds the largest double, about 1.8e308. It must be
    // refused, not returned as infinity.
    EXPECT_FALSE(TryStrToFloat("1" + QString(400, u'0'), v));
    EXPECT_EQ(v, -99);
}

TEST(NumberFormat, TryStrToDisplayFloatReadsSerbianEntry) {
    const TFormatSeparators serbian{u',', u'.'};
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    // A '.' counts as grouping when one to three leading digits, not a lone 0, are followed by
    // groups of exactly three. So 1.500 is 1500, while 0.500 and 12.34 are read with a decimal
    // point. Two dots cannot be a decimal point, so 1.234.56 is refused because its last group is
    // too short.
    const Case cases[] = {
        // ',' is the decimal separator, '.' groups thousands.
        {"150.000,50", true, 150000.5},
        {"150000,5", true, 150000.5},
        {"1.234.567", true, 1234567},
        {"-1.234,25", true, -1234.25},
        {",5", true, 0.5},
        {" 12 ", true, 12},
        {"1.500", true, 1500},
        {"999.999.999,99", true, 999999999.99},
        // A '.' that cannot be grouping is the decimal point users type today.
        {"150000.5", true, 150000.5},
        {"12.34", true, 12.34},
        {"0.500", true, 0.5},
        {"1.2345", true, 1.2345},
        {"+3.25", true, 3.25},
        // Neither grouping nor one decimal point.
        {"1.2.3", false, 0},
        {"1.234,5,6", false, 0},
        {"1,234.5", false, 0},
        {"12.34,5", false, 0},
        {"1.234.56", false, 0},
        {".123,4", false, 0},
        {"1e5", false, 0},
        {"", false, 0},
        {"abc", false, 0},
    };
    for (const Case& c : cases) {
        double v = -99;
        EXPECT_EQ(TryStrToDisplayFloat(QString::fromUtf8(c.text), v, serbian), c.ok) << c.text;
        EXPECT_EQ(v, c.ok ? c.value : -99) << c.text;
    }
    // The neutral separators keep the plain rule.
    double v = -99;
    // With default separators a comma is still taken as the decimal sign, and a text holding both
    // signs is refused, as in TryStrToFloat.
    EXPECT_TRUE(TryStrToDisplayFloat("1,5", v, TFormatSeparators{}));
    EXPECT_EQ(v, 1.5);
    EXPECT_FALSE(TryStrToDisplayFloat("1.234,5", v, TFormatSeparators{}));
}

TEST(NumberFormat, SerbianDisplayRoundTripsThroughEntry) {
    const TFormatSeparators serbian{u',', u'.'};
    for (const double value : {150000.5, 0.01, 1234567.89, -42.0, 999999999.99, 0.0}) {
        // Not one of the tested values, so a parse that reported success without writing would be
        // noticed.
        double back = -1;
        const QString shown = FormatFloat("#,##0.00", value, serbian);
        ASSERT_TRUE(TryStrToDisplayFloat(shown, back, serbian)) << shown.toStdString();
        // Exact equality can be asked for because these values have at most two decimals and few
        // digits, so the text loses nothing.
        EXPECT_EQ(back, value) << shown.toStdString();
        // The second form has no fixed pattern; for 150000.5 it is 150000,5, and it must be
        // readable by the same parser.
        const QString edited = FloatToStr(value, serbian);
        ASSERT_TRUE(TryStrToDisplayFloat(edited, back, serbian)) << edited.toStdString();
        EXPECT_EQ(back, value) << edited.toStdString();
    }
    EXPECT_EQ(FormatFloat("#,##0.00", 150000.5, serbian), "150.000,50");
}

TEST(NumberFormat, TryStrToIntChecksRange) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    // The limits of a 32-bit int are accepted and the next value up is refused instead of wrapping
    // to a negative number. 1.0 is refused too, although its value is whole.
    const Case cases[] = {
        {"001", true, 1},
        {" -42 ", true, -42},
        {"+7", true, 7},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, std::numeric_limits<int>::min()},
        {"2147483648", false, 0},
        {"1.0", false, 0},
        {"12a", false, 0},
        {"\u0661\u0662", false, 0},  // non-ASCII digits
        {"", false, 0},
        {"-", false, 0},
        {"1 000", false, 0},
    };
    for (const Case& c : cases) {
        int v = -99;
        EXPECT_EQ(TryStrToInt(QString::fromUtf8(c.text), v), c.ok) << c.text;
        EXPECT_EQ(v, c.ok ? c.value : -99) << c.text;
    }
    std::int64_t big = 0;
    EXPECT_TRUE(TryStrToInt64("9223372036854775807", big));
    EXPECT_EQ(big, std::numeric_limits<std::int64_t>::max());
    // One above the 64-bit maximum. The variable must still hold the result of the successful call
    // before it.
    EXPECT_FALSE(TryStrToInt64("9223372036854775808", big));
    EXPECT_EQ(big, std::numeric_limits<std::int64_t>::max());
}
