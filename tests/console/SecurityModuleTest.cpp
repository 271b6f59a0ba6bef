/*
 * Runs the console's login against real databases: which hostuser row the operator gets, which
 * role and rights follow from it, and how a server password is obtained. The first fixture
 * installs the schema through one connection, then hands each new security module a connection of
 * its own, so modules share state only through the database. The tests act as a second console by
 * making another module, and change roles behind the modules with plain SQL. A second fixture
 * covers password logins on MySQL alone, and a last test splits operating-system names without a
 * database.
 */
#include "ConsoleTestSupport.h"

#include "TestDatabase.h"
#include "console/DatabaseSetup.h"
#include "console/SecurityModule.h"
#include "host/OperatingSystemUser.h"
#include "host/UserRights.h"
#include "hostdb/SchemaInstall.h"

#include <gtest/gtest.h>

#include <QUuid>

using namespace ovintra;
using namespace ovintra::console;

namespace {

class SecurityModuleTest : public ovintra::test::EngineTest {
protected:
    // The base SetUp may skip the test or fail fatally, and neither stops this function by itself.
    // Without the check the schema would be created for an engine the test isn't going to use.
    void SetUp() override {
        EngineTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        auto conn = NewConnection();
        hostdb::CreateSchema(*conn);
    }
    // The connection is handed over unopened; the module opens it on Connect or on the first
    // GetUser. Each call stands for one more console started on the same database.
    host::TIntfPtr<TSecurityModule> NewModule() {
        return host::MakeIntf<TSecurityModule>(db::TZConnection::FromUrl(url()));
    }
    // COUNT(*) yields a row even when nothing matches, so 0 means no such login, while -1 can only
    // mean that the query gave no row.
    std::int64_t UserRows(const QString& login) {
        auto conn = NewConnection();
        auto cursor = conn->OpenCursor("SELECT COUNT(*) FROM hostuser WHERE login = :login", {{"login", login}});
        return cursor->Next() ? cursor->Int64(0) : -1;
    }
    // The operator as the engine knows it: the OS user on SQLite, the server login on MySQL.
    QString ExpectedLogin() const {
        return engine() == db::Engine::SQLite ? QStringLiteral("ovt_os_user")
                                              : db::ConnectionSettings::Parse(url()).user;
    }
};

}  // namespace

// USER has to be set before the module logs in, because on SQLite it decides the login. On MySQL
// the login comes from the URL and USER has no effect on the expected value.
TEST_P(SecurityModuleTest, MapsTheOperatorToOneHostUserRow) {
    qputenv("USER", "ovt_os_user");
    auto security = NewModule();
    EXPECT_FALSE(security->GetConnection()->Connected());
    security->Connect();
    EXPECT_TRUE(security->GetConnection()->Connected());

    host::TUserDesc user;
    ASSERT_TRUE(security->GetUser(user, false));
    EXPECT_EQ(user.Login, ExpectedLogin());
    EXPECT_GT(user.ID, 0);
    EXPECT_EQ(UserRows(user.Login), 1);

    // A second console on the same database finds the row instead of adding one.
    auto again = NewModule();
    host::TUserDesc second;
    // No Connect call comes before this: GetUser has to log in by itself.
    ASSERT_TRUE(again->GetUser(second, false));
    EXPECT_EQ(second.ID, user.ID);
    EXPECT_EQ(UserRows(user.Login), 1);

    host::TUserDesc byId;
    byId.ID = user.ID;
    // With true the record is looked up by its ID; the Login is still empty here and gets filled
    // from the row.
    ASSERT_TRUE(again->GetUser(byId, true));
    EXPECT_EQ(byId.Login, user.Login);
    EXPECT_EQ(byId.FirstName, user.FirstName);

    host::TUserDesc unknown;
    unknown.ID = 987654;
    unknown.Login = "kept";
    EXPECT_FALSE(again->GetUser(unknown, true));
    EXPECT_EQ(unknown.Login, "kept") << "a user not found leaves the record alone";
}

TEST_P(SecurityModuleTest, ReadsTheRightsOfTheUsersRoleAtLogin) {
    qputenv("USER", "ovt_os_user");
    // Makes a new module on every call, so each result is that of a fresh login and shows role
    // changes made since the last one. The held rights keep the order of the list below, which the
    // comparisons with literal lists rely on.
    auto rightsOf = [this] {
        auto security = NewModule();
        host::TIntfPtr<host::IUserRights> rights = host::QueryIntf<host::IUserRights>(security.get());
        EXPECT_TRUE(rights) << "the security module answers IUserRights";
        QStringList held;
        for (const char* right : {"employees.view", "employees.edit", "protected.view", "protected.edit",
                                  "identity.edit", "history.view", "admin"})
            if (rights->HasRight(right)) held << right;
        return std::pair(rights->GetRoleName(), held);
    };
    // The first user of a database where nobody holds a role made it: its
    // administrator, also beside a user without a role (the demo data's operator).
    NewConnection()->ExecSQL("INSERT INTO hostuser (login, active) VALUES ('operator', 'Y')");
    const auto [firstRole, firstRights] = rightsOf();
    EXPECT_EQ(firstRole, "Administrator");
    EXPECT_EQ(firstRights.size(), 7);

    auto conn = NewConnection();
    // A null role makes the subquery match nothing, since name = NULL is not true for any row. The
    // subquery then yields NULL and the user's roleid is cleared.
    auto setRole = [&](const QVariant& role) {
        conn->ExecSQL(
            "UPDATE hostuser SET roleid = (SELECT roleid FROM hostrole WHERE name = :role) WHERE login = :login",
            {{"role", role}, {"login", ExpectedLogin()}});
    };
    setRole("Pregled");
    EXPECT_EQ(rightsOf(), std::pair(QString("Pregled"), QStringList{"employees.view"}));
    // Without a role nothing at all; the role's rights are read, not its name.
    setRole(QVariant());
    EXPECT_EQ(rightsOf(), std::pair(QString(), QStringList{}));
    conn->ExecSQL("INSERT INTO hostrole (name) VALUES ('Pregled istorije')");
    // The SELECT picks up the roleid the database generated for the role just inserted, so the
    // test needs no fixed ID.
    conn->ExecSQL(
        "INSERT INTO hostroleright (roleid, rightname) SELECT roleid, 'history.view' FROM hostrole "
        "WHERE name = 'Pregled istorije'");
    setRole("Pregled istorije");
    EXPECT_EQ(rightsOf(), std::pair(QString("Pregled istorije"), QStringList{"history.view"}));

    // A later user of a database that has users gets no role.
    if (engine() == db::Engine::SQLite) {
        // Only on SQLite does a changed USER make another operator; on MySQL the module would log
        // in as the same server account again.
        qputenv("USER", "ovt_second_user");
        EXPECT_EQ(rightsOf(), std::pair(QString(), QStringList{}));
        EXPECT_EQ(UserRows("ovt_second_user"), 1);
    }
}

OVINTRA_INSTANTIATE_ENGINES(SecurityModuleTest);

// Password handling exists only for a server login.
class ServerLoginTest : public ovintra::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        hostdb::CreateSchema(*NewConnection());
    }
};

TEST_P(ServerLoginTest, TakesThePasswordFromTheSettingsOrAsksForIt) {
    // A random login keeps runs on the same server from meeting each other's accounts.
    const QString login = "ovt_" + QUuid::createUuid().toString(QUuid::Id128).left(10);
    const QString password = "Tajna-" + QUuid::createUuid().toString(QUuid::Id128).left(8);
    db::ConnectionSettings settings = db::ConnectionSettings::Parse(url());
    {
        auto admin = NewConnection();
        // MySQL identifies an account by user and host together and prefers the more specific
        // host. Creating all three lets the login work over the socket, over TCP and from another
        // machine, even where an anonymous localhost account exists.
        for (const char* host : {"localhost", "127.0.0.1", "%"}) {
            const QString account = QString("'%1'@'%2'").arg(login, host);
            admin->ExecSQL(QString("CREATE USER %1 IDENTIFIED BY '%2'").arg(account, password));
            admin->ExecSQL(QString("GRANT ALL ON %1.* TO %2").arg(settings.database, account));
        }
    }
    // Keeps the host and database of the test URL but swaps in the new account, so the password
    // can reach the login only through the second setting or the prompt.
    settings.user = login;
    settings.password.clear();
    const QString urlWithoutPassword = settings.DisplayUrl();

    // From the settings file.
    {
        auto conn = OpenConsoleDatabase({urlWithoutPassword, password});
        auto security = host::MakeIntf<TSecurityModule>(std::move(conn));
        host::TUserDesc user;
        ASSERT_TRUE(security->GetUser(user, false));
        EXPECT_EQ(user.Login, login);
    }
    // Asked for when the stored one is wrong; the prompt sees the URL without any password.
    QStringList asked;
    SetPasswordPrompt([&](const QString& shown) {
        asked << shown;
        return std::optional<QString>(password);
    });
    EXPECT_NO_THROW(OpenConsoleDatabase({urlWithoutPassword, "wrong-password"}));
    // Exactly one question: the stored password failed once, and the answer was accepted without
    // asking again.
    ASSERT_EQ(asked.size(), 1);
    EXPECT_FALSE(asked.front().contains("wrong-password"));
    // Cancelled: a clear error that names no password.
    SetPasswordPrompt([](const QString&) { return std::optional<QString>(); });
    try {
        OpenConsoleDatabase({urlWithoutPassword, "wrong-password"});
        ADD_FAILURE() << "a cancelled login opened the database";
    } catch (const db::DatabaseError& error) {
        EXPECT_TRUE(error.message().contains(login));
        EXPECT_FALSE(error.message().contains("wrong-password"));
        EXPECT_FALSE(error.message().contains(password));
    }
    // The prompt is kept outside the test, so it is cleared here before other tests open a
    // database.
    SetPasswordPrompt({});
}

INSTANTIATE_TEST_SUITE_P(Server, ServerLoginTest, ::testing::Values(db::Engine::MySQL), ovintra::test::EngineParamName);

// The name ends at the first comma, and its last word becomes the last name. "Jovan Jovanović
// Zmaj" gives "Jovan Jovanović" and "Zmaj"; a single word such as "root" is all first name.
TEST(OperatingSystemUser, SplitsTheGecosName) {
    struct Case {
        const char* gecos;
        const char* first;
        const char* last;
    };
    const Case cases[] = {
        {"Ana Marić,Soba 12,011 123", "Ana", "Marić"},
        {"Jovan Jovanović Zmaj", "Jovan Jovanović", "Zmaj"},
        {"root", "root", ""},
        {",,,", "", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        QString first, last;
        host::SplitGecosName(QString::fromUtf8(c.gecos), first, last);
        EXPECT_EQ(first, QString::fromUtf8(c.first)) << c.gecos;
        EXPECT_EQ(last, QString::fromUtf8(c.last)) << c.gecos;
    }
}
