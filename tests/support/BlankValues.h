#pragma once

// One table of blank and non-blank values for every check that reads emptiness
// before a post (the dataset's FieldIsBlank, the required rule, TestZeroLength):
// null, or text of only blanks as QChar::isSpace tells, stored or assigned.

#include <QString>
#include <QVariant>

#include <vector>

namespace ovintra::test {

// A stored value; `name` also names its row in the tests' tables.
struct TBlankValue {
    const char* name;
    QVariant value;
    bool blank;
};
const std::vector<TBlankValue>& BlankValues();

// A value assigned in an edit over the stored row named `row` (null: the field cleared).
struct TBlankAssignment {
    const char* row;
    QVariant value;
    bool blank;
};
const std::vector<TBlankAssignment>& BlankAssignments();

inline QString NoBreakSpace() { return QString(QChar(0x00A0)); }

}  // namespace ovintra::test
