/*
 * Turns the table descriptions of the host schema into SQL text for one engine; it runs nothing
 * itself and leaves engine differences to SqlDialect. A fresh schema and an upgrade step share one
 * table builder and differ only in its ifNotExists flag, while columns and indexes added later
 * reuse the same pieces. Callers must run the statements in the order given, since indexes and
 * views come after the tables they need.
 */
#include "hostdb/SchemaDdl.h"

#include "hostdb/HostSchema.h"

#include <QStringList>

#include <stdexcept>

namespace ovintra::hostdb {

namespace {

using db::Engine;
using db::SqlDialect;

// Doubles each single quote so the text cannot end its own literal: O'Brien becomes 'O''Brien'.
QString quoteLiteral(const QString& text) {
    QString s = text;
    s.replace('\'', "''");
    return '\'' + s + '\'';
}

// Other kinds go into the DDL unquoted, so their default must already be valid SQL, such as 0.
QString defaultLiteral(const Column& c) {
    if (c.kind == Kind::Text || c.kind == Kind::Boolean) return quoteLiteral(c.defaultValue);
    return c.defaultValue;
}

QString columnDdl(const Column& c, const SqlDialect& sql) {
    const QString name = sql.QuoteName(c.name);
    // The dialect defines a key column whole, so its required and default settings are not looked
    // at.
    if (c.key) return sql.GeneratedKeyColumn(name, c.kind);
    QString s = name + ' ' + sql.ColumnType(c.kind, c.width);
    if (c.required) s += " NOT NULL";
    if (c.hasDefault) s += " DEFAULT " + defaultLiteral(c);
    return s + sql.ColumnRule(c.kind, name);
}

// What the index is built over, with the column the table needs for it.
db::IndexedForm indexedForm(const Table& table, const Index& index, const SqlDialect& sql) {
    const QString& first = index.columns.front();
    switch (index.form) {
    case IndexForm::Key: {
        const int width = table.column(first)->width;
        // Checked while the text is built, so too wide a column fails before any statement is
        // returned.
        if (width > db::kMaxTextKeyWidth)
            throw std::logic_error("the key index over " + table.name.toStdString() + "." + first.toStdString() +
                                   " is wider than a key index may be");
        return sql.TextKeyIndex(first, width);
    }
    case IndexForm::LengthThenText: return sql.LengthThenTextIndex(first, table.column(first)->width);
    case IndexForm::Columns: break;
    }
    // Only this form uses every listed column; the two above read just the first.
    QStringList names;
    for (const QString& c : index.columns) names << sql.QuoteName(c);
    return {names.join(", "), {}};
}

db::NewIndex newIndex(const Table& table, const Index& index, const SqlDialect& sql) {
    return {IndexName(table, index), index.unique, indexedForm(table, index, sql)};
}

std::vector<QString> tableDdl(const Table& table, Engine engine, bool ifNotExists) {
    const SqlDialect& sql = SqlDialect::Of(engine);
    QStringList cols;
    for (const Column& c : table.columns) cols << "  " + columnDdl(c, sql);
    // Worked out before CREATE TABLE because an index may need a column of its own, which joins
    // the list after the declared ones.
    std::vector<db::NewIndex> indexes;
    for (const Index& index : table.indexes) indexes.push_back(newIndex(table, index, sql));
    for (const db::NewIndex& index : indexes)
        if (!index.form.column.isEmpty()) cols << "  " + index.form.column;

    std::vector<QString> out{sql.CreateTable(table.name, cols, ifNotExists)};
    for (const db::NewIndex& index : indexes) out.push_back(sql.CreateIndex(table.name, index, ifNotExists));
    return out;
}

}  // namespace

std::vector<QString> TableDdl(const Table& table, Engine engine) { return tableDdl(table, engine, false); }

std::vector<QString> AddTableDdl(const Table& table, Engine engine) { return tableDdl(table, engine, true); }

std::vector<QString> AddColumnDdl(const Table& table, const QString& column, Engine engine) {
    const Column* c = table.column(column);
    if (!c) throw std::out_of_range("no column " + column.toStdString() + " in " + table.name.toStdString());
    const SqlDialect& sql = SqlDialect::Of(engine);
    return {sql.AddColumn(table.name, columnDdl(*c, sql))};
}

std::vector<QString> AddIndexesDdl(const Table& table, const std::vector<QString>& indexNames, Engine engine) {
    const SqlDialect& sql = SqlDialect::Of(engine);
    std::vector<db::NewIndex> indexes;
    // An unknown name throws here, so one wrong name yields no statements at all.
    for (const QString& name : indexNames) indexes.push_back(newIndex(table, table.index(name), sql));
    return sql.AddIndexes(table.name, indexes);
}

std::vector<QString> ViewDdl(Engine engine) {
    const Table& table = HostTable(kUserSettingsTable);
    QStringList columns;
    for (const Column& c : table.columns) columns << c.name;
    const QString view =
        SqlDialect::Of(engine).OwnRowsView(kOwnSettingsView, table.name, columns, QStringLiteral("login"));
    // An empty text is how the dialect says it has no such view.
    if (view.isEmpty()) return {};
    return {view};
}

std::vector<QString> SchemaDdl(Engine engine) {
    std::vector<QString> out;
    for (const Table& t : HostTables())
        for (QString& s : TableDdl(t, engine)) out.push_back(std::move(s));
    for (QString& s : ViewDdl(engine)) out.push_back(std::move(s));
    return out;
}

}  // namespace ovintra::hostdb
