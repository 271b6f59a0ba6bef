#include "ChangeLogSupport.h"

namespace ovintra::hresources::hrtest {

std::int64_t AddEntry(db::TZConnection& conn, const TEntry& e) {
    conn.ExecSQL(
        "INSERT INTO changelog (changeset, changedat, userid, username, tablename, rowkey, employeeid, kind, changes) "
        "VALUES (:set, :at, NULL, :user, :table, :key, :employee, :kind, :changes)",
        {{"set", e.changeset ? QVariant(qlonglong(e.changeset)) : QVariant()},
         {"at", e.at},
         {"user", e.user},
         {"table", e.table},
         {"key", qlonglong(e.rowKey)},
         {"employee", e.employeeId ? QVariant(qlonglong(e.employeeId)) : QVariant()},
         {"kind", e.kind},
         {"changes", e.changes}});
    return conn.GetLastInsertID();
}

}  // namespace ovintra::hresources::hrtest
