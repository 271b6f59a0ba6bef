#include "hresources/data/EmployeeDelete.h"

#include "host/MessageBoxes.h"
#include "host/UpdateConflicts.h"
#include "hresources/data/HResourcesDMUnit.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/TZConnection.h"
#include "platform/db/UpdateConflict.h"

namespace ovintra::hresources {

namespace {

constexpr const char* kBelongings[] = {
    "DELETE FROM employeepreviousworking WHERE employeeid = :id",
    "DELETE FROM employeepreviousaveragevalue WHERE employeeid = :id",
    "DELETE FROM employeecard WHERE employeeid = :id",
    "DELETE FROM employeelogin WHERE employeeid = :id",
    "DELETE FROM binarydata WHERE externaltable = 'employee' AND externalid = :id",
};

db::TZConnection& Connection(const THResourcesDM& dm) {
    db::TZConnection* connection = dm.ZConnection();
    if (!connection) throw db::DataSetError(QStringLiteral("Modul nema vezu sa bazom podataka."));
    return *connection;
}

}  // namespace

QString EmployeeDeleteQuestion(const THResourcesDM& dm) {
    const QString name = QStringList{dm.EmployeeZQlastname->AsString(), dm.EmployeeZQfirstname->AsString()}
                             .join(QLatin1Char(' '))
                             .trimmed();
    return QStringLiteral("Obrisati zaposlenog %1 (%2)?").arg(name, dm.EmployeeZQcode->AsString());
}

void DeleteEmployee(THResourcesDM& dm) {
    db::TZQuery& employees = *dm.EmployeeZQ;
    if (!employees.Active() || employees.IsEmpty()) return;
    // A new row not stored yet has nothing to delete but itself.
    if (employees.State() == db::TDataSetState::dsInsert) {
        employees.Cancel();
        return;
    }
    if (!host::Confirm(EmployeeDeleteQuestion(dm), host::TModalResult::No)) return;
    db::TZConnection& connection = Connection(dm);
    for (;;) {
        connection.StartTransaction();
        try {
            employees.Delete();
            connection.Commit();
            return;
        } catch (const db::UpdateConflictError& conflict) {
            // Another user changed the employee meanwhile: the rows are back, and
            // the user decides whether to delete it all the same, in a new transaction.
            connection.Rollback();
            if (host::AskUpdateConflict(conflict) != host::TConflictAnswer::WriteOver) return;
        } catch (...) {
            connection.Rollback();
            throw;
        }
    }
}

void DeleteEmployeeBelongings(THResourcesDM& dm) {
    db::TZConnection& connection = Connection(dm);
    if (!connection.InTransaction())
        throw db::DataSetError(QStringLiteral("Zaposleni se briše samo zajedno sa svojim podacima (DeleteEmployee)."));
    const QVariant key = dm.EmployeeZQemployeeid->Value();
    for (const char* statement : kBelongings) connection.ExecSQL(QString::fromLatin1(statement), {{"id", key}});
}

}  // namespace ovintra::hresources
