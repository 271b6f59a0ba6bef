#pragma once

// What the module's tests share: a stand-in console and security module (the
// real console is a separate program), a database with the host schema, a
// fixed clock and recorded message boxes.

#include "TestDatabase.h"
#include "host/Clock.h"
#include "host/DocumentPrint.h"
#include "host/Hooks.h"
#include "host/Interfaces.h"
#include "host/MessageBoxes.h"
#include "host/UserRights.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

class QTableView;

namespace ovintra::hresources::hrtest {

// Its user holds every right unless a test takes some away.
class TStandinSecurity : public host::TInterfacedObject, public host::ISecurityModule, public host::IUserRights {
public:
    explicit TStandinSecurity(db::TZConnection* connection) : connection_(connection) {}
    bool QueryInterface(const host::TGUID& iid, void** out) override;
    db::TZConnection* GetConnection() override { return connection_; }
    void Connect() override;
    bool GetUser(host::TUserDesc& user, bool byId) override;
    bool HasRight(const QString& right) override { return Rights.contains(right); }
    QString GetRoleName() override { return Role; }

    static QStringList AllRights();
    QStringList Rights = AllRights();
    QString Role = QStringLiteral("Administrator");
    int ConnectCalls = 0;
    int CurrentUserId = 7;
    QMap<int, host::TUserDesc> Users;

private:
    db::TZConnection* connection_;
};

class TStandinConsole : public host::TInterfacedObject, public host::IConsole {
public:
    bool QueryInterface(const host::TGUID& iid, void** out) override;
    void RunModule(const QString& name, const QString& params) override;
    QTableView* GetActiveGrid() override { return ActiveGrid; }
    void SetActiveGrid(QTableView* grid) override { ActiveGrid = grid; }
    bool FindModule(const host::TGUID& iid, void** out) override;

    host::TIntfPtr<TStandinSecurity> Security;
    // Answered as the console's wizard for whole documents when set.
    host::TIntfPtr<host::IDocumentPrint> DocumentPrint;
    QTableView* ActiveGrid = nullptr;
    QStringList RunModuleCalls;
};

// The day the tests' clock shows.
inline const QDate kToday(2024, 3, 15);

// A fixture on a fresh database with the host schema on each engine, the clock
// fixed at kToday and every message box recorded and answered with Answer.
class ModuleTest : public ovintra::test::EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    db::TZConnection& Conn() { return *conn_; }
    // Inserts an employee with the required columns filled; returns its key.
    int AddEmployee(const QString& code, const QString& lastname = QStringLiteral("Petrović"),
                    const QString& personalidentificator = QString());
    int Count(const QString& sql);
    // A stored setting, empty QVariant when absent.
    QVariant Setting(const QString& section, const QString& ident);

    std::vector<host::TMessageBoxRequest> Boxes;
    host::TModalResult Answer = host::TModalResult::Yes;

private:
    std::unique_ptr<db::TZConnection> conn_;
    std::unique_ptr<host::TScopedHook<host::TClockHook>> clock_;
    std::unique_ptr<host::TScopedHook<host::TMessageBoxHook>> boxes_;
};

}  // namespace ovintra::hresources::hrtest
