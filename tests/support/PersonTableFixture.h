#pragma once

// The person table the dataset layer's tests share, and the state table it
// looks up, declared as each engine's tables declare such columns.

#include "platform/db/TZConnection.h"
#include "platform/db/TZQuery.h"

#include <QString>
#include <QVariant>

#include <memory>

namespace ovintra::test {

// The engine's words for the columns of a test table.
struct TestColumnTypes {
    QString key;           // a generated BIGINT primary key
    QString yesNo;         // 'Y'/'N', compared without case
    QString tableOptions;  // after CREATE TABLE's parenthesis: the tables' code page on MySQL
};
TestColumnTypes ColumnTypesOf(db::Engine engine);

// person (personid, lastname NOT NULL, firstname, code, active 'Y'/'N' NOT NULL
// DEFAULT 'Y', salary DEFAULT 100.5, birthdate, kids, stateid, note DEFAULT
// 'none'), empty, and state (stateid, description) with 1 "Radi" and 2 "Ne radi".
void CreatePersonTables(db::TZConnection& conn);

// A query named PersonZQ on the connection with the person table's fields as a
// data module declares them, labelled: personid, lastname, firstname, code (when
// asked for), active, salary (shown as 0.00), birthdate, kids. The SQL is the test's.
std::unique_ptr<db::TZQuery> NewPersonQuery(db::TZConnection& conn, bool withCode);

// The first cell of a query's first row as text, as the table holds it: a null
// QVariant for NULL, "<no row>" when there is no row.
QVariant FirstCellText(db::TZConnection& conn, const QString& sql, const db::Params& params = {});

}  // namespace ovintra::test
