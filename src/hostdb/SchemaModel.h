#pragma once

// The vocabulary of the declarative schema: a table is a list of typed columns,
// one optional generated key and its indexes. The DDL of each engine is derived
// from these values only.

#include "platform/Export.h"
#include "platform/db/SqlDialect.h"

#include <QString>

#include <vector>

namespace ovintra::hostdb {

using Kind = db::ColumnKind;

struct Column {
    QString name;
    Kind kind = Kind::Text;
    int width = 0;          // Text only
    bool required = false;  // NOT NULL
    QString defaultValue;   // used when hasDefault; Text and Boolean values are quoted by the generators
    bool hasDefault = false;
    bool key = false;  // the table's generated primary key
};

// What an index is built over.
enum class IndexForm {
    // The columns as stored.
    Columns,
    // One text column as the tables compare text: case, the letters the collation
    // folds and trailing blanks ignored; an empty or blank text counts as none (like
    // NULL, it collides with nothing). On MySQL the column's collation already
    // compares so, over an invisible virtual column NULLIF(c, '') named c_key; on
    // SQLite over an expression of built-in functions.
    Key,
    // One text column by its length first, then by the text: the widest texts and
    // the greatest among them are a seek. On MySQL over an invisible virtual column
    // c_length = LENGTH(c); on SQLite over LENGTH(c).
    LengthThenText,
};

struct Index {
    std::vector<QString> columns;
    bool unique = false;
    IndexForm form = IndexForm::Columns;
};

struct Table {
    QString name;
    std::vector<Column> columns;
    std::vector<Index> indexes;

    // The generated key column, or nullptr for a table without one.
    OV_EXPORT const Column* key() const;
    OV_EXPORT const Column* column(const QString& name) const;
    // throws std::out_of_range
    OV_EXPORT const Index& index(const QString& name) const;
};

// The index's name in the database: ix_/ux_, the table, the columns and, for the
// length form, _length.
OV_EXPORT QString IndexName(const Table& table, const Index& index);

// Builders that keep the schema table short and readable.
enum class Need { Optional, Required };

OV_EXPORT Column KeyColumn(const QString& name, Kind kind = Kind::Int64);
OV_EXPORT Column Col(const QString& name, Kind kind, Need need = Need::Optional);
OV_EXPORT Column Col(const QString& name, Kind kind, Need need, const QString& defaultValue);
OV_EXPORT Column TextCol(const QString& name, int width, Need need = Need::Optional);
OV_EXPORT Column TextCol(const QString& name, int width, Need need, const QString& defaultValue);

}  // namespace ovintra::hostdb
