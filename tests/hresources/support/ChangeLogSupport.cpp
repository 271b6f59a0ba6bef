/*
 * Fills the change log for tests that read history, either one entry at a time or as the full
 * record of an employee's deletion. The deletion walks a table of dependent rows, turns each row
 * into a JSON array of old values, logs it and then deletes it. The id of the first entry becomes
 * the changeset that ties the later ones to it. Everything happens in one transaction on the
 * caller's connection.
 */
#include "ChangeLogSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace ovintra::hresources::hrtest {

// Zero stands for "none" in the changeset and employee fields and is stored as NULL. The user id
// is NULL in each entry, so the user is known by name alone.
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

namespace {

// One step of the deletion. The condition serves both the SELECT and the DELETE, so the logged
// rows are the ones removed, and the key column supplies the entry's row key.
struct TRowsOf {
    const char* table;
    const char* key;
    const char* where;
};

// The belongings first and the employee last, as the delete takes them.
constexpr TRowsOf kRows[] = {
    {"employeepreviousworking", "employeepreviousworkingid", "employeeid = :id"},
    {"employeepreviousaveragevalue", "employeepreviousaveragevalueid", "employeeid = :id"},
    {"employeecard", "employeecardid", "employeeid = :id"},
    {"employeelogin", "employeeloginid", "employeeid = :id"},
    {"binarydata", "binarydataid", "externaltable = 'employee' AND externalid = :id"},
    {"employee", "employeeid", "employeeid = :id"},
};

}  // namespace

// Returns 0 if no table has a matching row, since then no entry is written.
std::int64_t DeleteEmployeeRecorded(db::TZConnection& conn, std::int64_t employeeId, const QDateTime& at,
                                    const QString& user, bool photoBytes) {
    std::int64_t set = 0;
    conn.StartTransaction();
    for (const TRowsOf& rows : kRows) {
        const QString table = QString::fromLatin1(rows.table);
        const db::Params params{{"id", qlonglong(employeeId)}};
        // Entries are gathered here first, so the cursor is closed before the same connection is
        // used to insert and delete.
        std::vector<std::pair<std::int64_t, QString>> entries;
        {
            auto cursor = conn.OpenCursor("SELECT * FROM " + table + " WHERE " + rows.where, params);
            while (cursor->Next()) {
                QJsonArray changes;
                std::int64_t key = 0;
                for (int c = 0; c < cursor->ColumnCount(); ++c) {
                    const QString column = cursor->Column(c).name;
                    if (column.endsWith("_key") || column.endsWith("_length")) continue;  // MySQL's virtual columns
                    if (column == QLatin1String(rows.key)) key = cursor->Int64(c);
                    if (table == "employeelogin" && column == "password") {
                        // The fact of a change is logged without the stored value, so the history
                        // does not carry the password.
                        changes.append(QJsonObject{{"c", column}, {"changed", true}});
                    } else if (table == "binarydata" && column == "data") {
                        QJsonObject photo{{"c", column}, {"o_size", qint64(cursor->Blob(c).size())}};
                        if (photoBytes && !cursor->IsNull(c))
                            photo.insert("o_data", QString::fromLatin1(cursor->Blob(c).toBase64()));
                        changes.append(photo);
                    } else {
                        const std::string_view text = cursor->Text(c);
                        changes.append(QJsonObject{
                            {"c", column},
                            {"o", cursor->IsNull(c)
                                      ? QJsonValue()
                                      : QJsonValue(QString::fromUtf8(text.data(), qsizetype(text.size())))}});
                    }
                }
                entries.push_back({key, QString::fromUtf8(QJsonDocument(changes).toJson(QJsonDocument::Compact))});
            }
        }
        // The first entry goes in with a NULL changeset and its id is then used for the rest: if
        // it gets id 41, entries 42 and 43 carry changeset 41, and 41 is returned.
        for (const auto& [key, changes] : entries) {
            const std::int64_t id = AddEntry(conn, {at, user, table, key, employeeId, "D", changes, set});
            if (set == 0) set = id;
        }
        // The rows are deleted after they have been read and logged, as their old values could not
        // be read any more.
        conn.ExecSQL("DELETE FROM " + table + " WHERE " + rows.where, params);
    }
    conn.Commit();
    return set;
}

}  // namespace ovintra::hresources::hrtest
