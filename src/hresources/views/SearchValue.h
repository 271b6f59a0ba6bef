#pragma once

// How a typed search value becomes a bound LIKE pattern that means the same on
// both engines. Both treat the backslash as the LIKE escape character, so a
// typed backslash is doubled to stand for itself; the user's "%" and "_" stay
// wildcards unless the comparison is meant to be exact.

#include "platform/Export.h"

#include "platform/db/TZConnection.h"

#include <QString>
#include <QVariant>

namespace ovintra::hresources {

// The pattern for "begins with the value": backslashes doubled, "%" appended.
OV_EXPORT QString PrefixPattern(const QString& value);
// A condition that a text column of that width holds the value as the tables'
// unique keys compare it (case, the collation's folded letters and trailing
// blanks ignored; a blank value finds nothing), answered from the column's unique
// index on both engines: on MySQL its virtual column COLUMN_key, on SQLite the
// index's own expression. Bind `value` to the parameter.
struct KeyCondition {
    QString sql;
    QVariant value;
};
OV_EXPORT KeyCondition KeyEquals(db::Engine engine, const QString& column, int width, const QString& parameter,
                                 const QString& value);
// Whether every character fits the single-byte code page of the tables. A
// value that does not can equal no stored text, and on MySQL comparing it
// with a cp1250 column is refused outright.
OV_EXPORT bool FitsCodePage1250(const QString& value);

}  // namespace ovintra::hresources
