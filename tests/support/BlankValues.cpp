/*
 * Builds the two shared tables on first call and returns references to the same static vectors
 * afterwards, so callers may keep the references. The first lists stored values; the second lists
 * assignments made over rows of the first, matched by name.
 */
#include "BlankValues.h"

namespace ovintra::test {

const std::vector<TBlankValue>& BlankValues() {
    static const QString nbsp = NoBreakSpace();
    // "Č" is U+010C, whose low byte 0x0C is a form feed: code that narrows the character to a byte
    // would take it for a blank.
    static const std::vector<TBlankValue> values = {
        {"null", QVariant(), true},
        {"empty", QString(""), true},
        {"spaces", QString("   "), true},
        {"tab and newline", QString(" \t\n "), true},
        {"non-breaking space", nbsp, true},
        {"spaces and a non-breaking one", " " + nbsp + " ", true},
        {"starting with C caron", QString::fromUtf8("Čović"), false},
        {"C caron after blanks", " " + nbsp + QString::fromUtf8("Č"), false},
        {"a letter among blanks", QString(" x "), false},
        {"euro sign", QString::fromUtf8("€"), false},
        {"dash after a blank", QString::fromUtf8(" –"), false},
    };
    return values;
}

const std::vector<TBlankAssignment>& BlankAssignments() {
    // Each row text must match a name in BlankValues. The flag describes the assigned value, not
    // the stored one.
    static const std::vector<TBlankAssignment> assignments = {
        {"starting with C caron", QString("   "), true},
        {"starting with C caron", QVariant(), true},
        {"starting with C caron", NoBreakSpace(), true},
        {"starting with C caron", QString(""), true},
        {"spaces", QString::fromUtf8("Čović"), false},
        {"null", QString(" x "), false},
        {"non-breaking space", QString::fromUtf8("Ćirić"), false},
        {"empty", QString("\t"), true},
        {"starting with C caron", QString::fromUtf8("Čović"), false},  // its own value
    };
    return assignments;
}

}  // namespace ovintra::test
