/*
 * Checks a single dataset field against a validation rule and answers true when the value may
 * stand. The emptiness, date and money tests look only at the field itself, while the uniqueness
 * test also counts matching rows through the connection of the field's dataset. A null fails the
 * date and money tests but passes the uniqueness test, so a required unique column needs an
 * emptiness rule as well.
 */
#include "host/FieldTests.h"

#include "host/SqlName.h"
#include "host/TValidator.h"
#include "platform/db/TField.h"
#include "platform/db/TZQuery.h"
#include "platform/db/TextKey.h"

#include <cmath>

namespace ovintra::host {

bool TestZeroLength(db::TField& field) { return !FieldIsEmpty(field); }

bool TestDate(db::TField& field) {
    const QVariant value = field.Value();
    if (IsNullValue(value)) return false;
    const QDate date = field.DataType() == db::TFieldType::ftDate ? value.toDate() : field.AsDate();
    // Compared as day numbers: taking the year apart costs a calendar conversion.
    static const qint64 first = QDate(1000, 1, 1).toJulianDay(), last = QDate(9999, 12, 31).toJulianDay();
    return date.isValid() && date.toJulianDay() >= first && date.toJulianDay() <= last;
}

bool TestMoneyNoZero(db::TField& field) {
    const QVariant raw = field.Value();
    if (IsNullValue(raw)) return false;
    const double value = field.DataType() == db::TFieldType::ftFloat ? raw.toDouble() : field.AsFloat();
    // Rounding to whole ten-thousandths decides: 0.00004 gives 0.4, rounds to 0 and fails, while
    // 0.0001 gives 1 and passes. NaN and infinity are turned away first because llround has no
    // defined result for them.
    return std::isfinite(value) && std::llround(value * 10000.0) != 0;
}

bool TestUnique(db::TField& field, const QString& table, const QString& column, const QString& keyColumn,
                const QString& emptyText, long long keyValue) {
    // Comes before the connection check, so a field without a usable query raises an error only
    // when there is a value to compare.
    if (field.IsNull() || field.AsString() == emptyText) return true;
    auto* query = dynamic_cast<db::TZQuery*>(field.DataSet());
    if (!query || !query->Connection())
        throw db::DataSetError(
            QStringLiteral("%1: provera jedinstvenosti nema vezu sa bazom.").arg(field.DisplayLabel()));

    // Text compares as the tables compare it (and as their unique keys do).
    const bool text = field.DataType() == db::TFieldType::ftString;
    const db::KeyCondition holds =
        text ? db::TextKeyEquals(query->Connection()->Engine(), CheckedSqlName(column), field.Size(),
                                 QStringLiteral("value"), field.AsString())
             : db::KeyCondition{CheckedSqlName(column) + QStringLiteral(" = :value"), field.Value()};
    if (text && holds.value.isNull()) return true;
    QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(CheckedSqlName(table), holds.sql);
    db::Params params{{QStringLiteral("value"), holds.value}};
    // Leaves the posted row out of the count, otherwise saving it with its value unchanged would
    // find itself as a duplicate. With keyValue 0 and 17 in the key field, the condition excludes
    // key 17.
    if (!keyColumn.isEmpty()) {
        QVariant key;
        if (keyValue != 0) {
            key = static_cast<qlonglong>(keyValue);
        } else if (db::TField* keyField = query->FindField(keyColumn); keyField && !keyField->IsNull()) {
            key = static_cast<qlonglong>(keyField->AsLargeInt());
        }
        if (key.isValid()) {
            sql += QStringLiteral(" AND %1 <> :key").arg(CheckedSqlName(keyColumn));
            params.emplace_back(QStringLiteral("key"), key);
        }
    }
    auto cursor = query->Connection()->OpenCursor(sql, params);
    return !cursor->Next() || cursor->Int64(0) == 0;
}

}  // namespace ovintra::host
