// The console executable with the real personnel module, as a user starts it:
// the embedded demo database it makes on first run, the employee list after the
// search, an employee opened, and the list and form of a "Pregled" user on the
// embedded database and, with the user's own account, on the server.

#include "AdminProcess.h"
#include "ConsoleProcess.h"
#include "TestDatabase.h"
#include "platform/db/TZConnection.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSet>
#include <QUuid>

#include <utility>
#include <vector>

using namespace ovintra;
using namespace ovintra::console::test;

namespace {

// The list's columns that show protected data: a "Pregled" user's list has all the others.
const QStringList kProtectedColumns = {"JMBG", "Adresa", "Grad", "Telefon", "Račun u banci"};
constexpr int kEmployee = 7;

struct Stored {
    QString lastName, pid;
    std::int64_t employees = -1;
};

Stored Read(const QString& url) {
    auto conn = db::TZConnection::FromUrl(url);
    conn->Connect();
    Stored stored;
    auto count = conn->OpenCursor("SELECT COUNT(*) FROM employee");
    if (count->Next()) stored.employees = count->Int64(0);
    auto row = conn->OpenCursor("SELECT lastname, personalidentificator FROM employee WHERE employeeid = :id",
                                {{"id", kEmployee}});
    if (row->Next()) {
        stored.lastName = QString::fromUtf8(row->Text(0));
        stored.pid = QString::fromUtf8(row->Text(1));
    }
    return stored;
}

class RealModuleConsole : public ::testing::Test {
protected:
    // Runs the search (F5) and opens the employee; the state of what the window showed.
    QJsonObject ListAndOpen(const QStringList& more = {}) {
        const QString shot = home.filePath("console.png");
        const QString state = home.filePath("console.json");
        QFile::remove(state);
        const ProcessResult run =
            RunConsole(CONSOLE_BINARY,
                       QStringList{"--module-dir", REAL_MODULE_DIR, "--press", "F5", "--open-employee",
                                   QString::number(kEmployee), "--screenshot", shot, "--state", state} +
                           more,
                       ConsoleEnvironment(home));
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        // A box would have stood in the user's way (off screen its text goes to stderr).
        EXPECT_FALSE(run.errors.contains("ovintra-console:")) << run.errors.toStdString();
        EXPECT_FALSE(QImage(shot).isNull());
        return ReadState(state);
    }
    // The opened employee's form, as its one dialog.
    static QJsonObject Form(const QJsonObject& state) {
        const QJsonArray dialogs = state["dialogs"].toArray();
        EXPECT_EQ(dialogs.size(), 1);
        return dialogs.isEmpty() ? QJsonObject() : dialogs[0].toObject();
    }
    static QStringList Columns(const QJsonObject& state) { return Strings(state["grid"].toObject()["columns"]); }
    static int Rows(const QJsonObject& state) { return state["grid"].toObject()["rows"].toInt(-1); }
    // A "Pregled" user's list: every column but the protected ones, the protected entries masked.
    static void ExpectViewerSees(const QJsonObject& state, const QStringList& adminColumns, const Stored& stored) {
        EXPECT_EQ(state["role"].toString(), "Pregled");
        QStringList expected = adminColumns;
        for (const QString& column : kProtectedColumns) expected.removeAll(column);
        EXPECT_EQ(Columns(state), expected);
        const QJsonObject entries = Form(state)["entries"].toObject();
        EXPECT_EQ(entries["LastnameDBE"].toString(), stored.lastName);
        for (const char* entry : {"PIDDBE", "AddressDBE", "PhoneDBE", "BankAccountDBE"}) {
            EXPECT_TRUE(entries.contains(entry)) << entry;
            EXPECT_TRUE(entries[entry].toString().startsWith(QString::fromUtf8("•"))) << entry;
        }
        EXPECT_FALSE(Strings(Form(state)["pages"]).contains("Istorija izmena"));
    }

    // A "Pregled" user on the server database with its own account, which goes at the test's end.
    void AddAccount(const QString& url, const QString& login, const QString& password) {
        const test::Outcome added =
            test::RunAdmin({"user", "add", login, "--role", "Pregled", "--database", url}, password.toUtf8() + "\n");
        accounts.push_back({url, login});
        ASSERT_EQ(added.code, 0) << added.err.toStdString();
    }
    void TearDown() override {
        for (const auto& [url, login] : accounts) {
            auto root = db::TZConnection::FromUrl(url);
            root->Connect();
            root->ExecSQL(QString("DROP USER IF EXISTS '%1'@'%'").arg(login));
        }
    }
    // A console settings file that logs in to the server database with the account's own login and password.
    QString AccountSettings(const QString& url, const QString& login, const QString& password) {
        db::ConnectionSettings account = db::ConnectionSettings::Parse(url);
        account.user = login;
        QFile ini(home.filePath(login + ".ini"));
        EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QString("[database]\nurl=%1\npassword=%2\n").arg(account.DisplayUrl(), password).toUtf8());
        return ini.fileName();
    }

    QTemporaryDir home;
    std::vector<std::pair<QString, QString>> accounts;  // url, login
};

}  // namespace

TEST_F(RealModuleConsole, TheDemoDatabaseListsItsEmployeesAndOpensOneForItsMakerAndForAViewer) {
    // The first run makes the embedded demo database; its maker is its administrator.
    const QJsonObject admin = ListAndOpen();
    const QString url = "sqlite:" + home.filePath("data/ovintra/ovintra.db");
    ASSERT_TRUE(QFileInfo::exists(home.filePath("data/ovintra/ovintra.db")));
    const Stored stored = Read(url);
    ASSERT_EQ(stored.employees, 200);
    EXPECT_EQ(admin["module"].toString(), "Kadrovi");
    EXPECT_EQ(admin["role"].toString(), "Administrator");
    // The search finds every employee; opening one leaves the list on it.
    const ProcessResult listed = RunConsole(CONSOLE_BINARY,
                                            {"--module-dir", REAL_MODULE_DIR, "--press", "F5", "--screenshot",
                                             home.filePath("list.png"), "--state", home.filePath("list.json")},
                                            ConsoleEnvironment(home));
    ASSERT_EQ(listed.exitCode, 0) << listed.errors.toStdString();
    EXPECT_EQ(Rows(ReadState(home.filePath("list.json"))), 200);
    EXPECT_EQ(Rows(admin), 1);
    // A key nobody has opens nothing and says so; the list stays as the search left it.
    const ProcessResult missing =
        RunConsole(CONSOLE_BINARY,
                   {"--module-dir", REAL_MODULE_DIR, "--press", "F5", "--open-employee", "99999", "--screenshot",
                    home.filePath("missing.png"), "--state", home.filePath("missing.json")},
                   ConsoleEnvironment(home));
    EXPECT_EQ(missing.exitCode, 0) << missing.errors.toStdString();
    EXPECT_TRUE(missing.errors.contains("Nema zaposlenog sa ID 99999")) << missing.errors.toStdString();
    const QJsonObject afterMissing = ReadState(home.filePath("missing.json"));
    EXPECT_TRUE(afterMissing["dialogs"].toArray().isEmpty());
    EXPECT_EQ(Rows(afterMissing), 200);
    const QStringList adminColumns = Columns(admin);
    for (const QString& column : QStringList{"Prezime", "Ime", "Kod"} + kProtectedColumns)
        EXPECT_TRUE(adminColumns.contains(column)) << column.toStdString();

    const QJsonObject form = Form(admin);
    EXPECT_EQ(form["title"].toString(), "Detalji o zaposlenom");
    EXPECT_TRUE(Strings(form["pages"]).contains("Istorija izmena"));
    EXPECT_EQ(form["entries"].toObject()["LastnameDBE"].toString(), stored.lastName);
    EXPECT_EQ(form["entries"].toObject()["PIDDBE"].toString(), stored.pid);
    for (const char* page : {"console-GeneralTS.png", "console-JobTS.png", "console-HistoryTS.png"})
        EXPECT_FALSE(QImage(home.filePath(page)).isNull()) << page;

    // On the embedded database the role follows the operating-system user.
    const test::Outcome role = test::RunAdmin({"user", "role", admin["user"].toString(), "Pregled", "--database", url});
    ASSERT_EQ(role.code, 0) << role.err.toStdString();
    QFile::remove(home.filePath("console-HistoryTS.png"));
    ExpectViewerSees(ListAndOpen(), adminColumns, stored);
    EXPECT_FALSE(QFileInfo::exists(home.filePath("console-HistoryTS.png"))) << "a closed page was opened";
}

TEST_F(RealModuleConsole, AViewerAccountOnTheServerSeesTheListWithoutTheProtectedColumns) {
    OVINTRA_REQUIRE_ENGINE(db::Engine::MySQL);
    const QString url = ovintra::test::NewDatabaseUrl(db::Engine::MySQL);
    const test::Outcome init = test::RunAdmin({"init", "--database", url, "--demo", "30"});
    ASSERT_EQ(init.code, 0) << init.err.toStdString();
    const Stored stored = Read(url);
    // The administrator's console (the account that made the database), for the columns the list has.
    const QJsonObject admin = ListAndOpen({"--database", url});
    ASSERT_EQ(admin["role"].toString(), "Administrator");

    const QString login = "ovt_" + QUuid::createUuid().toString(QUuid::Id128).left(12);
    const QString password = "Pregled-7 lozinka";
    ASSERT_NO_FATAL_FAILURE(AddAccount(url, login, password));

    // The user's console logs in with the user's own account.
    const QString ini = AccountSettings(url, login, password);
    const QJsonObject viewer = ListAndOpen({"--settings", ini});
    EXPECT_EQ(viewer["user"].toString(), login);
    EXPECT_EQ(Rows(viewer), 1);
    ExpectViewerSees(viewer, Columns(admin), stored);

    const ProcessResult listed =
        RunConsole(CONSOLE_BINARY,
                   {"--settings", ini, "--module-dir", REAL_MODULE_DIR, "--press", "F5", "--screenshot",
                    home.filePath("list.png"), "--state", home.filePath("list.json")},
                   ConsoleEnvironment(home));
    ASSERT_EQ(listed.exitCode, 0) << listed.errors.toStdString();
    EXPECT_EQ(Rows(ReadState(home.filePath("list.json"))), 30);
}

// The administrator makes the database and adds a user before starting a console
// of his own: that console is still the administrator's (it lists every employee
// with the protected columns), and the user's has the user's role. On the server
// the administrator is the account that ran init and user add, on an embedded
// file the operating-system user who did.
class AdministratorWhoAddsUsersFirst : public RealModuleConsole {
protected:
    // Runs the search (F5); the state of the list.
    QJsonObject List(const QStringList& more, const QProcessEnvironment& env) {
        const QString state = home.filePath("list.json");
        QFile::remove(state);
        const ProcessResult run = RunConsole(CONSOLE_BINARY,
                                             QStringList{"--module-dir", REAL_MODULE_DIR, "--press", "F5",
                                                         "--screenshot", home.filePath("list.png"), "--state", state} +
                                                 more,
                                             env);
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        EXPECT_FALSE(run.errors.contains("ovintra-console:")) << run.errors.toStdString();
        return ReadState(state);
    }
    static void ExpectAdministratorSees(const QJsonObject& state, const QString& login) {
        EXPECT_EQ(state["user"].toString(), login);
        EXPECT_EQ(state["role"].toString(), "Administrator");
        EXPECT_EQ(Rows(state), 30);
        for (const QString& column : kProtectedColumns)
            EXPECT_TRUE(Columns(state).contains(column)) << column.toStdString();
    }
    const QString viewer = "ovt_" + QUuid::createUuid().toString(QUuid::Id128).left(12);
};

TEST_F(AdministratorWhoAddsUsersFirst, OnTheServer) {
    OVINTRA_REQUIRE_ENGINE(db::Engine::MySQL);
    const QString url = ovintra::test::NewDatabaseUrl(db::Engine::MySQL);
    const test::Outcome init = test::RunAdmin({"init", "--database", url, "--demo", "30"});
    ASSERT_EQ(init.code, 0) << init.err.toStdString();
    const QString password = "Pregled-7 lozinka";
    ASSERT_NO_FATAL_FAILURE(AddAccount(url, viewer, password));

    const QJsonObject admin = List({"--database", url}, ConsoleEnvironment(home));
    ExpectAdministratorSees(admin, db::ConnectionSettings::Parse(url).user);

    const QString ini = AccountSettings(url, viewer, password);
    const QJsonObject opened = ListAndOpen({"--settings", ini});
    EXPECT_EQ(opened["user"].toString(), viewer);
    ExpectViewerSees(opened, Columns(admin), Read(url));
    EXPECT_EQ(Rows(List({"--settings", ini}, ConsoleEnvironment(home))), 30);
}

TEST_F(AdministratorWhoAddsUsersFirst, OnAnEmbeddedFile) {
    const QString file = home.filePath("data/ovintra/ovintra.db");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    const QString url = "sqlite:" + file;
    const QProcessEnvironment env = ConsoleEnvironment(home);
    const test::Outcome init = test::RunAdmin({"init", "--database", url, "--demo", "30"}, {}, env);
    ASSERT_EQ(init.code, 0) << init.err.toStdString();
    const test::Outcome added =
        test::RunAdmin({"user", "add", viewer, "--role", "Pregled", "--database", url}, {}, env);
    ASSERT_EQ(added.code, 0) << added.err.toStdString();

    // The console's own database, as the one who made it.
    const QJsonObject admin = List({}, env);
    ASSERT_FALSE(admin["user"].toString().isEmpty());
    ExpectAdministratorSees(admin, admin["user"].toString());
    EXPECT_TRUE(added.out.contains("vaš korisnik " + admin["user"].toString())) << added.out.toStdString();

    QProcessEnvironment asViewer = env;
    asViewer.insert("USER", viewer);
    const QJsonObject listed = List({}, asViewer);
    EXPECT_EQ(listed["user"].toString(), viewer);
    EXPECT_EQ(listed["role"].toString(), "Pregled");
    EXPECT_EQ(Rows(listed), 30);
    QStringList expected = Columns(admin);
    for (const QString& column : kProtectedColumns) expected.removeAll(column);
    EXPECT_EQ(Columns(listed), expected);
}
