#pragma once

// A host database as the program of schema version 1 made it: the DDL that
// program wrote (kept beside this file, one file per engine) and its marker row.

#include "hostdb/HostSchema.h"
#include "platform/db/TZConnection.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace ovintra::test {

inline QStringList SchemaVersion1Ddl(db::Engine engine) {
    const QString path = qEnvironmentVariable("OVINTRA_SOURCE_DIR") + "/tests/hostdb/schema-v1/" +
                         (engine == db::Engine::SQLite ? "sqlite.sql" : "mysql.sql");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + path.toStdString());
    QString text;
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n'))
        if (!line.startsWith("--")) text += line + '\n';
    QStringList statements;
    for (const QString& s : text.split(";\n"))
        if (!s.trimmed().isEmpty()) statements << s.trimmed();
    return statements;
}

// Creates the version-1 schema on an empty database.
inline void CreateSchemaVersion1(db::TZConnection& conn) {
    for (const QString& s : SchemaVersion1Ddl(conn.Engine())) conn.ExecSQL(s);
    conn.ExecSQL("INSERT INTO schemainfo (product, version) VALUES (:p, 1)", {{"p", QString(hostdb::kSchemaProduct)}});
}

// An employee row with only what the version-1 tables require.
inline void InsertEmployee(db::TZConnection& conn, const QVariant& code, const QVariant& pid,
                           const QString& lastname = "Petrović") {
    conn.ExecSQL(
        "INSERT INTO employee (code, personalidentificator, firstname, lastname, contracttype, "
        "workingfromdate, workingtodate, startworkingdate) VALUES (:c, :p, 'Ana', :l, 'Neodređeno', :d, :d, "
        ":d)",
        {{"c", code}, {"p", pid}, {"l", lastname}, {"d", QDate(2020, 1, 1)}});
}

}  // namespace ovintra::test
