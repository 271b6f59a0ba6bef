#pragma once

// The vocabulary of the declarative schema: a table is a list of typed columns,
// one optional generated key and its indexes. The DDL of each engine is derived
// from these values only.

#include "platform/Export.h"

#include <QString>

#include <vector>

namespace ovintra::hostdb {

enum class Kind { Int64, Int32, Int16, Text, Double, Date, Boolean, Blob };

struct Column {
    QString name;
    Kind kind = Kind::Text;
    int width = 0;              // Text only
    bool required = false;      // NOT NULL
    QString defaultValue;       // used when hasDefault; Text and Boolean values are quoted by the generators
    bool hasDefault = false;
    bool key = false;           // the table's generated primary key
};

struct Index {
    std::vector<QString> columns;
    bool unique = false;
};

struct Table {
    QString name;
    std::vector<Column> columns;
    std::vector<Index> indexes;

    // The generated key column, or nullptr for a table without one.
    OV_EXPORT const Column* key() const;
    OV_EXPORT const Column* column(const QString& name) const;
};

// Builders that keep the schema table short and readable.
enum class Need { Optional, Required };

OV_EXPORT Column KeyColumn(const QString& name, Kind kind = Kind::Int64);
OV_EXPORT Column Col(const QString& name, Kind kind, Need need = Need::Optional);
OV_EXPORT Column Col(const QString& name, Kind kind, Need need, const QString& defaultValue);
OV_EXPORT Column TextCol(const QString& name, int width, Need need = Need::Optional);
OV_EXPORT Column TextCol(const QString& name, int width, Need need, const QString& defaultValue);

}  // namespace ovintra::hostdb
