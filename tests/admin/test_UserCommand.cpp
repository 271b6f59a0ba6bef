// ovintra-admin user as an administrator runs it: the console's users, their
// roles and, on the server, their own database accounts with the role's
// privileges, kept in step with the user rows; and the console of such an
// account.

#include "AdminProcess.h"
#include "HostDatabaseFixture.h"
#include "ModuleTestSupport.h"
#include "TestDatabase.h"
#include "console/SecurityModule.h"
#include "hresources/data/HResourcesDMUnit.h"
#include "hresources/detail/HResourcesDetailUnit.h"
#include "hresources/module/HResourcesRegistration.h"
#include "hresources/module/HResourcesSnapin.h"
#include "hresources/views/HResourcesNavigatorUnit.h"
#include "hresources/views/HResourcesViewerUnit.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/TZConnection.h"
#include "platform/widgets/TDBEdit.h"
#include "platform/widgets/TDBGrid.h"

#include <gtest/gtest.h>

#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QUuid>

#include <algorithm>

using namespace ovintra;

namespace {

using test::Outcome;

const QString Secret = QStringLiteral("Tajna 'x' \\ \"7\" š");
const char* const kOsOperator = "ovt_operater";

class AdminUserCommand : public test::HostDatabaseTest {
protected:
    void SetUp() override {
        HostDatabaseTest::SetUp();
        if (IsSkipped() || HasFailure()) return;
        conn->ExecSQL(
            "INSERT INTO employee (code, firstname, lastname, personalidentificator, workingfromdate, workingtodate, "
            "contracttype, startworkingdate) VALUES ('001', 'Ana', 'Anić', '0101990710001', :d, :d, 'Neodređeno', :d)",
            {{"d", QDate(2020, 1, 1)}});
        login = "ovt_" + QUuid::createUuid().toString(QUuid::Id128).left(12);
    }
    void TearDown() override {
        if (conn && engine() == db::Engine::MySQL) conn->ExecSQL(QString("DROP USER IF EXISTS '%1'@'%'").arg(login));
    }
    // Run as the operator: on SQLite the operating-system user, on the server the URL's account.
    Outcome User(const QStringList& args, const QByteArray& input = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("USER", kOsOperator);
        return test::RunAdmin(QStringList{"user"} + args + QStringList{"--database", url()}, input, env);
    }
    // Who runs the commands, as the console would name them.
    QString Operator() const {
        return engine() == db::Engine::MySQL ? db::ConnectionSettings::Parse(url()).user : QString(kOsOperator);
    }
    // A user's row: "role|active", "" when there is none.
    QString Row(const QString& of) {
        auto cursor = conn->OpenCursor(
            "SELECT r.name, u.active FROM hostuser AS u LEFT JOIN hostrole AS r ON r.roleid = u.roleid "
            "WHERE u.login = :login",
            {{"login", of}});
        if (!cursor->Next()) return {};
        return (cursor->IsNull(0) ? QString() : QString::fromUtf8(cursor->Text(0))) + "|" +
               QString::fromUtf8(cursor->Text(1));
    }
    QString Row() { return Row(login); }
    bool AccountExists() {
        auto cursor = conn->OpenCursor("SELECT COUNT(*) FROM mysql.user WHERE User = :u", {{"u", login}});
        return cursor->Next() && cursor->Int64(0) > 0;
    }
    // A connection as the user's own account.
    std::unique_ptr<db::TZConnection> AsUser(const QString& password = Secret) {
        db::ConnectionSettings settings = db::ConnectionSettings::Parse(url());
        settings.user = login;
        settings.password = password;
        auto c = std::make_unique<db::TZConnection>(settings);
        c->Connect();
        return c;
    }
    // Whether the server lets the account run the statement.
    static bool Allowed(db::TZConnection& as, const QString& sql) {
        try {
            as.ExecSQL(sql);
            return true;
        } catch (const db::DatabaseError&) {
            return false;
        }
    }
    QString login;
};

}  // namespace

TEST_P(AdminUserCommand, AddChangeAndRemoveKeepTheRowAndTheAccountInStep) {
    Outcome added = User({"add", login, "--role", "Pregled"}, Secret.toUtf8() + "\n");
    ASSERT_EQ(added.code, 0) << added.err.toStdString();
    EXPECT_FALSE(added.out.contains(Secret));
    EXPECT_EQ(Row(), "Pregled|Y");
    Outcome list = User({"list"});
    ASSERT_EQ(list.code, 0) << list.err.toStdString();
    EXPECT_TRUE(list.out.contains(login + "\t" + login + "\tPregled\tda")) << list.out.toStdString();

    if (engine() == db::Engine::MySQL) {
        EXPECT_TRUE(list.out.contains("Pregled\tda\tda")) << list.out.toStdString();
        auto pregled = AsUser();
        // The server itself refuses the protected columns, and any change.
        const struct {
            const char* sql;
            bool allowed;
        } viewer[] = {
            {"SELECT lastname, firstname, code FROM employee", true},
            {"SELECT personalidentificator FROM employee", false},
            {"SELECT account FROM employee", false},
            {"SELECT * FROM employee", false},
            {"SELECT COUNT(*) FROM employee WHERE personalidentificator LIKE '01%'", false},
            {"SELECT * FROM employeepreviousaveragevalue", false},
            {"SELECT * FROM binarydata", false},
            {"SELECT * FROM employeelogin", false},
            {"SELECT * FROM changelog", false},
            {"UPDATE employee SET lastname = 'X'", false},
            {"UPDATE hostuser SET roleid = 1", false},
            {"SELECT login FROM hostuser", true},
        };
        for (const auto& c : viewer) EXPECT_EQ(Allowed(*pregled, c.sql), c.allowed) << c.sql;
        pregled.reset();

        ASSERT_EQ(User({"role", login, "Kadrovik"}).code, 0);
        EXPECT_EQ(Row(), "Kadrovik|Y");
        auto kadrovik = AsUser();
        conn->ExecSQL(
            "INSERT INTO changelog (changedat, tablename, rowkey, kind) VALUES (CURRENT_TIMESTAMP, 'employee', 1, "
            "'U')");
        const struct {
            const char* sql;
            bool allowed;
        } clerk[] = {
            {"SELECT personalidentificator FROM employee", true},
            {"UPDATE employee SET account = '160-1'", true},
            {"SELECT * FROM changelog", true},
            {"INSERT INTO changelog (changedat, tablename, rowkey, kind) VALUES (CURRENT_TIMESTAMP, 'employee', 1, "
             "'U')",
             true},
            // Only the administrator changes the history, options and users.
            {"UPDATE changelog SET kind = 'D'", false},
            {"DELETE FROM changelog", false},
            {"UPDATE hostuser SET roleid = 1", false},
            {"DELETE FROM hostrole", false},
            {"INSERT INTO hostroleright (roleid, rightname) VALUES (2, 'admin')", false},
            // The shared options are read, never written; other users' settings are out of reach.
            {"SELECT section, ident, value FROM hostsettings", true},
            {"INSERT INTO hostsettings (section, ident, value) VALUES ('SC', 'DLL', '/tmp/libx.so')", false},
            {"UPDATE hostsettings SET value = '/tmp/libx.so'", false},
            {"SELECT * FROM hostusersettings", false},
            {"SELECT * FROM hostmysettings", true},
        };
        for (const auto& c : clerk) EXPECT_EQ(Allowed(*kadrovik, c.sql), c.allowed) << c.sql;
        kadrovik.reset();
    }

    ASSERT_EQ(User({"remove", login}).code, 0);
    // The row stays for the history's names, without a role.
    EXPECT_EQ(Row(), "|N");
    if (engine() == db::Engine::MySQL) {
        EXPECT_FALSE(AccountExists());
        EXPECT_THROW(AsUser(), db::DatabaseError);
    }
    // Added again, the same row comes back.
    ASSERT_EQ(User({"add", login, "--role", "Kadrovik"}, "Nova lozinka\n").code, 0);
    EXPECT_EQ(Row(), "Kadrovik|Y");
    const QStringList lines = User({"list"}).out.split('\n');
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(), [&](const QString& line) { return line.startsWith(login + "\t"); }),
        1);
    if (engine() == db::Engine::MySQL) {
        EXPECT_NO_THROW(AsUser("Nova lozinka"));
    }
}

// A schema version changes what a role is granted: the upgrade gives every
// user's account its role's privileges anew, and none an older version gave.
TEST_P(AdminUserCommand, AnUpgradeGivesTheAccountsTheirRolesPrivilegesAnew) {
    if (engine() != db::Engine::MySQL) GTEST_SKIP() << "only a server has accounts";
    ASSERT_EQ(User({"add", login, "--role", "Kadrovik"}, Secret.toUtf8() + "\n").code, 0);
    const QString database = db::ConnectionSettings::Parse(url()).database;
    // As the previous version left the account: writing the shared options, no own settings.
    conn->ExecSQL(QString("GRANT INSERT, UPDATE ON `%1`.`hostsettings` TO '%2'@'%'").arg(database, login));
    conn->ExecSQL(QString("REVOKE ALL PRIVILEGES ON `%1`.`hostmysettings` FROM '%2'@'%'").arg(database, login));
    conn->ExecSQL("UPDATE schemainfo SET version = 4");
    const Outcome upgraded = test::RunAdmin({"upgrade", "--database", url()});
    ASSERT_EQ(upgraded.code, 0) << upgraded.err.toStdString();
    EXPECT_TRUE(upgraded.out.contains(login)) << upgraded.out.toStdString();
    auto kadrovik = AsUser();
    EXPECT_FALSE(Allowed(*kadrovik, "UPDATE hostsettings SET value = '/tmp/libx.so'"));
    EXPECT_TRUE(Allowed(*kadrovik, "SELECT * FROM hostmysettings"));
    EXPECT_TRUE(Allowed(*kadrovik, "UPDATE employee SET account = '160-1'")) << "the role's own privileges stay";
}

TEST_P(AdminUserCommand, RefusalsChangeNothing) {
    const struct {
        QStringList args;
        QByteArray input;
        int code;
        const char* says;
    } cases[] = {
        {{"add", login, "--role", "Nepostojeća"}, "x\n", 1, "nema uloge"},
        {{"add", "bad'name", "--role", "Pregled"}, "x\n", 1, "nije dozvoljeno"},
        {{"add", login}, "x\n", 2, "--role"},
        {{"role", login, "Pregled"}, {}, 1, "nema korisnika"},
        {{"remove", login}, {}, 1, "nema korisnika"},
        {{"frobnicate"}, {}, 2, "nepoznata naredba"},
    };
    for (const auto& c : cases) {
        const Outcome r = User(c.args, c.input);
        EXPECT_EQ(r.code, c.code) << c.args.join(' ').toStdString() << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
        EXPECT_EQ(Row(), "");
        EXPECT_EQ(Row(Operator()), "") << "a refused command wrote the operator's row";
    }
    if (engine() == db::Engine::MySQL) {
        EXPECT_FALSE(AccountExists());
        EXPECT_EQ(User({"add", login, "--role", "Pregled"}, "\n").code, 1) << "an empty password";
        EXPECT_FALSE(AccountExists());
    }
}

TEST_P(AdminUserCommand, AFailureHalfwayIsReportedAndUndone) {
    // The user row cannot be written: the account made before it goes again, and
    // the operator's own row written before it in the same transaction.
    if (engine() == db::Engine::MySQL)
        conn->ExecSQL(QString("CREATE TRIGGER hostuser_refused BEFORE INSERT ON hostuser FOR EACH ROW "
                              "IF NEW.login = '%1' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'upis odbijen'; "
                              "END IF")
                          .arg(login));
    else
        conn->ExecSQL(QString("CREATE TRIGGER hostuser_refused BEFORE INSERT ON hostuser WHEN NEW.login = '%1' "
                              "BEGIN SELECT RAISE(ABORT, 'upis odbijen'); END")
                          .arg(login));
    const Outcome r = User({"add", login, "--role", "Kadrovik"}, Secret.toUtf8() + "\n");
    conn->ExecSQL("DROP TRIGGER hostuser_refused");
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("upis odbijen")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("Ništa nije promenjeno")) << r.err.toStdString();
    EXPECT_EQ(Row(), "");
    EXPECT_EQ(Row(Operator()), "");
    if (engine() == db::Engine::MySQL) {
        EXPECT_FALSE(AccountExists());
    }
}

// Whoever adds users or gives roles administers the database's users (on the
// server the account creates users and grants): without a role of its own it
// becomes the Administrator in the user table with that change, or its console
// would have none once another user holds one. A role it has stays.
TEST_P(AdminUserCommand, TheOperatorWithoutARoleBecomesTheAdministratorWithItsFirstChange) {
    const QString self = Operator();
    const struct {
        const char* state;  // the operator's row before: "" none, else role|active
        const char* after;  // and after the change
    } cases[] = {
        {"", "Administrator|Y"},
        // As a console writes a login it meets once another user has a role.
        {"|Y", "Administrator|Y"},
        {"Kadrovik|Y", "Kadrovik|Y"},
        {"Pregled|Y", "Pregled|Y"},
        // Removed on purpose: it stays removed.
        {"|N", "|N"},
    };
    for (const auto& c : cases) {
        for (const char* action : {"add", "role"}) {
            SCOPED_TRACE(QString("%1 after '%2'").arg(action, c.state).toStdString());
            if (QString(action) == "role") {
                ASSERT_EQ(User({"add", login, "--role", "Pregled"}, Secret.toUtf8() + "\n").code, 0);
            }
            conn->ExecSQL("DELETE FROM hostuser WHERE login = :login", {{"login", self}});
            if (*c.state) {
                const QStringList state = QString(c.state).split('|');
                conn->ExecSQL(
                    "INSERT INTO hostuser (login, firstname, active, roleid) VALUES (:login, :login, :active, "
                    "(SELECT roleid FROM hostrole WHERE name = :role))",
                    {{"login", self}, {"active", state[1]}, {"role", state[0]}});
            }
            const Outcome r = QString(action) == "add"
                                  ? User({"add", login, "--role", "Pregled"}, Secret.toUtf8() + "\n")
                                  : User({"role", login, "Kadrovik"});
            ASSERT_EQ(r.code, 0) << r.err.toStdString();
            EXPECT_EQ(Row(self), c.after);
            EXPECT_EQ(Row(), QString(action) == "add" ? "Pregled|Y" : "Kadrovik|Y");
            const bool made = QString(c.after) != c.state;
            EXPECT_EQ(r.out.contains("Upisan je i vaš korisnik " + self + ", s ulogom Administrator"), made)
                << r.out.toStdString();
            ASSERT_EQ(User({"remove", login}).code, 0);
        }
    }
    // Once it is there, nothing more is said or written.
    conn->ExecSQL("DELETE FROM hostuser WHERE login = :login", {{"login", self}});
    ASSERT_EQ(User({"add", login, "--role", "Pregled"}, Secret.toUtf8() + "\n").code, 0);
    const Outcome again = User({"role", login, "Kadrovik"});
    ASSERT_EQ(again.code, 0) << again.err.toStdString();
    EXPECT_FALSE(again.out.contains("vaš korisnik")) << again.out.toStdString();
    auto rows = conn->OpenCursor("SELECT COUNT(*) FROM hostuser WHERE login = :login", {{"login", self}});
    ASSERT_TRUE(rows->Next());
    EXPECT_EQ(rows->Int64(0), 1);
    // On the server the administrator's own account is not one this program made,
    // nor at its hosts; the list does not call it out of step.
    const Outcome list = User({"list"});
    ASSERT_EQ(list.code, 0) << list.err.toStdString();
    const QString line = list.out.split('\n').filter(QRegularExpression("^" + self + "\t")).value(0);
    EXPECT_TRUE(line.startsWith(self + "\t" + self + "\tAdministrator\tda")) << list.out.toStdString();
    EXPECT_FALSE(line.contains("neusklađeno")) << line.toStdString();
}

// An administrator the console wrote without a role (before anything made it
// the administrator) gives itself the role: on the server its own account keeps
// the privileges it has, which this program did not give.
TEST_P(AdminUserCommand, TheOperatorGivesItsOwnRowARole) {
    const QString self = Operator();
    conn->ExecSQL("INSERT INTO hostuser (login, firstname, active) VALUES (:login, :login, 'Y')", {{"login", self}});
    const Outcome r = User({"role", self, "Administrator"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(Row(self), "Administrator|Y");
    EXPECT_FALSE(r.out.contains("vaš korisnik")) << r.out.toStdString();
    if (engine() == db::Engine::MySQL) {
        EXPECT_TRUE(r.out.contains("Prava vašeg naloga na serveru su ostala")) << r.out.toStdString();
        // Still the account that creates users and grants.
        ASSERT_EQ(User({"add", login, "--role", "Pregled"}, Secret.toUtf8() + "\n").code, 0);
        EXPECT_TRUE(AccountExists());
    }
}

OVINTRA_INSTANTIATE_ENGINES(AdminUserCommand);

// The console of a "Pregled" account: the module on the account's own
// connection searches, lists and opens an employee, the server refusing nothing
// because nothing it would refuse is asked, and nothing protected arrives.
class PregledConsole : public AdminUserCommand {};

TEST_P(PregledConsole, ListsAndOpensEmployeesWithoutTheProtectedColumns) {
    ASSERT_EQ(User({"add", login, "--role", "Pregled"}, Secret.toUtf8() + "\n").code, 0);
    // This connection has only the rights the server gave the account. It moves into the security
    // module, and the forms below work through the same one.
    auto account = AsUser();
    auto security = host::MakeIntf<console::TSecurityModule>(std::move(account));
    auto console = host::MakeIntf<hresources::hrtest::TStandinConsole>();
    console->Security = host::MakeIntf<hresources::hrtest::TStandinSecurity>(security->GetConnection());
    host::TIntfPtr<host::IUserRights> rights = host::QueryIntf<host::IUserRights>(security.get());
    ASSERT_TRUE(rights);
    EXPECT_EQ(rights->GetRoleName(), "Pregled");
    console->Security->Rights.clear();
    for (const QString& right : hresources::hrtest::TStandinSecurity::AllRights())
        if (rights->HasRight(right)) console->Security->Rights << right;
    // Compares the whole list, so a right added to the role by mistake fails here as well.
    EXPECT_EQ(console->Security->Rights, QStringList{"employees.view"});

    // The module finds its console through this global, so it is set before the viewer is loaded
    // and the forms are built.
    hresources::GlobalConsole = console;
    hresources::THResourcesDM& dm = *hresources::HResourcesDM;
    dm.SetZConnection(security->GetConnection());
    host::MakeIntf<hresources::THResourcesViewer>(console.get())->Load(nullptr);
    {
        // The inner block destroys both forms before the clean-up below closes the query and takes
        // the connection away from them.
        hresources::THResourcesViewerForm list;
        list.show();
        hresources::THResourcesNavigatorForm navigator;
        // Searches with no conditions entered, which must find the single employee that SetUp
        // stored.
        navigator.FindButton->click();
        ASSERT_TRUE(dm.EmployeeZQ->Active());
        EXPECT_EQ(dm.EmployeeZQ->RecordCount(), 1);
        EXPECT_EQ(dm.EmployeeZQlastname->AsString(), "Anić");
        // SetUp stored an identity number, so a null here means that the value was not fetched.
        // The field object still exists, and code that refers to it keeps working.
        EXPECT_TRUE(dm.EmployeeZQpersonalidentificator->IsNull());
        // A negative index means that the grid has no such column, so it does not show an empty
        // one.
        EXPECT_LT(list.DBG->ColumnIndexOf("personalidentificator"), 0);
        // Both the first and the last name begin with these letters. The quick search has to work
        // without touching a column the account cannot read.
        list.QuickSearchEdit->setText("An");
        list.QuickSearchRun();
        EXPECT_EQ(dm.EmployeeZQ->RecordCount(), 1);
        auto* form = new hresources::THResourcesDetailForm();
        form->show();
        EXPECT_EQ(form->LastnameDBE->text(), "Anić");
        // The detail form still has the box for the number, but nothing to put in it.
        EXPECT_EQ(form->PIDDBE->text(), "");
        delete form;
    }
    // The data module is a global object that outlives this test. The query is closed while its
    // connection still exists, then full access is put back and the connection cleared, so the
    // next user of the module does not inherit the restricted state.
    dm.EmployeeZQ->Close();
    dm.SetAccess(hresources::TEmployeeAccess::Everything());
    dm.SetZConnection(nullptr);
    hresources::GlobalConsole.reset();
}

// Only MySQL has accounts of its own for users. The separate class lets this test run on that
// engine alone, while the base suite runs on both.
INSTANTIATE_TEST_SUITE_P(Server, PregledConsole, ::testing::Values(db::Engine::MySQL), test::EngineParamName);
