/*
 * Builds the person and state tables through a connection, offers a query with typed fields over
 * person, and reads single cells back with a cursor. ColumnTypesOf supplies the words that differ
 * between engines, and CreatePersonTables splices them into otherwise shared SQL. NewPersonQuery
 * only declares fields, so the tables must exist before a test opens it with its own SQL.
 */
#include "PersonTableFixture.h"

namespace ovintra::test {

TestColumnTypes ColumnTypesOf(db::Engine engine) {
    // The options start with a space because they are appended straight after the closing
    // parenthesis.
    if (engine == db::Engine::MySQL)
        return {"BIGINT AUTO_INCREMENT PRIMARY KEY", "ENUM('Y','N')", " ENGINE=InnoDB DEFAULT CHARSET cp1250"};
    return {"INTEGER PRIMARY KEY AUTOINCREMENT", "YESNO COLLATE NOCASE", ""};
}

void CreatePersonTables(db::TZConnection& conn) {
    const TestColumnTypes types = ColumnTypesOf(conn.Engine());
    // There is no IF NOT EXISTS, so this runs once per database. No foreign key is declared on
    // stateid, so the order of the two tables does not matter.
    conn.ExecSQL("CREATE TABLE person (personid " + types.key +
                 ", lastname VARCHAR(30) NOT NULL, firstname VARCHAR(20), code VARCHAR(20), active " + types.yesNo +
                 " NOT NULL DEFAULT 'Y', salary DOUBLE DEFAULT 100.5, birthdate DATE, kids SMALLINT,"
                 " stateid INTEGER, note VARCHAR(200) DEFAULT 'none')" +
                 types.tableOptions);
    conn.ExecSQL("CREATE TABLE state (stateid INTEGER PRIMARY KEY, description VARCHAR(50) NOT NULL)" +
                 types.tableOptions);
    conn.ExecSQL("INSERT INTO state (stateid, description) VALUES (1, 'Radi'), (2, 'Ne radi')");
}

std::unique_ptr<db::TZQuery> NewPersonQuery(db::TZConnection& conn, bool withCode) {
    auto q = std::make_unique<db::TZQuery>(&conn);
    q->SetName("PersonZQ");
    // The field sizes below repeat the VARCHAR lengths of the table; stateid and note get no field
    // here.
    q->AddField<db::TLargeintField>("personid");
    q->AddField<db::TStringField>("lastname", 30).SetDisplayLabel("Prezime");
    q->AddField<db::TStringField>("firstname", 20).SetDisplayLabel("Ime");
    if (withCode) q->AddField<db::TStringField>("code", 20).SetDisplayLabel("Kod");
    q->AddField<db::TBooleanField>("active").SetDisplayLabel("Aktivan");
    auto& salary = q->AddField<db::TFloatField>("salary");
    salary.SetDisplayLabel("Plata");
    salary.SetDisplayFormat("0.00");
    q->AddField<db::TDateField>("birthdate").SetDisplayLabel("Datum rođenja");
    q->AddField<db::TSmallintField>("kids").SetDisplayLabel("Dece");
    return q;
}

QVariant FirstCellText(db::TZConnection& conn, const QString& sql, const db::Params& params) {
    auto c = conn.OpenCursor(sql, params);
    // The cursor starts before the first row, so Next must succeed before a cell is read.
    if (!c->Next()) return QStringLiteral("<no row>");
    if (c->IsNull(0)) return QVariant();
    const auto t = c->Text(0);
    return QString::fromUtf8(t.data(), qsizetype(t.size()));
}

}  // namespace ovintra::test
