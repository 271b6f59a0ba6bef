#pragma once

// What the length-of-service and history-editor tests share: the module's data
// module on a fresh host database, a console that records the print wizard's
// runs (and can fail them), and helpers that store employees and their
// previous employment.

#include "ModuleTestSupport.h"
#include "host/Clock.h"
#include "host/Hooks.h"

#include <QDateTime>
#include <QPointer>
#include <QTableView>
#include <QVariant>

#include <memory>

namespace ovintra::hresources::hrtest {

class TPrintConsole : public TStandinConsole {
public:
    void RunModule(const QString& name, const QString& params) override;

    struct Run {
        QString name;
        QString params;
        QTableView* activeGrid;
    };
    std::vector<Run> Runs;
    bool Fail = false;
};

class HistoryTest : public ModuleTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Stores an employee; dates without time. Returns its key.
    int AddEmployee(const QString& firstname, const QString& lastname, QDate from, QDate to, int py = 0, int pm = 0,
                    int pd = 0);
    // employer: a QString, or a null QVariant for no employer.
    void AddPeriod(int employee, const QVariant& employer, QDate start, QDate end, bool related = false);
    // Loads EmployeeZQ with the one employee, as opening an employee does.
    void OpenEmployee(int id);
    // Fixes "now" for the rest of the test.
    void SetNow(const QDateTime& now);

    host::TIntfPtr<TPrintConsole> Console;

private:
    std::unique_ptr<host::TScopedHook<host::TClockHook>> now_;
};

}  // namespace ovintra::hresources::hrtest
