/*
 * Reads the change history from changelog and turns its rows into entries with typed column
 * changes. Both queries select the same column list and hand their cursor to one row reader, which
 * decodes the kind letter, the timestamp and the JSON of changes. Decoding is lenient: an unknown
 * kind or unreadable JSON gives a marked result instead of an error, so one odd value does not
 * stop a whole page from loading.
 */
#include "hresources/changes/ChangeHistory.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace ovintra::hresources {

namespace {

// ReadEntries picks these up by position, so the order here and the indexes there must change
// together. An entry with no changeset counts as a set of its own: id 57 with NULL gives changeset
// 57.
const QString kColumns = QStringLiteral(
    "changelogid, COALESCE(changeset, changelogid), changedat, userid, username, tablename, rowkey, employeeid, "
    "kind, changes");

QString Text(const db::Cursor& cursor, int column) {
    if (cursor.IsNull(column)) return {};
    const std::string_view text = cursor.Text(column);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// NULL becomes 0, so callers cannot tell a missing id from a stored 0.
std::int64_t Integer(const db::Cursor& cursor, int column) { return cursor.IsNull(column) ? 0 : cursor.Int64(column); }

std::vector<THistoryEntry> ReadEntries(db::Cursor& cursor) {
    std::vector<THistoryEntry> entries;
    while (cursor.Next()) {
        THistoryEntry e;
        e.id = cursor.Int64(0);
        e.changeset = cursor.Int64(1);
        e.changedAt = HistoryMoment(Text(cursor, 2));
        e.userId = Integer(cursor, 3);
        e.userName = Text(cursor, 4);
        e.table = Text(cursor, 5);
        e.rowKey = Integer(cursor, 6);
        e.employeeId = Integer(cursor, 7);
        e.kind = ChangeKindFromCode(Text(cursor, 8));
        if (!cursor.IsNull(9)) {
            const std::string_view json = cursor.Text(9);
            e.changes = ParseChanges(QByteArray(json.data(), static_cast<qsizetype>(json.size())));
        }
        entries.push_back(std::move(e));
    }
    return entries;
}

// A value as the entry keeps it: text, or null for none. Numbers are taken too,
// should a writer ever store one unquoted.
std::optional<QString> Value(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::String: return value.toString();
    // Seventeen significant digits are enough to get the same double back, though 0.1 comes out as
    // 0.10000000000000001.
    case QJsonValue::Double: return QString::number(value.toDouble(), 'g', 17);
    case QJsonValue::Bool: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    // A missing key reads as Undefined and lands here too, so a side left out equals one stored as
    // null.
    default: return std::nullopt;
    }
}

}  // namespace

// The match is exact, so a lower-case letter or a NULL column gives Unknown.
TChangeKind ChangeKindFromCode(const QString& code) {
    if (code == u"I") return TChangeKind::Insert;
    if (code == u"U") return TChangeKind::Update;
    if (code == u"D") return TChangeKind::Delete;
    if (code == u"R") return TChangeKind::Restore;
    return TChangeKind::Unknown;
}

QChar ChangeKindCode(TChangeKind kind) {
    switch (kind) {
    case TChangeKind::Insert: return u'I';
    case TChangeKind::Update: return u'U';
    case TChangeKind::Delete: return u'D';
    case TChangeKind::Restore: return u'R';
    case TChangeKind::Unknown: break;
    }
    return u'?';
}

QString ChangeKindText(TChangeKind kind) {
    switch (kind) {
    case TChangeKind::Insert: return QStringLiteral("Unos");
    case TChangeKind::Update: return QStringLiteral("Izmena");
    case TChangeKind::Delete: return QStringLiteral("Brisanje");
    case TChangeKind::Restore: return QStringLiteral("Vraćanje");
    case TChangeKind::Unknown: break;
    }
    return QStringLiteral("Nepoznato");
}

std::vector<TColumnChange> ParseChanges(const QString& json) { return ParseChanges(json.toUtf8()); }

// The first test that fits decides an item's form: "changed", then a size key, then plain values.
// An item with c "code", o "12" and n "15" gives column code, before 12 and after 15.
std::vector<TColumnChange> ParseChanges(const QByteArray& json) {
    std::vector<TColumnChange> changes;
    if (json.isEmpty()) return changes;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray()) {
        // Text that is not a JSON array is kept whole as the after value of a change with no
        // column name, so what was stored can still be shown.
        changes.push_back({QString(), std::nullopt, QString::fromUtf8(json), TValueForm::Text});
        return changes;
    }
    const QJsonArray array = document.array();
    changes.reserve(static_cast<std::size_t>(array.size()));
    for (const QJsonValue& item : array) {
        // An item that is not an object becomes an empty one and still yields a change, without
        // name or values.
        const QJsonObject object = item.toObject();
        TColumnChange change;
        change.column = object.value(QLatin1String("c")).toString();
        if (object.contains(QLatin1String("changed"))) {
            // Only the fact of the change is passed on; any values in the object are not read.
            change.form = TValueForm::Secret;
        } else if (object.contains(QLatin1String("o_size")) || object.contains(QLatin1String("n_size"))) {
            change.form = TValueForm::Size;
            change.before = Value(object.value(QLatin1String("o_size")));
            change.after = Value(object.value(QLatin1String("n_size")));
            if (const QJsonValue data = object.value(QLatin1String("o_data")); data.isString())
                change.bytes = QByteArray::fromBase64(data.toString().toLatin1());
        } else {
            change.before = Value(object.value(QLatin1String("o")));
            change.after = Value(object.value(QLatin1String("n")));
        }
        changes.push_back(std::move(change));
    }
    return changes;
}

std::vector<THistoryEntry> ReadHistory(db::TZConnection& connection, const THistoryQuery& query) {
    QStringList where;
    db::Params params;
    if (query.employeeId) {
        where << QStringLiteral("employeeid = :employee");
        params.push_back({QStringLiteral("employee"), static_cast<qlonglong>(*query.employeeId)});
    }
    if (query.since.isValid()) {
        where << QStringLiteral("changedat >= :since");
        params.push_back({QStringLiteral("since"), query.since});
    }
    // The period is half open: with until at 1 April 00:00, an entry of that exact moment belongs
    // to the next period, so adjoining periods share none.
    if (query.until.isValid()) {
        where << QStringLiteral("changedat < :until");
        params.push_back({QStringLiteral("until"), query.until});
    }
    QString sql = QStringLiteral("SELECT ") + kColumns + QStringLiteral(" FROM changelog");
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    // Along the index (employeeid, changelogid) for one employee's entries; a period alone
    // has no index and reads every entry, in the key's order.
    const QString direction = query.newestFirst ? QStringLiteral(" DESC") : QString();
    sql += QStringLiteral(" ORDER BY ");
    // Both columns take the same direction so that one index can be walked forwards or backwards;
    // employeeid is equal in all these rows and does not alter their order.
    if (query.employeeId) sql += QStringLiteral("employeeid") + direction + QStringLiteral(", ");
    sql += QStringLiteral("changelogid") + direction;
    if (query.limit > 0) sql += QStringLiteral(" LIMIT %1").arg(query.limit);
    const auto cursor = connection.OpenCursor(sql, params);
    return ReadEntries(*cursor);
}

// The set's first entry is matched by its own key, so it is found even when its changeset is NULL;
// later ones match by the column. Set 40 could be entries 40, 41 and 43, limited to the given
// employee.
std::vector<THistoryEntry> ReadChangeset(db::TZConnection& connection, std::int64_t changeset,
                                         std::int64_t employeeId) {
    // A set's entries come no earlier than its first, whose key names it: along (employeeid, changelogid).
    const auto cursor = connection.OpenCursor(
        QStringLiteral("SELECT ") + kColumns +
            QStringLiteral(" FROM changelog WHERE employeeid = :employee AND changelogid >= :set AND "
                           "(changelogid = :set OR changeset = :set) ORDER BY employeeid, changelogid"),
        {{QStringLiteral("employee"), static_cast<qlonglong>(employeeId)},
         {QStringLiteral("set"), static_cast<qlonglong>(changeset)}});
    return ReadEntries(*cursor);
}

QDateTime HistoryMoment(const QString& text) {
    // Read by hand: a page of a busy employee reads thousands, and Qt's parsing by a format is slow.
    auto number = [&](int at, int digits) {
        int value = 0;
        for (int i = at; i < at + digits; ++i) {
            const char16_t c = text[i].unicode();
            // In the month, day or time, -1 makes QDate or QTime invalid and sends the text to the
            // fallback below.
            if (c < u'0' || c > u'9') return -1;
            value = value * 10 + (c - u'0');
        }
        return value;
    };
    // The length test keeps the fixed positions in range. "2024-03-05 14:07:09.250" gives 14:07:09
    // local time on 5 March; nothing after the nineteenth character is read.
    if (text.size() >= 19 && text[4] == u'-' && text[7] == u'-' && (text[10] == u' ' || text[10] == u'T') &&
        text[13] == u':' && text[16] == u':') {
        const QDate day(number(0, 4), number(5, 2), number(8, 2));
        const QTime time(number(11, 2), number(14, 2), number(17, 2));
        if (day.isValid() && time.isValid()) return QDateTime(day, time);
    }
    // Empty text, as from a NULL column, ends here as an invalid QDateTime.
    return QDateTime::fromString(text, Qt::ISODate);
}

}  // namespace ovintra::hresources
