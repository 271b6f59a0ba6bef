#include "hostdb/SchemaDdl.h"

#include "hostdb/HostSchema.h"
#include "platform/db/TextKey.h"

#include <QStringList>

#include <stdexcept>

namespace ovintra::hostdb {

namespace {

using db::Engine;

QString quoteLiteral(const QString& text) {
    QString s = text;
    s.replace('\'', "''");
    return '\'' + s + '\'';
}

// The declared types are the names the connection maps back to field kinds.
QString typeName(const Column& c, Engine engine) {
    const bool my = engine == Engine::MySQL;
    switch (c.kind) {
    case Kind::Int64: return "BIGINT";
    case Kind::Int32: return "INT";
    case Kind::Int16: return "SMALLINT";
    case Kind::Text: return QString("VARCHAR(%1)").arg(c.width);
    case Kind::Double: return "DOUBLE";
    case Kind::Date: return "DATE";
    case Kind::DateTime: return "DATETIME";
    case Kind::Boolean: return my ? "ENUM('Y','N')" : "YESNO";
    case Kind::Blob: return my ? "LONGBLOB" : "BLOB";
    case Kind::Memo: return my ? "MEDIUMTEXT" : "TEXT";
    }
    return {};
}

QString defaultLiteral(const Column& c) {
    if (c.kind == Kind::Text || c.kind == Kind::Boolean) return quoteLiteral(c.defaultValue);
    return c.defaultValue;
}

QString columnDdl(const Column& c, Engine engine) {
    const QString name = QuoteName(c.name, engine);
    if (c.key) {
        if (engine == Engine::SQLite) return name + " INTEGER PRIMARY KEY AUTOINCREMENT";
        return name + ' ' + typeName(c, engine) + " NOT NULL AUTO_INCREMENT PRIMARY KEY";
    }
    QString s = name + ' ' + typeName(c, engine);
    if (c.required) s += " NOT NULL";
    if (c.hasDefault) s += " DEFAULT " + defaultLiteral(c);
    // SQLite: 'y' filters must match 'Y' rows as on MySQL's case-insensitive ENUM,
    // while only the two capital letters may be stored.
    if (c.kind == Kind::Boolean && engine == Engine::SQLite)
        s += QString(" COLLATE NOCASE CHECK (%1 COLLATE BINARY IN ('Y','N'))").arg(name);
    return s;
}

// MySQL indexes the derived forms over a virtual column the table does not show
// in SELECT *: the module's statements and stored rows see the table as before.
QString virtualColumnName(const Index& index) {
    return index.columns.front() + (index.form == IndexForm::Key ? "_key" : "_length");
}

QString virtualColumnDdl(const Table& table, const Index& index) {
    const QString column = QuoteName(index.columns.front(), Engine::MySQL);
    const QString name = QuoteName(virtualColumnName(index), Engine::MySQL);
    if (index.form == IndexForm::Key)
        return QString("%1 VARCHAR(%2) AS (NULLIF(%3, '')) VIRTUAL INVISIBLE")
            .arg(name)
            .arg(table.column(index.columns.front())->width)
            .arg(column);
    return QString("%1 INT AS (LENGTH(%2)) VIRTUAL INVISIBLE").arg(name, column);
}

// What the index is built over, as the parenthesised list of CREATE INDEX.
QString indexedParts(const Table& table, const Index& index, Engine engine) {
    if (index.form == IndexForm::Columns) {
        QStringList names;
        for (const QString& c : index.columns) names << QuoteName(c, engine);
        return names.join(", ");
    }
    const QString column = QuoteName(index.columns.front(), engine);
    if (engine == Engine::MySQL) {
        const QString derived = QuoteName(virtualColumnName(index), engine);
        return index.form == IndexForm::Key ? derived : derived + ", " + column;
    }
    if (index.form == IndexForm::LengthThenText) return "LENGTH(" + column + "), " + column;
    return db::TextKeySql(column, table.column(index.columns.front())->width, engine);
}

QString createIndexDdl(const Table& table, const Index& index, Engine engine, bool ifNotExists) {
    return QString("CREATE %1INDEX %2%3 ON %4 (%5)")
        .arg(index.unique ? "UNIQUE " : "", ifNotExists ? "IF NOT EXISTS " : "",
             QuoteName(IndexName(table, index), engine), QuoteName(table.name, engine),
             indexedParts(table, index, engine));
}

std::vector<QString> tableDdl(const Table& table, Engine engine, bool ifNotExists) {
    QStringList cols;
    for (const Column& c : table.columns) cols << "  " + columnDdl(c, engine);
    if (engine == Engine::MySQL)
        for (const Index& index : table.indexes)
            if (index.form != IndexForm::Columns) cols << "  " + virtualColumnDdl(table, index);
    QString create =
        QString("CREATE TABLE %1%2 (\n").arg(ifNotExists ? "IF NOT EXISTS " : "", QuoteName(table.name, engine)) +
        cols.join(",\n") + "\n)";
    if (engine == Engine::MySQL) create += " ENGINE=InnoDB DEFAULT CHARSET=cp1250";

    std::vector<QString> out{create};
    for (const Index& index : table.indexes) out.push_back(createIndexDdl(table, index, engine, ifNotExists));
    return out;
}

}  // namespace

QString QuoteName(const QString& name, Engine engine) {
    const QChar q = engine == Engine::MySQL ? QChar('`') : QChar('"');
    QString s = name;
    s.replace(q, QString(2, q));
    return q + s + q;
}

std::vector<QString> TableDdl(const Table& table, Engine engine) { return tableDdl(table, engine, false); }

std::vector<QString> AddTableDdl(const Table& table, Engine engine) { return tableDdl(table, engine, true); }

std::vector<QString> AddColumnDdl(const Table& table, const QString& column, Engine engine) {
    const Column* c = table.column(column);
    if (!c) throw std::out_of_range("no column " + column.toStdString() + " in " + table.name.toStdString());
    return {QString("ALTER TABLE %1 ADD COLUMN %2%3")
                .arg(QuoteName(table.name, engine), engine == Engine::MySQL ? "IF NOT EXISTS " : "",
                     columnDdl(*c, engine))};
}

std::vector<QString> AddIndexesDdl(const Table& table, const std::vector<QString>& indexNames, Engine engine) {
    std::vector<QString> out;
    if (engine == Engine::SQLite) {
        for (const QString& name : indexNames) out.push_back(createIndexDdl(table, table.index(name), engine, true));
        return out;
    }
    QStringList changes;
    for (const QString& name : indexNames) {
        const Index& index = table.index(name);
        if (index.form != IndexForm::Columns) changes << "ADD COLUMN IF NOT EXISTS " + virtualColumnDdl(table, index);
    }
    for (const QString& name : indexNames) {
        const Index& index = table.index(name);
        changes << QString("ADD %1INDEX IF NOT EXISTS %2 (%3)")
                       .arg(index.unique ? "UNIQUE " : "", QuoteName(name, engine), indexedParts(table, index, engine));
    }
    out.push_back("ALTER TABLE " + QuoteName(table.name, engine) + "\n  " + changes.join(",\n  "));
    return out;
}

std::vector<QString> SchemaDdl(Engine engine) {
    std::vector<QString> out;
    for (const Table& t : HostTables())
        for (QString& s : TableDdl(t, engine)) out.push_back(std::move(s));
    return out;
}

}  // namespace ovintra::hostdb
