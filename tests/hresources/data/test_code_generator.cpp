// The employee code generator on both engines: the numbering in the table
// continued at the width in use.

#include "DataModuleFixture.h"
#include "hresources/data/HResourcesDMUnit.h"

#include <QStringList>

using namespace ovintra;
using namespace ovintra::hresources;

namespace {

// Stores sets of employee codes, asks the data module for the next one and compares the answer,
// first over a table of cases, then for repeated calls and finally through Append on the employee
// dataset. The cases share one table, so it is emptied before each of them: a code left over could
// become the greatest one for the next case.
struct CodeCase {
    const char* name;
    QStringList codes;  // a null entry stores NULL
    const char* expected;
};

QStringList Numbered(int from, int to, int width) {
    QStringList codes;
    for (int i = from; i <= to; ++i) codes << QString::number(i).rightJustified(width, '0');
    return codes;
}

class CodeGeneratorTest : public hrtest::DataModuleFixture {
protected:
    void Store(const QStringList& codes) {
        for (const QString& code : codes) AddEmployee(code);
    }
};

TEST_P(CodeGeneratorTest, ProposesTheNextCodeAtTheWidthInUse) {
    // Codes longer than four characters do not count: 12345 and 123456 alone give 001, just as an
    // empty table does. The width follows the stored codes, so 12 and 5 give 13, not 013. The A01
    // case holds 41 rows, and 042 is one more than that number of rows, not one more than 040.
    const CodeCase cases[] = {
        {"empty table", {}, "001"},
        {"001 to 007", Numbered(1, 7, 3), "008"},
        {"009 and 010", {"009", "010"}, "011"},
        {"only shorter codes", {"12", "5"}, "13"},
        {"999 and 1000", {"999", "1000"}, "1001"},
        {"only 999", {"999"}, "1000"},
        {"9999 greatest", {"9999", "0001"}, "10000"},
        {"10000 already taken", {"9999", "10000"}, "10000"},
        {"greatest three-character code not a number", Numbered(1, 40, 3) << "A01", "042"},
        {"codes longer than four only", {"12345", "123456"}, "001"},
        {"only empty codes", {"", "", QString()}, "001"},
    };
    for (const CodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Conn().ExecSQL("DELETE FROM employee");
        Store(c.codes);
        EXPECT_EQ(dm->GetNewEmployeeCode(), QString(c.expected));
    }
}

TEST_P(CodeGeneratorTest, ProposalDoesNotChangeTheTableAndRepeatsUntilSaved) {
    Store({"001", "002"});
    EXPECT_EQ(dm->GetNewEmployeeCode(), "003");
    EXPECT_EQ(dm->GetNewEmployeeCode(), "003");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM employee"), 2);
}

TEST_P(CodeGeneratorTest, NewRowGetsTheCodeAndAFailingQueryAbandonsTheRow) {
    Store({"041"});
    dm->EmployeeZQ->Open();
    dm->EmployeeZQ->Append();
    EXPECT_EQ(dm->EmployeeZQcode->AsString(), "042");
    dm->EmployeeZQ->Cancel();

    // The code query fails once the table is gone: no new row is left behind.
    Conn().ExecSQL("ALTER TABLE employee RENAME TO employee_gone");
    EXPECT_THROW(dm->EmployeeZQ->Append(), db::DatabaseError);
    EXPECT_EQ(dm->EmployeeZQ->State(), db::TDataSetState::dsBrowse);
    // The dataset was opened with the design query, which matches no employee, so 0 rows means the
    // abandoned one is gone, although 041 is still stored.
    EXPECT_EQ(dm->EmployeeZQ->RowCount(), 0);
    Conn().ExecSQL("ALTER TABLE employee_gone RENAME TO employee");
}

OVINTRA_INSTANTIATE_ENGINES(CodeGeneratorTest);

}  // namespace
