/*
 * Finds the employee who already holds a code or identity number and words the refusal that names
 * them. The field overload of EmployeeHolding passes its width and text to the overload that
 * queries; an empty result means nobody holds the value. RefuseHeldValue turns a found name into
 * the exception, and IsDuplicateKey tells a unique-index refusal from other errors.
 */
#include "hresources/data/EmployeeCodes.h"

#include "host/SqlName.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/TField.h"
#include "platform/db/TZConnection.h"
#include "platform/db/TextKey.h"

namespace ovintra::hresources {

namespace {

// The codes the engines give a duplicate in a unique index.
constexpr int kMysqlDuplicateEntry = 1062;
constexpr int kSqliteConstraintUnique = 2067;  // SQLITE_CONSTRAINT_UNIQUE, an extended code

QString text(const db::Cursor& cursor, int column) {
    if (cursor.IsNull(column)) return {};
    const std::string_view t = cursor.Text(column);
    return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size())).trimmed();
}

}  // namespace

QString EmployeeHolding(db::TZConnection& connection, const QString& column, const db::TField& field,
                        std::int64_t exceptId) {
    // NULL never collides in a unique index, so nobody can hold it.
    if (field.IsNull()) return {};
    return EmployeeHolding(connection, column, field.Size(), field.AsString(), exceptId);
}

QString EmployeeHolding(db::TZConnection& connection, const QString& column, int width, const QString& value,
                        std::int64_t exceptId) {
    // The column name becomes part of the SQL text and so passes CheckedSqlName; the value travels
    // as a bound parameter.
    const db::KeyCondition holds =
        db::TextKeyEquals(connection.Engine(), host::CheckedSqlName(column), width, QStringLiteral("value"), value);
    if (holds.value.isNull()) return {};
    // With several matches the lowest key wins, so repeated look-ups name the same employee.
    auto cursor = connection.OpenCursor(
        QStringLiteral("SELECT lastname, firstname, code FROM employee WHERE %1 AND employeeid <> :id "
                       "ORDER BY employeeid")
            .arg(holds.sql),
        {{QStringLiteral("value"), holds.value}, {QStringLiteral("id"), static_cast<qlonglong>(exceptId)}});
    if (!cursor->Next()) return {};
    // The outer trim drops the joining space when either name is missing.
    QString name = (text(*cursor, 0) + QLatin1Char(' ') + text(*cursor, 1)).trimmed();
    const QString code = text(*cursor, 2);
    if (!code.isEmpty()) name += QStringLiteral(" (%1)").arg(code);
    return name;
}

QString HeldValueMessage(const QString& label, const QString& holder) {
    return QStringLiteral("%1 već ima zaposleni %2").arg(label, holder);
}

void RefuseHeldValue(const db::TField& field, const QString& holder) {
    throw db::ValidationError(HeldValueMessage(field.DisplayLabel(), holder));
}

bool IsDuplicateKey(const std::exception& error) {
    // The pointer form of the cast gives null for other exceptions, which then count as no
    // duplicate.
    const auto* database = dynamic_cast<const db::DatabaseError*>(&error);
    return database && (database->code() == kMysqlDuplicateEntry || database->code() == kSqliteConstraintUnique);
}

}  // namespace ovintra::hresources
