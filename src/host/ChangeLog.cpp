/*
 * Turns row changes into rows of the changelog table. RecordChanges puts a recorder on the
 * connection; its Record method receives the changes and stores one entry for each, with the
 * columns as JSON text and the employee concerned. The entries of one transaction share a change
 * set, numbered by the key of the first of them. The recorder keeps that number together with the
 * connection and transaction it belongs to, and HasEntries decides whether it still applies.
 */
#include "host/ChangeLog.h"

#include "hostdb/BatchInsert.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/TextChecks.h"

#include <QLocale>

#include <array>

namespace ovintra::host {

namespace {

// Matched exactly by RecordedTable, so both these names and the name passed in have to be lower
// case.
constexpr std::array kRecordedTables{"employee",
                                     "employeepreviousworking",
                                     "employeepreviousaveragevalue",
                                     "employeetransportzone",
                                     "employeecard",
                                     "employeelogin",
                                     "binarydata"};

bool SizeOnly(const QVariant& value) { return value.metaType() == QMetaType::fromType<db::BlobSize>(); }

// Qt 6's QVariant::isNull does not look inside the value it holds, so a null QString or an invalid
// QDate needs its own test. An empty but non-null string is a value and is logged as "". A
// BlobSize counts as a value even at 0 bytes.
bool IsNull(const QVariant& value) {
    if (SizeOnly(value)) return false;
    if (!value.isValid() || value.isNull()) return true;
    switch (value.typeId()) {
    case QMetaType::QString: return value.toString().isNull();
    case QMetaType::QByteArray: return value.toByteArray().isNull();
    case QMetaType::QDate: return !value.toDate().isValid();
    default: return false;
    }
}

// The shortest form that reads back as the same double: 0.1 is logged as 0.1, not
// 0.10000000000000001. Date-times lose their milliseconds.
QString ValueText(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::QDate: return value.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime: return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("Y") : QStringLiteral("N");
    default: return value.toString();
    }
}

void AppendString(QString& out, const QString& text) {
    out += QLatin1Char('"');
    const bool plain = db::FirstOutsideCodePage1250(text) < 0;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c == u'"' || c == u'\\') {
            out += QLatin1Char('\\');
            out += ch;
        } else if (c < 0x20 || (!plain && db::FirstOutsideCodePage1250(QString(ch)) >= 0)) {
            out += QStringLiteral("\\u%1").arg(static_cast<unsigned>(c), 4, 16, QLatin1Char('0'));
        } else {
            out += ch;
        }
    }
    out += QLatin1Char('"');
}

void AppendValue(QString& out, const QVariant& value) {
    if (IsNull(value))
        out += QLatin1String("null");
    else
        AppendString(out, ValueText(value));
}

// NULL is logged as null and an empty blob as 0, so the two stay apart.
void AppendSize(QString& out, const QVariant& value) {
    if (SizeOnly(value))
        out += QString::number(value.value<db::BlobSize>().bytes);
    else if (IsNull(value))
        out += QLatin1String("null");
    else
        out += QString::number(value.toByteArray().size());
}

bool Secret(const QString& table, const QString& column) {
    return table == QLatin1String("employeelogin") &&
           column.compare(QLatin1String("password"), Qt::CaseInsensitive) == 0;
}

// Either side is enough: a blob that replaces a NULL is still logged by size, and its bytes never
// reach AppendValue.
bool Blob(const QVariant& before, const QVariant& after) {
    return before.typeId() == QMetaType::QByteArray || after.typeId() == QMetaType::QByteArray || SizeOnly(before) ||
           SizeOnly(after);
}

// One column's object; `before`/`after` null pointers where the kind has no such value.
// A blob's bytes before (a delete that keeps them) go in as base64 beside its size.
void AppendColumn(QString& out, const QString& table, const QString& column, const QVariant* before,
                  const QVariant* after) {
    // Only the opening bracket is there before the first column, so a length above 1 means a comma
    // is due. The caller must therefore start with exactly one character.
    if (out.size() > 1) out += QLatin1Char(',');
    out += QLatin1String("{\"c\":");
    AppendString(out, column);
    // Returns before either value is read, so a password's old and new text both stay out of the
    // log.
    if (Secret(table, column)) {
        out += QLatin1String(",\"changed\":true}");
        return;
    }
    const QVariant none;
    // Replacing 1200 bytes by 800 in a column named data gives
    // {"c":"data","o_size":1200,"n_size":800}.
    if (Blob(before ? *before : none, after ? *after : none)) {
        if (before) {
            out += QLatin1String(",\"o_size\":");
            AppendSize(out, *before);
            // Bytes are kept only where there is no new value, as in a delete. A BlobSize has no
            // bytes to keep, so it leaves just o_size. Base64 holds no character that JSON would
            // need escaped.
            if (!after && before->typeId() == QMetaType::QByteArray && !IsNull(*before)) {
                out += QLatin1String(",\"o_data\":\"");
                out += QLatin1String(before->toByteArray().toBase64());
                out += QLatin1Char('"');
            }
        }
        if (after) {
            out += QLatin1String(",\"n_size\":");
            AppendSize(out, *after);
        }
    } else {
        // Values other than NULL are written as JSON strings, numbers too: changing 5 to NULL
        // gives "o":"5","n":null.
        if (before) {
            out += QLatin1String(",\"o\":");
            AppendValue(out, *before);
        }
        if (after) {
            out += QLatin1String(",\"n\":");
            AppendValue(out, *after);
        }
    }
    out += QLatin1Char('}');
}

// The result points into the vector passed in and is valid only while that vector is unchanged;
// null means the column is absent, not that it holds NULL.
const QVariant* Find(const std::vector<db::ColumnValue>& values, QLatin1String column) {
    for (const db::ColumnValue& v : values)
        if (v.column.compare(column, Qt::CaseInsensitive) == 0) return &v.value;
    return nullptr;
}

// EntryValues returns its values in this order, and both LastEntry and the batch pair them by
// position, so a column added or moved here must be changed there too.
const std::vector<QString> kColumns{"changeset", "userid",     "username", "tablename",
                                    "rowkey",    "employeeid", "kind",     "changes"};

}  // namespace

bool RecordedTable(const QString& table) {
    for (const char* name : kRecordedTables)
        if (table == QLatin1String(name)) return true;
    return false;
}

QString ChangesJson(const db::RowChange& change) {
    const QString table = change.table.toLower();
    QString out = QStringLiteral("[");
    switch (change.kind) {
    case db::ChangeKind::Update:
        // Old and new values are paired by index, so before must list its columns in the same
        // order as after. Where before is shorter, the column gets only its new value.
        for (std::size_t i = 0; i < change.after.size(); ++i)
            AppendColumn(out, table, change.after[i].column,
                         i < change.before.size() ? &change.before[i].value : nullptr, &change.after[i].value);
        break;
    case db::ChangeKind::Insert:
    case db::ChangeKind::Restore:
        // NULLs of a new row are left out, but a password column is listed even when NULL, since
        // its entry never shows the value.
        for (const db::ColumnValue& v : change.after)
            if (!IsNull(v.value) || Secret(table, v.column)) AppendColumn(out, table, v.column, nullptr, &v.value);
        break;
    case db::ChangeKind::Delete:
        for (const db::ColumnValue& v : change.before) AppendColumn(out, table, v.column, &v.value, nullptr);
        break;
    }
    out += QLatin1Char(']');
    return out;
}

// Finds the employee an entry belongs to, or nullopt, stored as NULL. An id that came with the
// change wins; a row of employee is its own key; other tables are searched by column.
std::optional<std::int64_t> ChangeEmployeeId(const db::RowChange& change) {
    if (change.employeeId) return change.employeeId;
    const QString table = change.table.toLower();
    if (table == QLatin1String("employee")) return change.key;
    if (table == QLatin1String("employeetransportzone")) return std::nullopt;
    // The new row comes first, so a row moved from employee 7 to 9 is logged under 9. A NULL found
    // there ends the search as well; the old value is not tried in its place.
    const auto look = [&](QLatin1String column) -> const QVariant* {
        if (const QVariant* v = Find(change.after, column)) return v;
        if (const QVariant* v = Find(change.before, column)) return v;
        return Find(change.context, column);
    };
    // These rows can belong to other tables, so externalid counts as an employee only when
    // externaltable says so.
    if (table == QLatin1String("binarydata")) {
        const QVariant* owner = look(QLatin1String("externaltable"));
        const QVariant* id = look(QLatin1String("externalid"));
        if (owner && id && !IsNull(*id) && owner->toString() == QLatin1String("employee")) return id->toLongLong();
        return std::nullopt;
    }
    if (const QVariant* id = look(QLatin1String("employeeid")); id && !IsNull(*id)) return id->toLongLong();
    return std::nullopt;
}

TChangeLogRecorder::TChangeLogRecorder(std::optional<std::int64_t> userId, QString login)
    : FUserId(userId), FLogin(std::move(login).left(100)) {}

bool TChangeLogRecorder::Records(const QString& table) const { return RecordedTable(table); }

// False outside a transaction, so each Record call there starts a set of its own. Within one, a
// different connection or transaction number also makes FChangeSet stale.
bool TChangeLogRecorder::HasEntries(const db::TZConnection& connection) const {
    return connection.InTransaction() && FConnection == &connection && FTransaction == connection.TransactionNumber();
}

std::vector<QVariant> TChangeLogRecorder::EntryValues(const db::RowChange& change, const QVariant& changeSet) const {
    const std::optional<std::int64_t> employee = ChangeEmployeeId(change);
    return {changeSet,
            FUserId ? QVariant::fromValue<qlonglong>(*FUserId) : QVariant(),
            FLogin,
            change.table.toLower(),
            QVariant::fromValue<qlonglong>(change.key),
            employee ? QVariant::fromValue<qlonglong>(*employee) : QVariant(),
            QString(QChar::fromLatin1(static_cast<char>(change.kind))),
            ChangesJson(change)};
}

// One entry, its moment the server's clock; a transaction's first entry names
// its set by its own key (changeset NULL), known only once it is stored.
std::optional<db::SqlStatement> TChangeLogRecorder::LastEntry(db::TZConnection& connection,
                                                              const db::RowChange& change) {
    QStringList marks;
    for (const QString& c : kColumns) marks << QLatin1Char(':') + c;
    db::SqlStatement entry;
    entry.sql = QStringLiteral("INSERT INTO changelog (changedat, %1) VALUES (%2, %3)")
                    .arg(QStringList(kColumns.begin(), kColumns.end()).join(QStringLiteral(", ")),
                         connection.Dialect().CurrentDateTime(), marks.join(QStringLiteral(", ")));
    // Builds the statement without running it. Each name in kColumns serves as column, marker and
    // parameter, while the time is SQL text the server evaluates.
    const std::vector<QVariant> values =
        EntryValues(change, HasEntries(connection) ? QVariant::fromValue<qlonglong>(FChangeSet) : QVariant());
    entry.params.reserve(kColumns.size());
    for (std::size_t c = 0; c < kColumns.size(); ++c) entry.params.emplace_back(kColumns[c], values[c]);
    return entry;
}

// With three changes in a new transaction, the first is stored alone with changeset NULL; if its
// key is 70, the other two go in a batch with changeset 70. A later call in that transaction
// batches all its changes under 70.
void TChangeLogRecorder::Record(db::TZConnection& connection, const std::vector<db::RowChange>& changes) {
    if (changes.empty()) return;
    std::size_t next = 0;
    if (!HasEntries(connection)) {
        const std::optional<db::SqlStatement> first = LastEntry(connection, changes[0]);
        connection.ExecSQL(first->sql, first->params);
        FConnection = &connection;
        FTransaction = connection.TransactionNumber();
        // Read before the batch below inserts more rows, which would change the last key.
        FChangeSet = connection.GetLastInsertID();
        next = 1;
    }
    if (next == changes.size()) return;
    hostdb::BatchInsert rest(connection, QStringLiteral("changelog"), kColumns,
                             {{QStringLiteral("changedat"), connection.Dialect().CurrentDateTime()}});
    const QVariant changeSet = QVariant::fromValue<qlonglong>(FChangeSet);
    for (; next < changes.size(); ++next) rest.add(EntryValues(changes[next], changeSet));
    rest.finish();
}

void RecordChanges(db::TZConnection& connection, std::optional<std::int64_t> userId, const QString& login) {
    connection.SetChangeRecorder(std::make_shared<TChangeLogRecorder>(userId, login));
}

}  // namespace ovintra::host
