/*
 * Connects the module's shared data module to each test's database, replaces the global console
 * with a recording one and stores employees and periods for the tests. Because that data module
 * outlives a single test, TearDown has to return its queries to a neutral state and disconnect it
 * before the base fixture finishes.
 */
#include "HistoryFixture.h"

#include "hostdb/DemoData.h"
#include "hresources/data/HResourcesDMUnit.h"
#include "hresources/module/HResourcesRegistration.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/TZConnection.h"

namespace ovintra::hresources::hrtest {

void TPrintConsole::RunModule(const QString& name, const QString& params) {
    // Recorded before the throw, so a failed run is listed too, with the grid that was active at
    // the time of the call.
    Runs.push_back({name, params, ActiveGrid});
    if (Fail) throw OvintraError(QStringLiteral("Štampač nije dostupan."));
}

void HistoryTest::SetUp() {
    ModuleTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    hostdb::FillReferenceData(Conn());
    HResourcesDM->SetZConnection(&Conn());
    Console = host::MakeIntf<TPrintConsole>();
    // Both pointers share one object; the typed one lets tests reach Runs and Fail.
    GlobalConsole = host::TIntfPtr<host::IConsole>(Console.get());
}

void HistoryTest::TearDown() {
    if (HResourcesDM) {
        for (db::TZQuery* query : HResourcesDM->DataSets()) {
            // A pending edit or insert is dropped before the close, and the sort order is cleared
            // below so the next test does not inherit it.
            if (query->State() == db::TDataSetState::dsEdit || query->State() == db::TDataSetState::dsInsert)
                query->Cancel();
            query->Close();
            query->SetSortedFields(QString());
        }
        HResourcesDM->SetZConnection(nullptr);
    }
    GlobalConsole.reset();
    Console.reset();
    now_.reset();
    ModuleTest::TearDown();
}

// The code is the row count plus one, padded to three digits, so the third employee gets 003;
// codes stay distinct as long as no employee is deleted in between. The same value fills the
// personal identificator, and `from` fills both start dates.
int HistoryTest::AddEmployee(const QString& firstname, const QString& lastname, QDate from, QDate to, int py, int pm,
                             int pd) {
    Conn().ExecSQL(
        "INSERT INTO employee (code, personalidentificator, firstname, lastname, communitycode, contracttype, "
        "workingfromdate, "
        "workingtodate, startworkingdate, previousworkingyears, previousworkingmonths, previousworkingdays) "
        "VALUES (:code, :code, :first, :last, '101', 'Neodređeno', :from, :to, :from, :py, :pm, :pd)",
        {{"code", QStringLiteral("%1").arg(Count("SELECT COUNT(*) FROM employee") + 1, 3, 10, QLatin1Char('0'))},
         {"first", firstname},
         {"last", lastname},
         {"from", from},
         {"to", to},
         {"py", py},
         {"pm", pm},
         {"pd", pd}});
    return static_cast<int>(Conn().GetLastInsertID());
}

void HistoryTest::AddPeriod(int employee, const QVariant& employer, QDate start, QDate end, bool related) {
    Conn().ExecSQL(
        "INSERT INTO employeepreviousworking (employeeid, employer, workingstartdate, workingenddate, relatedcompany, "
        "contribution4) VALUES (:id, :employer, :start, :end, :related, 'N')",
        {{"id", employee},
         {"employer", employer},
         {"start", start},
         {"end", end},
         {"related", related ? QStringLiteral("Y") : QStringLiteral("N")}});
}

void HistoryTest::OpenEmployee(int id) {
    db::TZQuery& employees = *HResourcesDM->EmployeeZQ;
    employees.Close();
    employees.SetSQL(QStringList{
        QStringLiteral("SELECT e.*, (e.previousworkingyears + 0) AS WorkingYears"),
        QStringLiteral("FROM employee AS e LEFT JOIN workingstate AS ws ON e.workingstateid = ws.workingstateid"),
        QStringLiteral("WHERE e.employeeid = %1").arg(id)});
    employees.Open();
}

void HistoryTest::SetNow(const QDateTime& now) {
    // The old hook must go before the new one is made. Plain assignment would construct the new
    // hook first and destroy the old one after it.
    now_.reset();
    now_ = std::make_unique<host::TScopedHook<host::TClockHook>>(host::SetClockHook, [now] { return now; });
}

}  // namespace ovintra::hresources::hrtest
