#include "hostdb/SchemaModel.h"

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
