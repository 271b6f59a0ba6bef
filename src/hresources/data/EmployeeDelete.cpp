#include "hresources/data/EmployeeDelete.h"

#include "host/MessageBoxes.h"
#include "host/UpdateConflicts.h"
#include "hresources/data/HResourcesDMUnit.h"
#include "platform/db/ChangeRecorder.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/TZConnection.h"
#include "platform/db/UpdateConflict.h"

namespace ovintra::hresources {

namespace {

// What belongs to an employee: the table, its key and the rows of the employee.
struct TBelonging {
    const char* table;
    const char* key;
    const char* where;
};
constexpr TBelonging kBelongings[] = {
    {"employeepreviousworking", "employeepreviousworkingid", "employeeid = :id"},
    {"employeepreviousaveragevalue", "employeepreviousaveragevalueid", "employeeid = :id"},
    {"employeecard", "employeecardid", "employeeid = :id"},
    {"employeelogin", "employeeloginid", "employeeid = :id"},
    {"binarydata", "binarydataid", "externaltable = 'employee' AND externalid = :id"},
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
    // Each row goes into the history whole, the photo with its bytes, so the
    // employee can be put back with everything of it.
    for (const TBelonging& belonging : kBelongings) {
        const QString table = QString::fromLatin1(belonging.table);
        db::RecordedWrite write(connection, table);
        db::DeleteRecorded(write, connection, table, QString::fromLatin1(belonging.key),
                           QString::fromLatin1(belonging.where), {{"id", key}}, key.toLongLong(),
                           db::BlobValues::Bytes);
        write.Commit();
    }
}

}  // namespace ovintra::hresources
