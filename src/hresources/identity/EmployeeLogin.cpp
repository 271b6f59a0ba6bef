#include "hresources/identity/EmployeeLogin.h"

#include "hresources/resources/HResourcesResourceString.h"
#include "platform/db/DatabaseError.h"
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
    if (connection.ExecSQL(QStringLiteral("UPDATE employeelogin SET `password` = :password WHERE employeeid = :employeeid"),
                           params) > 0)
        return;
    connection.ExecSQL(QStringLiteral("INSERT INTO employeelogin (employeeid, `password`) VALUES (:employeeid, :password)"),
                       params);
}

bool SaveEmployeeCardId(db::TZConnection& connection, int employeeId, const QString& idstring) {
    if (idstring.size() > IdStringWidth)
        throw db::ValidationError(ResText(ID_LEN_ERR, {QString::number(idstring.size()), QString::number(IdStringWidth),
                                                       QString::number(IdStringWidth / 2)}));
    return connection.ExecSQL(QStringLiteral("UPDATE employeelogin SET idstring = :idstring WHERE employeeid = :employeeid"),
                              {{kEmployeeId, employeeId}, {QStringLiteral("idstring"), idstring}}) > 0;
}

void ClearEmployeeCardId(db::TZConnection& connection, int employeeId) {
    connection.ExecSQL(QStringLiteral("UPDATE employeelogin SET idstring = NULL WHERE employeeid = :employeeid"),
                       {{kEmployeeId, employeeId}});
}

}  // namespace ovintra::hresources
