/*
 * Gathers the rows stored about one employee into a JSON object with a section for each kind of
 * data. Each section is a query bound to the employee's key, and its rows become objects keyed by
 * column name, with values converted by column type. Because the queries mostly select every
 * column, a column added to one of those tables enters the export without a change here. The login
 * section leaves the password out, and the history section turns its recorded changes back into
 * JSON structure.
 */
#include "PersonExport.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace ovintra::admin {

namespace {

QString Text(const db::Cursor& cursor, int column) {
    const std::string_view text = cursor.Text(column);
    // The view carries its own length, so the size is passed along and no terminating zero is
    // relied on.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QJsonValue Value(const db::Cursor& cursor, int column) {
    // NULL is settled before the type is looked at, so an unset yes/no column comes out as null
    // and not as false.
    if (cursor.IsNull(column)) return QJsonValue::Null;
    switch (cursor.Column(column).type) {
    case db::ColumnType::Integer: return static_cast<qint64>(cursor.Int64(column));
    case db::ColumnType::Double: return cursor.Real(column);
    case db::ColumnType::Date: return cursor.Date(column).toString(Qt::ISODate);
    case db::ColumnType::YesNo: {
        const QString text = Text(cursor, column);
        // Y and y give true, any other text false.
        return text.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0;
    }
    case db::ColumnType::Blob: return QString::fromLatin1(cursor.Blob(column).toBase64());
    case db::ColumnType::Text:
    case db::ColumnType::DateTime:
    // These types leave the switch and are written as the text the cursor gives.
    case db::ColumnType::Unknown: break;
    }
    return Text(cursor, column);
}

// The rows as objects, the columns under their names; `leaveOut` columns are not written.
QJsonArray Rows(db::TZConnection& conn, const QString& sql, std::int64_t id, const QStringList& leaveOut = {}) {
    auto cursor = conn.OpenCursor(sql, {{QStringLiteral("id"), static_cast<qint64>(id)}});
    QJsonArray rows;
    while (cursor->Next()) {
        QJsonObject row;
        for (int c = 0; c < cursor->ColumnCount(); ++c) {
            const QString name = cursor->Column(c).name;
            // Names are compared without regard to case, so a left-out column stays out however
            // the server spells it.
            if (!leaveOut.contains(name, Qt::CaseInsensitive)) row.insert(name, Value(*cursor, c));
        }
        rows.append(row);
    }
    return rows;
}

QJsonArray History(db::TZConnection& conn, std::int64_t id) {
    QJsonArray entries;
    // A database of an older schema has no history yet.
    const std::vector<QString> tables = conn.TableNames();
    if (std::find(tables.begin(), tables.end(), QStringLiteral("changelog")) == tables.end()) return entries;
    // An entry without a changeset forms a set of its own: changelogid 41 with a NULL changeset is
    // exported as changeset 41. Ordering by the key puts the oldest entry first.
    for (QJsonValueRef entry : Rows(conn,
                                    QStringLiteral("SELECT changelogid, COALESCE(changeset, changelogid) AS changeset, "
                                                   "changedat, userid, username, tablename, rowkey, kind, changes "
                                                   "FROM changelog WHERE employeeid = :id ORDER BY changelogid"),
                                    id)) {
        QJsonObject object = entry.toObject();
        // The changes are JSON already: kept as structure, not as a quoted text.
        const QJsonDocument changes = QJsonDocument::fromJson(object.value("changes").toString().toUtf8());
        // Text that does not parse as a JSON array stays in the entry just as it was read, so
        // nothing recorded is dropped.
        if (changes.isArray()) object.insert("changes", changes.array());
        entries.append(object);
    }
    return entries;
}

}  // namespace

std::optional<std::int64_t> EmployeeByCode(db::TZConnection& conn, const QString& code) {
    auto cursor =
        conn.OpenCursor(QStringLiteral("SELECT employeeid FROM employee WHERE code = :code"), {{"code", code}});
    // The code is compared as given, without trimming; callers have to test for nullopt before
    // using the key.
    if (!cursor->Next()) return std::nullopt;
    return cursor->Int64(0);
}

QJsonObject PersonExport(db::TZConnection& conn, std::int64_t id) {
    QJsonObject person;
    const QJsonArray employee = Rows(conn, QStringLiteral("SELECT * FROM employee WHERE employeeid = :id"), id);
    // The key selects at most one employee, so this section is an object, or null when there is no
    // such row. The sections below are arrays, empty when nothing is stored.
    person.insert("employee", employee.isEmpty() ? QJsonValue::Null : employee.first());
    person.insert("previousEmployment",
                  Rows(conn,
                       QStringLiteral("SELECT * FROM employeepreviousworking WHERE employeeid = :id "
                                      "ORDER BY employeepreviousworkingid"),
                       id));
    person.insert("previousAverageEarnings",
                  Rows(conn,
                       QStringLiteral("SELECT * FROM employeepreviousaveragevalue WHERE employeeid = :id "
                                      "ORDER BY employeepreviousaveragevalueid"),
                       id));
    person.insert(
        "cards",
        Rows(conn, QStringLiteral("SELECT * FROM employeecard WHERE employeeid = :id ORDER BY employeecardid"), id));
    // The password's hash is a secret of the login, not data about the person: only that one is set.
    QJsonArray logins = Rows(conn, QStringLiteral("SELECT * FROM employeelogin WHERE employeeid = :id"), id,
                             {QStringLiteral("password")});
    for (QJsonValueRef login : logins) {
        QJsonObject object = login.toObject();
        object.insert("passwordSet", true);
        // toObject returned a copy, so the extended object must be put back into the array.
        login = object;
    }
    person.insert("login", logins);
    person.insert("photos",
                  Rows(conn,
                       QStringLiteral("SELECT binarydataid, datatype, data FROM binarydata WHERE externaltable = "
                                      "'employee' AND externalid = :id ORDER BY binarydataid"),
                       id));
    person.insert("history", History(conn, id));
    return person;
}

}  // namespace ovintra::admin
