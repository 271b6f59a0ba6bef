#include "hresources/changes/EmployeeAnonymise.h"

#include "host/ProtectedData.h"
#include "hostdb/HostSchema.h"
#include "platform/db/ChangeRecorder.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/TextChecks.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace ovintra::hresources {

namespace {

const QString kEmployee = QStringLiteral("employee");

// Beyond the protected data, what says who the person was and nothing of the
// employment the office keeps: the name, the free text, the person's own life, the
// municipality of residence (with the address, as the pay's tax knows it).
constexpr const char* kPersonalColumns[] = {
    "firstname",
    "lastname",
    "description",
    "sex",
    "maritalstatus",
    "children",
    "citizenship",
    "schoolname",
    "educationalprofile",
    "graduationdate",
    "community",
    "communitycode",
    "communitypaymentcode",
};

// The rows that are nothing but the person's: deleted whole. The previous
// employment stays: the length of service is counted from it.
struct TPersonalRows {
    const char* table;
    const char* key;
    const char* where;
};
constexpr TPersonalRows kPersonalRows[] = {
    {"employeepreviousaveragevalue", "employeepreviousaveragevalueid", "employeeid = :id"},
    {"binarydata", "binarydataid", "externaltable = 'employee' AND externalid = :id"},
    {"employeelogin", "employeeloginid", "employeeid = :id"},
    {"employeecard", "employeecardid", "employeeid = :id"},
};

// The columns of those rows' history entries that still say which row it was.
bool KeepsRowIdentity(const QString& table, const QString& column) {
    static const QStringList owners = {QStringLiteral("employeeid"), QStringLiteral("externaltable"),
                                       QStringLiteral("externalid"), QStringLiteral("datatype")};
    if (owners.contains(column, Qt::CaseInsensitive)) return true;
    const hostdb::Column* key = hostdb::HostTable(table).key();
    return key && key->name.compare(column, Qt::CaseInsensitive) == 0;
}

bool PersonalTable(const QString& table) {
    for (const TPersonalRows& rows : kPersonalRows)
        if (table.compare(QLatin1String(rows.table), Qt::CaseInsensitive) == 0) return true;
    return false;
}

bool IsNull(const QVariant& value) {
    return !value.isValid() || value.isNull() || (value.typeId() == QMetaType::QDate && !value.toDate().isValid());
}

bool Same(const QVariant& a, const QVariant& b) {
    if (IsNull(a) || IsNull(b)) return IsNull(a) == IsNull(b);
    if (a.typeId() == QMetaType::Double || b.typeId() == QMetaType::Double) return a.toDouble() == b.toDouble();
    return a.toString() == b.toString();
}

// An emptied column: NULL where the table allows it, else the neutral value a new
// row gets (no money, a coefficient of 1, no sex chosen, the marital status a new
// row starts with: the stored codes have no empty one, an empty code reads as married).
QVariant Blank(const hostdb::Column& column) {
    if (!column.required) return {};
    if (column.name == QLatin1String("lastname")) return AnonymisedLastName();
    using hostdb::Kind;
    switch (column.kind) {
    case Kind::Double: return column.hasDefault ? column.defaultValue.toDouble() : 0.0;
    case Kind::Int64:
    case Kind::Int32:
    case Kind::Int16: return QVariant::fromValue<qlonglong>(column.hasDefault ? column.defaultValue.toLongLong() : 0);
    default: return column.hasDefault ? column.defaultValue : QString(QLatin1String(""));
    }
}

const QVariant* Find(const std::vector<db::ColumnValue>& values, const QString& column) {
    for (const db::ColumnValue& v : values)
        if (v.column.compare(column, Qt::CaseInsensitive) == 0) return &v.value;
    return nullptr;
}

QDate Day(const QVariant* value) {
    if (!value || IsNull(*value)) return {};
    if (value->typeId() == QMetaType::QDate) return value->toDate();
    return QDate::fromString(value->toString().left(10), Qt::ISODate);
}

QString Text(const std::vector<db::ColumnValue>& row, const char* column) {
    const QVariant* value = Find(row, QLatin1String(column));
    return value && !IsNull(*value) ? value->toString() : QString();
}

// Why the person still counts as employed; empty for a former employee. The
// employment runs while its end day equals its first day (the length of service
// counts to today then) or is still to come.
QStringList StillEmployed(const std::vector<db::ColumnValue>& row, QDate today) {
    QStringList reasons;
    const QDate from = Day(Find(row, QStringLiteral("workingfromdate")));
    const QDate to = Day(Find(row, QStringLiteral("workingtodate")));
    if (!to.isValid() || to == from)
        reasons << QStringLiteral("datum prestanka rada nije upisan");
    else if (to > today)
        reasons << QStringLiteral("radni odnos traje do %1").arg(to.toString(QStringLiteral("dd.MM.yyyy")));
    if (Text(row, "active").compare(QLatin1String("N"), Qt::CaseInsensitive) != 0)
        reasons << QStringLiteral("označen je kao aktivan");
    return reasons;
}

// A JSON value as the history stores it: compact, the characters outside code
// page 1250 as \u escapes (the server's code page holds no others).
QString JsonText(const QJsonValue& value) {
    QByteArray bytes = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    const QString text = QString::fromUtf8(bytes.mid(1, bytes.size() - 2));
    if (db::FirstOutsideCodePage1250(text) < 0) return text;
    QString out;
    for (const QChar ch : text) {
        if (ch.unicode() >= 0x80 && db::FirstOutsideCodePage1250(QString(ch)) >= 0)
            out += QStringLiteral("\\u%1").arg(ch.unicode(), 4, 16, QLatin1Char('0'));
        else
            out += ch;
    }
    return out;
}

// One column's object again, its keys in the order the recorder writes them.
QString ObjectText(const QJsonObject& object) {
    static const QStringList order = {QStringLiteral("c"),      QStringLiteral("o"),      QStringLiteral("n"),
                                      QStringLiteral("o_size"), QStringLiteral("n_size"), QStringLiteral("changed")};
    QStringList keys;
    for (const QString& key : order)
        if (object.contains(key)) keys << key;
    for (const QString& key : object.keys())
        if (!order.contains(key)) keys << key;
    QStringList parts;
    for (const QString& key : keys) parts << JsonText(key) + u':' + JsonText(object.value(key));
    return u'{' + parts.join(u',') + u'}';
}

// The entry's changes without the values anonymising took away; the text as it
// was when there is nothing to take. A text that is no array of changes may hold
// anything: none of it stays.
QString Withheld(const QString& table, const QString& changes) {
    const QJsonDocument document = QJsonDocument::fromJson(changes.toUtf8());
    if (!document.isArray()) return changes.trimmed().isEmpty() ? changes : QStringLiteral("[]");
    const bool wholeRow = PersonalTable(table);
    const bool employee = table.compare(kEmployee, Qt::CaseInsensitive) == 0;
    bool withheld = false;
    QStringList objects;
    for (const QJsonValue& item : document.array()) {
        QJsonObject object = item.toObject();
        const QString column = object.value(QLatin1String("c")).toString();
        const bool goes = (wholeRow && !KeepsRowIdentity(table, column)) ||
                          (employee && AnonymisedEmployeeColumns().contains(column, Qt::CaseInsensitive));
        const bool valued = object.contains(QLatin1String("o")) || object.contains(QLatin1String("n")) ||
                            object.contains(QLatin1String("o_size")) || object.contains(QLatin1String("n_size"));
        if (goes && valued) {
            object = QJsonObject{{QStringLiteral("c"), column}, {QStringLiteral("changed"), true}};
            withheld = true;
        }
        objects << ObjectText(object);
    }
    return withheld ? u'[' + objects.join(u',') + u']' : changes;
}

// Takes the values out of the employee's history entries, those this transaction
// wrote included; returns how many entries changed. Only the administrator's
// account may change the history; the entries themselves stay.
int WithholdHistory(db::TZConnection& connection, std::int64_t employeeId) {
    const db::Params id{{QStringLiteral("id"), QVariant::fromValue<qlonglong>(employeeId)}};
    int changed = 0;
    for (const db::StoredRow& entry :
         db::ReadRowsForChange(connection, QStringLiteral("changelog"), QStringLiteral("changelogid"),
                               QStringLiteral("employeeid = :id"), id)) {
        const QString table = Text(entry.values, "tablename");
        const QString changes = Text(entry.values, "changes");
        const QString withheld = Withheld(table, changes);
        if (withheld == changes) continue;
        connection.ExecSQL(QStringLiteral("UPDATE changelog SET changes = :changes WHERE changelogid = :key"),
                           {{QStringLiteral("changes"), withheld},
                            {QStringLiteral("key"), QVariant::fromValue<qlonglong>(entry.key)}});
        ++changed;
    }
    return changed;
}

}  // namespace

const QStringList& AnonymisedEmployeeColumns() {
    static const QStringList columns = [] {
        QStringList all = host::ProtectedEmployeeColumns();
        for (const char* column : kPersonalColumns) all << QLatin1String(column);
        return all;
    }();
    return columns;
}

QString AnonymisedLastName() { return QStringLiteral("Anonimizovan"); }

TAnonymiseOutcome AnonymiseEmployee(db::TZConnection& connection, std::int64_t employeeId, QDate today) {
    TAnonymiseOutcome outcome;
    const db::Params id{{QStringLiteral("id"), QVariant::fromValue<qlonglong>(employeeId)}};
    connection.StartTransaction();
    try {
        // Read and locked inside the transaction: a clerk may have changed the dates meanwhile.
        const std::vector<db::StoredRow> rows = db::ReadRowsForChange(
            connection, kEmployee, QStringLiteral("employeeid"), QStringLiteral("employeeid = :id"), id);
        if (rows.empty()) throw db::ValidationError(QStringLiteral("Zaposleni više ne postoji."));
        const std::vector<db::ColumnValue>& row = rows.front().values;
        outcome.code = Text(row, "code");
        if (const QStringList reasons = StillEmployed(row, today); !reasons.isEmpty())
            throw db::ValidationError(QStringLiteral("Zaposleni %1 je još zaposlen (%2): anonimizuje se samo bivši "
                                                     "zaposleni. Ništa nije promenjeno.")
                                          .arg(outcome.code, reasons.join(QStringLiteral(", "))));

        const hostdb::Table& table = hostdb::HostTable(kEmployee);
        std::vector<db::ColumnValue> before, after;
        QStringList assignments;
        db::Params params = id;
        for (const QString& name : AnonymisedEmployeeColumns()) {
            const hostdb::Column* column = table.column(name);
            const QVariant* stored = Find(row, name);
            if (!column || !stored) continue;
            const QVariant blank = Blank(*column);
            if (Same(*stored, blank)) continue;
            before.push_back({column->name, *stored});
            after.push_back({column->name, blank});
            assignments << QStringLiteral("%1 = :p%2").arg(column->name).arg(params.size());
            params.push_back({QStringLiteral("p%1").arg(params.size()), blank});
        }
        if (!assignments.isEmpty()) {
            db::RecordedWrite write(connection, kEmployee);
            connection.ExecSQL(QStringLiteral("UPDATE employee SET %1 WHERE employeeid = :id")
                                   .arg(assignments.join(QStringLiteral(", "))),
                               params);
            outcome.columns = static_cast<int>(assignments.size());
            if (write.Recording())
                write.Add({kEmployee,
                           employeeId,
                           db::ChangeKind::Update,
                           std::move(before),
                           std::move(after),
                           employeeId,
                           {}});
            write.Commit();
        }
        for (const TPersonalRows& personal : kPersonalRows) {
            const QString name = QLatin1String(personal.table);
            db::RecordedWrite write(connection, name);
            if (write.Recording())
                outcome.rows +=
                    static_cast<int>(db::DeleteRecorded(write, connection, name, QLatin1String(personal.key),
                                                        QLatin1String(personal.where), id, employeeId));
            else
                outcome.rows += static_cast<int>(connection.ExecSQL(
                    QStringLiteral("DELETE FROM %1 WHERE %2").arg(name, QLatin1String(personal.where)), id));
            write.Commit();
        }
        // A database of an older schema has no history to clean.
        const std::vector<QString> tables = connection.TableNames();
        if (std::find(tables.begin(), tables.end(), QStringLiteral("changelog")) != tables.end())
            outcome.entries = WithholdHistory(connection, employeeId);
        connection.Commit();
    } catch (const db::OutcomeUnknownError&) {
        // The commit may have landed: running it again finds out, and does no harm.
        if (connection.InTransaction()) connection.Rollback();
        throw;
    } catch (const db::DatabaseError& error) {
        if (connection.InTransaction()) connection.Rollback();
        // Changing the history is the administrator's: a clerk's account is refused by the server.
        throw OvintraError(QStringLiteral("Zaposleni %1 nije anonimizovan, ništa nije promenjeno (anonimizuje "
                                          "administratorski nalog baze): %2")
                               .arg(outcome.code, error.message()));
    } catch (...) {
        if (connection.InTransaction()) connection.Rollback();
        throw;
    }
    return outcome;
}

QString AnonymiseOutcomeText(const TAnonymiseOutcome& outcome) {
    if (!outcome.Changed())
        return QStringLiteral("Zaposleni %1 je već anonimizovan; ništa nije promenjeno.").arg(outcome.code);
    return QStringLiteral(
               "Zaposleni %1 je anonimizovan: ispražnjeno podataka %2, obrisano redova %3 (zarade, "
               "fotografija, prijava, kartice), stavki istorije bez vrednosti %4.")
        .arg(outcome.code)
        .arg(outcome.columns)
        .arg(outcome.rows)
        .arg(outcome.entries);
}

}  // namespace ovintra::hresources
