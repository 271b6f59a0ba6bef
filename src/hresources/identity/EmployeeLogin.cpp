/*
 * Reads and writes an employee's row in employeelogin, which holds the password hash and the card
 * id. Each write first checks the identity right, then opens a RecordedWrite, runs its statement,
 * adds a history entry if a row was changed, and commits, so the change and its entry go together.
 * Card writes read the row before updating it, because the entry needs the old value. Only saving
 * a password can create the row; the card functions need it to exist already.
 */
#include "hresources/identity/EmployeeLogin.h"

#include "hresources/data/EmployeeAccess.h"
#include "hresources/data/EmployeeCodes.h"
#include "hresources/resources/HResourcesResourceString.h"
#include "platform/db/ChangeRecorder.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/TDataSet.h"
#include "platform/db/TZConnection.h"

namespace ovintra::hresources {

namespace {

const QString kEmployeeId = QStringLiteral("employeeid");
const QString kLoginTable = QStringLiteral("employeelogin");
const QString kLoginKey = QStringLiteral("employeeloginid");
const QString kIdString = QStringLiteral("idstring");

// The employee's login row as it is before a write, locked until the write's
// transaction ends; none when the write is not recorded or there is no row.
std::optional<db::StoredRow> LoginBefore(db::RecordedWrite& write, db::TZConnection& connection, int employeeId) {
    // Skips the read and its lock when no history entry will be made from it.
    if (!write.Recording()) return std::nullopt;
    std::vector<db::StoredRow> rows = db::ReadRowsForChange(
        connection, kLoginTable, kLoginKey, QStringLiteral("employeeid = :employeeid"), {{kEmployeeId, employeeId}});
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

QVariant ColumnOf(const db::StoredRow& row, const QString& column) {
    for (const db::ColumnValue& v : row.values)
        if (v.column == column) return v.value;
    // A column missing from the row gives an invalid value, which RecordCard treats like NULL.
    return {};
}

// The entry of a card written into the row that was `before`.
void RecordCard(db::RecordedWrite& write, const std::optional<db::StoredRow>& before, const QVariant& idstring,
                int employeeId) {
    // No earlier row was read, so there is no key to attach an entry to.
    if (!before) return;
    const QVariant old = ColumnOf(*before, kIdString);
    // An invalid variant and a null one both mean "no card", so clearing a card and storing a null
    // compare alike.
    const bool oldNull = old.isNull(), newNull = !idstring.isValid() || idstring.isNull();
    // Writing the same value again leaves no entry: "A1" over "A1" or NULL over NULL returns here,
    // while NULL to "A1" or "A1" to NULL goes on to be recorded.
    if (oldNull == newNull && (oldNull || old.toString() == idstring.toString())) return;
    write.Add({kLoginTable,
               before->key,
               db::ChangeKind::Update,
               {{kIdString, old}},
               {{kIdString, newNull ? QVariant() : idstring}},
               employeeId});
}

}  // namespace

// Gives 0 for "no employee": a closed dataset, one without rows, or a current row whose key is
// still null.
int CurrentEmployeeId(const db::TDataSet& employee) {
    if (!employee.Active() || employee.RowCount() == 0) return 0;
    const db::TField& key = employee.FieldByName(kEmployeeId);
    return key.IsNull() ? 0 : key.AsInteger();
}

bool EmployeeHasLogin(db::TZConnection& connection, int employeeId) {
    auto cursor = connection.OpenCursor(QStringLiteral("SELECT * FROM employeelogin WHERE employeeid = :employeeid"),
                                        {{kEmployeeId, employeeId}});
    return cursor->Next();
}

// Tries an update, then an insert, then the update once more if the insert meets a duplicate key.
// The caller passes the hash, which is stored as given.
void SaveEmployeePassword(db::TZConnection& connection, int employeeId, const QString& passwordHash) {
    RequireRight(host::rights::kIdentityEdit);
    const db::Params params{{kEmployeeId, employeeId}, {QStringLiteral("password"), passwordHash}};
    // Updating first also covers a row that went between a look-up and the write,
    // and a row stored by an earlier attempt whose outcome was lost.
    const QString update =
        QStringLiteral("UPDATE employeelogin SET `password` = :password WHERE employeeid = :employeeid");
    db::RecordedWrite write(connection, kLoginTable);
    // The history says the password changed, never what it is.
    const auto updated = [&] {
        // No row counted means there is nothing to record, and the caller goes on to the insert.
        if (connection.ExecSQL(update, params) == 0) return false;
        // Read after the update, unlike in the card functions, because only the row's key is used;
        // both password values in the entry stay empty.
        if (const std::optional<db::StoredRow> row = LoginBefore(write, connection, employeeId))
            write.Add({kLoginTable,
                       row->key,
                       db::ChangeKind::Update,
                       {{QStringLiteral("password"), QVariant()}},
                       {{QStringLiteral("password"), QVariant()}},
                       employeeId});
        return true;
    };
    // If two clerks save the first password for employee 7 together, both updates find no row and
    // one insert wins. The other gets the duplicate key, and its second update then finds the new
    // row. Any other error, or a second update that still finds nothing, throws the insert's error
    // on.
    if (!updated()) {
        try {
            connection.ExecSQL(
                QStringLiteral("INSERT INTO employeelogin (employeeid, `password`) VALUES (:employeeid, :password)"),
                params);
            // The new key is taken straight after the insert, before another statement on this
            // connection can replace it. The password column is named in the entry with an empty
            // value.
            write.Add({kLoginTable,
                       connection.GetLastInsertID(),
                       write.InsertKind(),
                       {},
                       {{kEmployeeId, employeeId}, {QStringLiteral("password"), QVariant()}},
                       std::nullopt});
        } catch (const std::exception& error) {
            // Another clerk made the row a moment ago (the unique key on employeeid): the password goes into it.
            if (!IsDuplicateKey(error) || !updated()) throw;
        }
    }
    write.Commit();
}

namespace {

// A text of exactly IdStringWidth characters passes. The message gives the actual length, the
// limit and half the limit.
void CheckCardIdWidth(const QString& idstring) {
    if (idstring.size() > IdStringWidth)
        throw db::ValidationError(ResText(ID_LEN_ERR, {QString::number(idstring.size()), QString::number(IdStringWidth),
                                                       QString::number(IdStringWidth / 2)}));
}

}  // namespace

// Overwrites whatever card is stored, without comparing. Returns false when no row was updated; it
// does not create one.
bool SaveEmployeeCardId(db::TZConnection& connection, int employeeId, const QString& idstring) {
    RequireRight(host::rights::kIdentityEdit);
    CheckCardIdWidth(idstring);
    db::RecordedWrite write(connection, kLoginTable);
    // Must come before the UPDATE, or the history would show the new card as the old one.
    const std::optional<db::StoredRow> before = LoginBefore(write, connection, employeeId);
    const bool saved =
        connection.ExecSQL(
            QStringLiteral("UPDATE employeelogin SET idstring = :idstring WHERE employeeid = :employeeid"),
            {{kEmployeeId, employeeId}, {kIdString, idstring}}) > 0;
    if (saved) RecordCard(write, before, idstring, employeeId);
    write.Commit();
    return saved;
}

// Stores NULL in place of the card. Without a login row nothing is changed or recorded, and the
// caller is not told.
void ClearEmployeeCardId(db::TZConnection& connection, int employeeId) {
    RequireRight(host::rights::kIdentityEdit);
    db::RecordedWrite write(connection, kLoginTable);
    const std::optional<db::StoredRow> before = LoginBefore(write, connection, employeeId);
    if (connection.ExecSQL(QStringLiteral("UPDATE employeelogin SET idstring = NULL WHERE employeeid = :employeeid"),
                           {{kEmployeeId, employeeId}}) > 0)
        RecordCard(write, before, QVariant(), employeeId);
    write.Commit();
}

QVariant EmployeeCardId(db::TZConnection& connection, int employeeId) {
    auto cursor =
        connection.OpenCursor(QStringLiteral("SELECT idstring FROM employeelogin WHERE employeeid = :employeeid"),
                              {{kEmployeeId, employeeId}});
    // No login row and a row without a card give the same invalid result; EmployeeHasLogin tells
    // them apart.
    if (!cursor->Next() || cursor->IsNull(0)) return {};
    const std::string_view text = cursor->Text(0);
    // Copies the text, so the result does not depend on the cursor, which ends with this function.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Writes the card, or clears it when idstring is null, only if the stored value is still the one
// the caller saw. The comparison is part of the UPDATE itself, so no other write can slip in
// between checking and storing.
TCardWrite WriteEmployeeCardIdIfUnchanged(db::TZConnection& connection, int employeeId, const QVariant& idstring,
                                          const QVariant& seen) {
    RequireRight(host::rights::kIdentityEdit);
    const bool bind = idstring.isValid() && !idstring.isNull();
    if (bind) CheckCardIdWidth(idstring.toString());
    // Clearing writes a literal NULL, so :idstring appears only when a card is bound. The
    // null-safe comparison is needed because a plain "=" is never true for NULL, and a caller who
    // saw no card could then never write one.
    const QString sql =
        QStringLiteral("UPDATE employeelogin SET idstring = %1 WHERE employeeid = :employeeid AND %2")
            .arg(bind ? QStringLiteral(":idstring") : QStringLiteral("NULL"),
                 connection.Dialect().NullSafeEqual(QStringLiteral("idstring"), QStringLiteral(":seen")));
    db::Params params{{kEmployeeId, employeeId}, {QStringLiteral("seen"), seen}};
    // Added only when the statement has the placeholder, so names and parameters match.
    if (bind) params.emplace_back(QStringLiteral("idstring"), idstring);
    {
        // The block ends the recorded write before the queries below look at the row again.
        db::RecordedWrite write(connection, kLoginTable);
        const std::optional<db::StoredRow> before = LoginBefore(write, connection, employeeId);
        const bool written = connection.ExecSQL(sql, params) > 0;
        if (written) RecordCard(write, before, bind ? idstring : QVariant(), employeeId);
        write.Commit();
        if (written) return TCardWrite::Written;
    }
    // Nothing was updated, so the cause is looked up: first whether the row exists at all, then
    // what card it holds now.
    if (!EmployeeHasLogin(connection, employeeId)) return TCardWrite::NoLoginRow;
    // Another clerk's card, or already what this clerk wanted.
    const QVariant now = EmployeeCardId(connection, employeeId);
    // Say the clerk saw "A" and wants "B". If the row now holds "B", the goal is met and the
    // result is Written; if it holds "C", it is ChangedMeanwhile. When clearing, a card that is
    // already gone counts as Written.
    const bool wanted = bind ? now.isValid() && now.toString() == idstring.toString() : !now.isValid();
    return wanted ? TCardWrite::Written : TCardWrite::ChangedMeanwhile;
}

}  // namespace ovintra::hresources
