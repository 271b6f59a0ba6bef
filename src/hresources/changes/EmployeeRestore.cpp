#include "hresources/changes/EmployeeRestore.h"

#include "hostdb/HostSchema.h"
#include "hresources/changes/ChangeHistory.h"
#include "hresources/data/EmployeeCodes.h"
#include "platform/db/ChangeRecorder.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/SqlDialect.h"

#include <QDate>

#include <algorithm>
#include <set>

namespace ovintra::hresources {

namespace {

const QString kEmployee = QStringLiteral("employee");

// The rows that belong to an employee, as the delete takes them. The login row
// comes back without its password, which the history never keeps; the photo
// with its bytes, which the delete keeps (a delete recorded before it did cannot
// bring the photo back).
struct TBelonging {
    const char* table;
    const char* lost;     // said when the entry lacks what would bring the row back; nullptr: never
    const char* without;  // said when the row comes back without what the history never keeps
};
constexpr TBelonging kBelongings[] = {
    {"employee", nullptr, nullptr},
    {"employeepreviousworking", nullptr, nullptr},
    {"employeepreviousaveragevalue", nullptr, nullptr},
    {"employeecard", nullptr, nullptr},
    {"employeelogin", nullptr, "lozinka (postavite je ponovo)"},
    {"binarydata", "slika (učitajte je ponovo)", nullptr},
};

// Whether the entry holds every blob it had: its bytes, or that it was NULL.
bool BlobsKept(const THistoryEntry& entry) {
    return std::all_of(entry.changes.begin(), entry.changes.end(), [](const TColumnChange& change) {
        return change.form != TValueForm::Size || change.bytes || !change.before;
    });
}

// The pointer leads into the constant array, so it stays valid; nullptr means the table is not one
// the restore handles.
const TBelonging* BelongingOf(const QString& table) {
    for (const TBelonging& b : kBelongings)
        if (table == QLatin1String(b.table)) return &b;
    return nullptr;
}

// A column missing from the entry and one that was NULL both give an empty string, so callers
// cannot tell them apart.
QString Old(const THistoryEntry& entry, const char* column) {
    for (const TColumnChange& change : entry.changes)
        if (change.column == QLatin1String(column)) return change.before.value_or(QString());
    return {};
}

// The employee row is gone, so its name, code and identity number come from the `before` side of
// the delete entry.
TDeletedEmployee DeletedFrom(const THistoryEntry& entry) {
    TDeletedEmployee e;
    e.id = entry.rowKey;
    e.code = Old(entry, "code");
    e.lastname = Old(entry, "lastname");
    e.firstname = Old(entry, "firstname");
    e.personalidentificator = Old(entry, "personalidentificator");
    e.deletedAt = entry.changedAt;
    e.deletedBy = entry.userName;
    e.entryId = entry.id;
    e.changeset = entry.changeset;
    return e;
}

// The keys of the employees the history has entries of and the employee table has no row of. Read
// along the index on (employeeid, changelogid) one key at a time, not entry by entry: with a million
// entries the employees are a few thousand.
std::vector<std::int64_t> GoneEmployeeIds(db::TZConnection& connection) {
    std::vector<std::int64_t> keys;
    const hostdb::Table& changelog = hostdb::HostTable(QStringLiteral("changelog"));
    QString index;
    for (const hostdb::Index& i : changelog.indexes)
        if (i.columns.front() == u"employeeid") index = hostdb::IndexName(changelog, i);
    for (const auto& text : connection.TextColumn(
             connection.Dialect().DistinctValues(QStringLiteral("employeeid"), changelog.name, index)))
        if (text) keys.push_back(std::stoll(*text));
    std::sort(keys.begin(), keys.end());
    std::set<std::int64_t> present;
    constexpr std::size_t kBatch = 500;
    for (std::size_t from = 0; from < keys.size(); from += kBatch) {
        QStringList list;
        for (std::size_t i = from; i < std::min(keys.size(), from + kBatch); ++i) list << QString::number(keys[i]);
        const auto cursor = connection.OpenCursor(
            QStringLiteral("SELECT employeeid FROM employee WHERE employeeid IN (%1)").arg(list.join(u',')));
        while (cursor->Next()) present.insert(cursor->Int64(0));
    }
    std::erase_if(keys, [&](std::int64_t key) { return present.count(key) > 0; });
    return keys;
}

// The delete entries of those employees' rows, newest first; the keys are integers formatted into the text.
// An employee row's entry names the employee by its own key, so they are read along (employeeid, changelogid).
std::vector<THistoryEntry> EmployeeDeletes(db::TZConnection& connection, const std::vector<std::int64_t>& keys) {
    std::vector<THistoryEntry> entries;
    constexpr std::size_t kBatch = 500;
    for (std::size_t from = 0; from < keys.size(); from += kBatch) {
        QStringList list;
        for (std::size_t i = from; i < std::min(keys.size(), from + kBatch); ++i) list << QString::number(keys[i]);
        const auto cursor = connection.OpenCursor(
            QStringLiteral("SELECT changelogid, COALESCE(changeset, changelogid), changedat, username, rowkey, changes "
                           "FROM changelog WHERE employeeid IN (%1) AND tablename = 'employee' AND kind = 'D' "
                           "AND rowkey = employeeid "
                           "AND NOT EXISTS (SELECT 1 FROM employee e WHERE e.employeeid = changelog.employeeid)")
                .arg(list.join(u',')));
        while (cursor->Next()) {
            auto text = [&](int column) {
                if (cursor->IsNull(column)) return QString();
                const std::string_view t = cursor->Text(column);
                return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
            };
            THistoryEntry e;
            e.id = cursor->Int64(0);
            e.changeset = cursor->Int64(1);
            e.changedAt = HistoryMoment(text(2));
            e.userName = text(3);
            e.table = kEmployee;
            e.rowKey = cursor->Int64(4);
            e.employeeId = e.rowKey;
            e.kind = TChangeKind::Delete;
            e.changes = ParseChanges(text(5));
            entries.push_back(std::move(e));
        }
    }
    std::sort(entries.begin(), entries.end(),
              [](const THistoryEntry& a, const THistoryEntry& b) { return a.id > b.id; });
    return entries;
}

// A value from the history as the column's type binds it.
QVariant Bound(const hostdb::Column& column, const std::optional<QString>& text) {
    using hostdb::Kind;
    // No value in the history means NULL in the row, which is a valid value here and not an error.
    if (!text) return {};
    bool ok = true;
    QVariant value;
    switch (column.kind) {
    case Kind::Int64:
    case Kind::Int32:
    case Kind::Int16: value = text->toLongLong(&ok); break;
    case Kind::Double: value = text->toDouble(&ok); break;
    case Kind::Date: {
        // Only the date part counts: "1990-05-01 00:00:00" is read as 1990-05-01.
        const QDate day = QDate::fromString(text->left(10), Qt::ISODate);
        ok = day.isValid();
        value = day;
        break;
    }
    case Kind::DateTime: {
        const QDateTime moment = HistoryMoment(*text);
        ok = moment.isValid();
        value = moment;
        break;
    }
    default: value = *text;
    }
    // Stops the whole restore instead of storing a wrong or empty value; the exception makes
    // RestoreEmployee roll back the rows already inserted.
    if (!ok)
        throw db::ValidationError(
            QStringLiteral("Istorija za kolonu %1 čuva vrednost koja se ne može upisati: %2").arg(column.name, *text));
    return value;
}

// Inserts the row the delete entry holds, with its own key, and records it as put back; only the
// schema's columns are written.
void PutBack(db::TZConnection& connection, const THistoryEntry& entry, std::int64_t employeeId) {
    const hostdb::Table& table = hostdb::HostTable(entry.table);
    QStringList columns, values;
    db::Params params;
    db::RecordedWrite write(connection, table.name);
    for (const TColumnChange& change : entry.changes) {
        const hostdb::Column* column = table.column(change.column);
        if (!column) continue;
        QVariant value;
        switch (change.form) {
        case TValueForm::Text: value = Bound(*column, change.before); break;
        case TValueForm::Size:
            if (!change.bytes) continue;
            value = *change.bytes;
            break;
        case TValueForm::Secret:
            // Never kept: empty, which no login matches, until it is set again.
            if (!column->required) continue;
            value = QStringLiteral("");
            break;
        }
        const QString parameter = QStringLiteral("p%1").arg(params.size());
        columns << column->name;
        values << u':' + parameter;
        params.push_back({parameter, value});
    }
    const hostdb::Column* key = table.key();
    if (key && std::find(columns.begin(), columns.end(), key->name) == columns.end()) {
        columns << key->name;
        values << QStringLiteral(":key");
        params.push_back({QStringLiteral("key"), static_cast<qlonglong>(entry.rowKey)});
    }
    connection.ExecSQL(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(table.name, columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))),
                       params);
    if (!write.Recording()) return;
    std::vector<db::ColumnValue> stored;
    for (qsizetype i = 0; i < columns.size(); ++i)
        stored.push_back({columns[i], params[static_cast<std::size_t>(i)].second});
    write.Add({table.name, entry.rowKey, write.InsertKind(), {}, std::move(stored), employeeId, {}});
    write.Commit();
}

bool RowExists(db::TZConnection& connection, const QString& table, std::int64_t key) {
    const hostdb::Table& t = hostdb::HostTable(table);
    if (!t.key()) return false;
    const auto cursor =
        connection.OpenCursor(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = :key").arg(t.name, t.key()->name),
                              {{QStringLiteral("key"), static_cast<qlonglong>(key)}});
    return cursor->Next();
}

// Always throws, so code after a call to it runs only when there was no reason to refuse.
void Refuse(const TDeletedEmployee& employee, const QString& reason) {
    throw db::ValidationError(QStringLiteral("Zaposleni %1 nije vraćen: %2.").arg(employee.Name(), reason));
}

// The code and the identity number as the data module's uniqueness rules check them.
void CheckUniqueValues(db::TZConnection& connection, const TDeletedEmployee& employee) {
    // `value` is a reference into the employee passed in, which outlives the array, so the strings
    // are not copied.
    struct TUnique {
        const char* column;
        const char* label;
        const QString& value;
    };
    const TUnique unique[] = {
        {"code", "Kod", employee.code},
        {"personalidentificator", "JMBG", employee.personalidentificator},
    };
    const hostdb::Table& table = hostdb::HostTable(kEmployee);
    for (const TUnique& u : unique) {
        // Blank values are not compared, so any number of employees may be without a code or an
        // identity number.
        if (u.value.trimmed().isEmpty()) continue;
        const QString column = QLatin1String(u.column);
        const QString holder = EmployeeHolding(connection, column, table.column(column)->width, u.value, employee.id);
        if (!holder.isEmpty()) Refuse(employee, HeldValueMessage(QString::fromUtf8(u.label), holder));
    }
}

}  // namespace

// Gives "Lastname Firstname (code)". Trimming removes the space left over when one of the names is
// empty, and an empty code drops the brackets too.
QString TDeletedEmployee::Name() const {
    QString name = (lastname + u' ' + firstname).trimmed();
    if (!code.isEmpty()) name += QStringLiteral(" (%1)").arg(code);
    return name;
}

std::vector<TDeletedEmployee> ReadDeletedEmployees(db::TZConnection& connection) {
    std::vector<TDeletedEmployee> deleted;
    // An employee deleted, restored and deleted again has several entries. They arrive newest
    // first, so with entries 90 and 40 for one key, 90 is kept and 40 is passed over.
    std::set<std::int64_t> seen;
    for (const THistoryEntry& entry : EmployeeDeletes(connection, GoneEmployeeIds(connection)))
        if (seen.insert(entry.rowKey).second) deleted.push_back(DeletedFrom(entry));
    return deleted;
}

// Spaces around the code and upper or lower case do not matter. If several deleted employees had
// the same code, the one deleted last is returned; a blank code finds nobody.
std::optional<TDeletedEmployee> FindDeletedEmployee(db::TZConnection& connection, const QString& code) {
    const QString wanted = code.trimmed();
    for (const TDeletedEmployee& employee : ReadDeletedEmployees(connection))
        if (!wanted.isEmpty() && employee.code.trimmed().compare(wanted, Qt::CaseInsensitive) == 0) return employee;
    return std::nullopt;
}

TRestoreOutcome RestoreEmployee(db::TZConnection& connection, std::int64_t employeeId) {
    TRestoreOutcome outcome;
    connection.StartTransaction();
    try {
        // Read inside the transaction: another clerk may have put it back, or deleted it again, meanwhile.
        const std::vector<THistoryEntry> deletes = EmployeeDeletes(connection, {employeeId});
        if (deletes.empty()) {
            if (RowExists(connection, kEmployee, employeeId))
                throw db::ValidationError(QStringLiteral("Zaposleni je već vraćen."));
            throw db::ValidationError(QStringLiteral("U istoriji nema brisanja tog zaposlenog."));
        }
        outcome.employee = DeletedFrom(deletes.front());
        CheckUniqueValues(connection, outcome.employee);

        std::vector<THistoryEntry> rows;
        std::set<QString> lost;
        for (THistoryEntry& entry : ReadChangeset(connection, outcome.employee.changeset, employeeId)) {
            const TBelonging* belonging = BelongingOf(entry.table);
            if (entry.kind != TChangeKind::Delete || !belonging) continue;
            if (entry.table != kEmployee && entry.employeeId != employeeId) continue;
            if (belonging->lost && !BlobsKept(entry)) {
                lost.insert(QString::fromUtf8(belonging->lost));
                continue;
            }
            if (belonging->without) lost.insert(QString::fromUtf8(belonging->without));
            if (RowExists(connection, entry.table, entry.rowKey))
                Refuse(outcome.employee,
                       QStringLiteral("red %1 (ključ %2) je u međuvremenu zauzet").arg(entry.table).arg(entry.rowKey));
            rows.push_back(std::move(entry));
        }
        // The employee first: the rows that belong to it refer to its key.
        std::stable_partition(rows.begin(), rows.end(), [](const THistoryEntry& e) { return e.table == kEmployee; });
        const db::RestoringRows restoring(connection);
        for (const THistoryEntry& entry : rows) PutBack(connection, entry, employeeId);
        connection.Commit();
        outcome.rows = static_cast<int>(rows.size());
        for (const QString& what : lost) outcome.notRestored << what;
    } catch (const std::exception& error) {
        connection.Rollback();
        // Another clerk stored the code or the identity number between the check and the insert.
        if (IsDuplicateKey(error) && outcome.employee.id != 0) CheckUniqueValues(connection, outcome.employee);
        throw;
    } catch (...) {
        connection.Rollback();
        throw;
    }
    return outcome;
}

// The second sentence appears only when something could not be brought back, and tells the user
// what to enter again.
QString RestoreOutcomeText(const TRestoreOutcome& outcome) {
    QString text = QStringLiteral("Zaposleni %1 je vraćen.").arg(outcome.employee.Name());
    if (!outcome.notRestored.isEmpty())
        text += QStringLiteral(" Istorija ne čuva, pa nije vraćeno: %1.")
                    .arg(outcome.notRestored.join(QStringLiteral("; ")));
    return text;
}

}  // namespace ovintra::hresources
