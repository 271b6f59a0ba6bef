#include "hresources/identity/EmployeeLogin.h"

#include "hresources/data/EmployeeCodes.h"
#include "hresources/resources/HResourcesResourceString.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/TDataSet.h"
#include "platform/db/TZConnection.h"

namespace ovintra::hresources {

namespace {

const QString kEmployeeId = QStringLiteral("employeeid");

}  // namespace

int CurrentEmployeeId(const db::TDataSet& employee) {
    if (!employee.Active() || employee.RowCount() == 0) return 0;
    const db::TField& key = employee.FieldByName(kEmployeeId);
    return key.IsNull() ? 0 : key.AsInteger();
}

bool EmployeeHasLogin(db::TZConnection& connection, int employeeId) {
    auto cursor = connection.OpenCursor(QStringLiteral("SELECT * FROM employeelogin WHERE employeeid = :employeeid"),
                                        {{kEmployeeId, employeeId}});
    return cursor->next();
}

void SaveEmployeePassword(db::TZConnection& connection, int employeeId, const QString& passwordHash) {
    const db::Params params{{kEmployeeId, employeeId}, {QStringLiteral("password"), passwordHash}};
    // Updating first also covers a row that went between a look-up and the write.
    const QString update =
        QStringLiteral("UPDATE employeelogin SET `password` = :password WHERE employeeid = :employeeid");
    if (connection.ExecSQL(update, params) > 0) return;
    try {
        connection.ExecSQL(
            QStringLiteral("INSERT INTO employeelogin (employeeid, `password`) VALUES (:employeeid, :password)"),
            params);
    } catch (const std::exception& error) {
        // Another clerk made the row a moment ago (the unique key on employeeid): the password goes into it.
        if (!IsDuplicateKey(error) || connection.ExecSQL(update, params) == 0) throw;
    }
}

namespace {

void CheckCardIdWidth(const QString& idstring) {
    if (idstring.size() > IdStringWidth)
        throw db::ValidationError(ResText(ID_LEN_ERR, {QString::number(idstring.size()), QString::number(IdStringWidth),
                                                       QString::number(IdStringWidth / 2)}));
}

}  // namespace

bool SaveEmployeeCardId(db::TZConnection& connection, int employeeId, const QString& idstring) {
    CheckCardIdWidth(idstring);
    return connection.ExecSQL(
               QStringLiteral("UPDATE employeelogin SET idstring = :idstring WHERE employeeid = :employeeid"),
               {{kEmployeeId, employeeId}, {QStringLiteral("idstring"), idstring}}) > 0;
}

void ClearEmployeeCardId(db::TZConnection& connection, int employeeId) {
    connection.ExecSQL(QStringLiteral("UPDATE employeelogin SET idstring = NULL WHERE employeeid = :employeeid"),
                       {{kEmployeeId, employeeId}});
}

QVariant EmployeeCardId(db::TZConnection& connection, int employeeId) {
    auto cursor =
        connection.OpenCursor(QStringLiteral("SELECT idstring FROM employeelogin WHERE employeeid = :employeeid"),
                              {{kEmployeeId, employeeId}});
    if (!cursor->next() || cursor->isNull(0)) return {};
    const std::string_view text = cursor->text(0);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

TCardWrite WriteEmployeeCardIdIfUnchanged(db::TZConnection& connection, int employeeId, const QVariant& idstring,
                                          const QVariant& seen) {
    const bool bind = idstring.isValid() && !idstring.isNull();
    if (bind) CheckCardIdWidth(idstring.toString());
    const QString sql =
        QStringLiteral("UPDATE employeelogin SET idstring = %1 WHERE employeeid = :employeeid AND %2")
            .arg(bind ? QStringLiteral(":idstring") : QStringLiteral("NULL"),
                 connection.Dialect().NullSafeEqual(QStringLiteral("idstring"), QStringLiteral(":seen")));
    db::Params params{{kEmployeeId, employeeId}, {QStringLiteral("seen"), seen}};
    if (bind) params.emplace_back(QStringLiteral("idstring"), idstring);
    if (connection.ExecSQL(sql, params) > 0) return TCardWrite::Written;
    if (!EmployeeHasLogin(connection, employeeId)) return TCardWrite::NoLoginRow;
    // Another clerk's card, or already what this clerk wanted.
    const QVariant now = EmployeeCardId(connection, employeeId);
    const bool wanted = bind ? now.isValid() && now.toString() == idstring.toString() : !now.isValid();
    return wanted ? TCardWrite::Written : TCardWrite::ChangedMeanwhile;
}

}  // namespace ovintra::hresources
