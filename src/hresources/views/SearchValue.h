#pragma once

// How a typed search value becomes a bound LIKE pattern that means the same on
// both engines. Both treat the backslash as the LIKE escape character, so a
// typed backslash is doubled to stand for itself; the user's "%" and "_" stay
// wildcards unless the comparison is meant to be exact.

#include "platform/Export.h"

#include <QString>

namespace ovintra::hresources {

// The pattern for "begins with the value": backslashes doubled, "%" appended.
OV_EXPORT QString PrefixPattern(const QString& value);

// Whether every character fits the single-byte code page of the tables. A
// value that does not can equal no stored text, and on MySQL comparing it
// with a cp1250 column is refused outright.
OV_EXPORT bool FitsCodePage1250(const QString& value);

}  // namespace ovintra::hresources
