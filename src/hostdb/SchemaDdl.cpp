#include "hostdb/SchemaDdl.h"

#include "hostdb/HostSchema.h"

#include <QStringList>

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
    case Kind::Boolean: return my ? "ENUM('Y','N')" : "YESNO";
    case Kind::Blob: return my ? "LONGBLOB" : "BLOB";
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

QString indexName(const Table& table, const Index& index) {
    QStringList parts{index.unique ? "ux" : "ix", table.name};
    for (const QString& c : index.columns) parts << c;
    return parts.join('_');
}

}  // namespace

QString QuoteName(const QString& name, Engine engine) {
    const QChar q = engine == Engine::MySQL ? QChar('`') : QChar('"');
    QString s = name;
    s.replace(q, QString(2, q));
    return q + s + q;
}

std::vector<QString> TableDdl(const Table& table, Engine engine) {
    QStringList cols;
    for (const Column& c : table.columns) cols << "  " + columnDdl(c, engine);
    QString create = "CREATE TABLE " + QuoteName(table.name, engine) + " (\n" + cols.join(",\n") + "\n)";
    if (engine == Engine::MySQL) create += " ENGINE=InnoDB DEFAULT CHARSET=cp1250";

    std::vector<QString> out{create};
    for (const Index& index : table.indexes) {
        QStringList names;
        for (const QString& c : index.columns) names << QuoteName(c, engine);
        out.push_back(QString("CREATE %1INDEX %2 ON %3 (%4)")
                          .arg(index.unique ? "UNIQUE " : "", QuoteName(indexName(table, index), engine),
                               QuoteName(table.name, engine), names.join(", ")));
    }
    return out;
}

std::vector<QString> SchemaDdl(Engine engine) {
    std::vector<QString> out;
    for (const Table& t : HostTables())
        for (QString& s : TableDdl(t, engine)) out.push_back(std::move(s));
    return out;
}

}  // namespace ovintra::hostdb
