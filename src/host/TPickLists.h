#pragma once

// The distinct values of a table's column that the forms offer in their pick
// lists, read once and kept: a form opens in the same time with a million
// employees as with ten thousand. A list is read again after Forget, which the
// data module calls when it stores or deletes a row of the table itself and on
// an explicit refresh; values other clerks store appear at the next read.
//
// The reads are answered from the column's index every time: on SQLite one
// index seek per value (the column's own collation), on MySQL a loose index
// scan of the named index, sent as plain text (a re-executed prepared
// statement would scan the whole index). Case is folded here, over the
// few hundred values, as the MySQL tables' cp1250 collation folds it.

#include "platform/Export.h"

#include <QString>
#include <QStringList>

#include <map>
#include <utility>

namespace ovintra::db {
class TZConnection;
}

namespace ovintra::host {

class OV_EXPORT TPickLists {
public:
    struct TValues {
        QStringList values;     // non-blank, each once as the collation folds, in Serbian order
        bool hasBlank = false;  // some row holds NULL or blanks
    };

    // The column's values, read on first use. `table` and `column` are checked names.
    const TValues& Values(db::TZConnection& connection, const QString& table, const QString& column);
    // Forgets the lists of `table`, or all of them and the indexes when it is empty.
    void Forget(const QString& table = QString());

private:
    TValues Read(db::TZConnection& connection, const QString& table, const QString& column);

    std::map<std::pair<QString, QString>, TValues> FLists;
    // Per table (lower case): the index each column leads, by column; the schema
    // does not change while the console runs.
    std::map<QString, std::map<QString, QString>> FIndexes;
};

}  // namespace ovintra::host
