/*
 * Builds column values and answers lookups on a table description. Table::index compares against
 * IndexName, so the generated name is the one identity shared by lookups and DDL. Lookups hand out
 * pointers and references into the table's own vectors, which hold only while the table lives and
 * its vectors are unchanged.
 */
#include "hostdb/SchemaModel.h"

#include <QStringList>

#include <stdexcept>

namespace ovintra::hostdb {

const Column* Table::key() const {
    for (const Column& c : columns)
        if (c.key) return &c;
    return nullptr;
}

const Column* Table::column(const QString& name) const {
    for (const Column& c : columns)
        if (c.name == name) return &c;
    return nullptr;
}

const Index& Table::index(const QString& indexName) const {
    for (const Index& i : indexes)
        if (IndexName(*this, i) == indexName) return i;
    throw std::out_of_range("no index " + indexName.toStdString() + " on " + name.toStdString());
}

// On employee.code the plain index is ix_employee_code, the unique Key one ux_employee_code and
// the length one ix_employee_code_length. Key adds no suffix, so only the unique flag tells it
// from the plain index.
QString IndexName(const Table& table, const Index& index) {
    QStringList parts{index.unique ? "ux" : "ix", table.name};
    for (const QString& c : index.columns) parts << c;
    if (index.form == IndexForm::LengthThenText) parts << "length";
    return parts.join('_');
}

Column KeyColumn(const QString& name, Kind kind) {
    Column c{name, kind};
    c.required = true;
    c.key = true;
    return c;
}

Column Col(const QString& name, Kind kind, Need need) {
    Column c{name, kind};
    c.required = need == Need::Required;
    return c;
}

Column Col(const QString& name, Kind kind, Need need, const QString& defaultValue) {
    Column c = Col(name, kind, need);
    c.defaultValue = defaultValue;
    // Set even for an empty text, which is a default in its own right.
    c.hasDefault = true;
    return c;
}

Column TextCol(const QString& name, int width, Need need) {
    Column c = Col(name, Kind::Text, need);
    c.width = width;
    return c;
}

Column TextCol(const QString& name, int width, Need need, const QString& defaultValue) {
    Column c = Col(name, Kind::Text, need, defaultValue);
    c.width = width;
    return c;
}

}  // namespace ovintra::hostdb
