#pragma once

// What the benchmarks of one employee's forms share: the module's data module on
// a prepared demo database, an employee from the middle of the table, and that
// employee's row loaded as the employee service loads it.

#include "BenchSupport.h"
#include "hresources/data/HResourcesDMUnit.h"
#include "platform/db/TZConnection.h"

#include <memory>
#include <string>

namespace ovintra::bench {

// "what/ENGINE/rows", a benchmark's name on `database`.
inline std::string BenchName(const char* what, const TBenchDatabase& database) {
    return std::string(what) + "/" + EngineName(database.engine) + "/" + std::to_string(database.rows);
}

// Prepares the setup's demo database, connects to it and sets a data module on
// that connection. `Setup` has a TBenchDatabase `database`, a `conn` and a `dm`.
template <class Setup>
void PrepareEmployeeModule(Setup& setup) {
    PrepareDemoDatabase(setup.database);
    setup.conn = db::TZConnection::FromUrl(setup.database.url);
    setup.conn->Connect();
    setup.dm = std::make_unique<hresources::THResourcesDM>();
    setup.dm->SetZConnection(setup.conn.get());
}

// An employee from the middle of the table, so no end of an index helps.
inline int MiddleEmployeeId(db::TZConnection& conn, int rows) {
    auto c =
        conn.OpenCursor("SELECT MIN(employeeid) + :half FROM employee", {{"half", static_cast<qlonglong>(rows / 2)}});
    c->Next();
    return static_cast<int>(c->Int64(0));
}

// The employee's row in the data module, by key, as the employee service loads it.
inline void LoadEmployee(hresources::THResourcesDM& dm, int id) {
    db::TZQuery& employees = *dm.EmployeeZQ;
    if (employees.Active()) employees.Close();
    employees.SetSQL(
        "SELECT e.*, (e.previousworkingyears + 0) AS WorkingYears FROM employee AS e LEFT JOIN "
        "workingstate AS ws ON e.workingstateid = ws.workingstateid WHERE e.employeeid = " +
        QString::number(id));
    employees.Open();
    employees.First();
}

}  // namespace ovintra::bench
