// One CSV value for a spreadsheet and for a program: quoting, and the formula
// beginnings a spreadsheet would run.

#include "host/CsvField.h"

#include <gtest/gtest.h>

using ovintra::host::CsvField;
using ovintra::host::TCsvReader;

// A value starting with =, +, -, @, tab or carriage return is quoted for both readers, and the
// spreadsheet form also gets an apostrophe inside the quotes. A value with the separator, a quote
// or a line break is quoted alike for both, with inner quotes doubled.
TEST(CsvField, SpreadsheetValuesNeverBeginAFormulaAndProgramValuesStayExact) {
    struct Case {
        const char* value;
        const char* spreadsheet;
        const char* program;
    };
    // A leading sign alone does not decide: "-12" and "-1.234,50" pass as numbers without quotes,
    // while "-", "-1." and "-,5" are treated as possible formulas. An equals sign further in, as
    // in "a=b", changes nothing.
    const Case cases[] = {
        {"", "", ""},
        {"Petrović", "Petrović", "Petrović"},
        {"a;b", "\"a;b\"", "\"a;b\""},
        {"O\"Brien", "\"O\"\"Brien\"", "\"O\"\"Brien\""},
        {"dva\nreda", "\"dva\nreda\"", "\"dva\nreda\""},
        {"=1+2", "\"'=1+2\"", "\"=1+2\""},
        {"+381 11 123", "\"'+381 11 123\"", "\"+381 11 123\""},
        {"-2+3", "\"'-2+3\"", "\"-2+3\""},
        {"@SUM(A1)", "\"'@SUM(A1)\"", "\"@SUM(A1)\""},
        {"\t=1", "\"'\t=1\"", "\"\t=1\""},
        {"\r=1", "\"'\r=1\"", "\"\r=1\""},
        {"=HYPERLINK(\"x\";\"y\")", "\"'=HYPERLINK(\"\"x\"\";\"\"y\"\")\"", "\"=HYPERLINK(\"\"x\"\";\"\"y\"\")\""},
        {"-", "\"'-\"", "\"-\""},
        {"-1.", "\"'-1.\"", "\"-1.\""},
        {"-,5", "\"'-,5\"", "\"-,5\""},
        // Plain numbers are no formula and stay numbers.
        {"-12", "-12", "-12"},
        {"+5", "+5", "+5"},
        {"-1.234,50", "-1.234,50", "-1.234,50"},
        {"a=b", "a=b", "a=b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(CsvField(QString::fromUtf8(c.value), u';', TCsvReader::Spreadsheet).toStdString(), c.spreadsheet);
        EXPECT_EQ(CsvField(QString::fromUtf8(c.value), u';', TCsvReader::Program).toStdString(), c.program);
    }
    // Only the separator in use forces quotes: the same "a,b" is quoted when the separator is a
    // comma and left bare when it is a semicolon.
    EXPECT_EQ(CsvField("a,b", u',', TCsvReader::Program).toStdString(), "\"a,b\"");
    EXPECT_EQ(CsvField("a,b", u';', TCsvReader::Program).toStdString(), "a,b");
}
