// ovintra-admin verify-login as an administrator runs it: the password on
// standard input, the answer in the exit code.

#include "HostDatabaseFixture.h"
#include "TestDatabase.h"
#include "host/LoginCheck.h"
#include "hostdb/SchemaInstall.h"

#include <gtest/gtest.h>

#include "AdminProcess.h"

#include <QProcess>

using namespace ovintra;

namespace {

using test::Outcome;

// Checks how the tool answers whether a password fits an employee's code. The fixture inserts
// employees and stored logins directly, and each call feeds a password on standard input and reads
// the exit code: 0 for accepted, 1 for refused, 2 for a command line it cannot use. The tests also
// search the output, so that the password does not leak into a message.
Outcome VerifyLogin(const QStringList& args, const QByteArray& input) {
    return test::RunAdmin(QStringList{"verify-login"} + args, input);
}

// Quotes, a backslash, spaces and a letter outside ASCII show that the input is read as UTF-8 and
// compared unchanged.
const QString Secret = QStringLiteral("Šifra 'x' \\ \"7\"");

class AdminVerifyLogin : public test::HostDatabaseTest {
protected:
    int AddEmployee(const QString& code) {
        conn->ExecSQL(
            "INSERT INTO employee (code, firstname, lastname, workingfromdate, workingtodate, contracttype, "
            "startworkingdate) VALUES (:code, 'Ana', 'Anić', :d, :d, 'Neodređeno', :d)",
            {{"code", code}, {"d", QDate(2020, 1, 1)}});
        return static_cast<int>(conn->GetLastInsertID());
    }
    // Stores the text exactly as given, so the test decides whether the row holds a hash or
    // something else.
    void AddLogin(int employeeid, const QString& stored) {
        conn->ExecSQL("INSERT INTO employeelogin (employeeid, `password`) VALUES (:e, :p)",
                      {{"e", employeeid}, {"p", stored}});
    }
};

}  // namespace

TEST_P(AdminVerifyLogin, ExitCodeSaysWhetherTheCheckAcceptsThePassword) {
    AddLogin(AddEmployee("0001"), host::HashPassword(Secret));
    // An empty password that was hashed and stored is a real password: empty input is accepted
    // here, while a single space is not.
    AddLogin(AddEmployee("0002"), host::HashPassword(""));
    // The stored value is not a hash, so typing the very same text is still refused.
    AddLogin(AddEmployee("0003"), "legacy");  // clear text of older data
    AddEmployee("0004");                      // no login row
    AddEmployee("0005");
    // The table treats a code with a trailing space as equal to the one without it, so the second
    // insert breaks the uniqueness rule.
    EXPECT_THROW(AddEmployee("0005 "), db::DatabaseError) << "one code per employee, as the tables compare";
    const QByteArray secret = Secret.toUtf8();
    struct Case {
        const char* code;
        // The password is the first line without its line end, whether "\n" or "\r\n", and may
        // also end with the input. A space before the line end belongs to it, so that case expects
        // 1.
        QByteArray input;
        int exit;
    } cases[] = {
        {"0001", secret + "\n", 0},
        {"0001", secret, 0},
        {"0001", secret + "\r\n", 0},
        {"0001", secret + "\nsecond line\n", 0},
        {"0001", secret + " \n", 1},
        {"0001", Secret.toUpper().toUtf8() + "\n", 1},
        {"0001", "\n", 1},
        {"0001", "", 1},
        {"0002", "\n", 0},
        {"0002", "", 0},
        {"0002", " \n", 1},
        {"0003", "legacy\n", 1},
        {"0004", "\n", 1},
        {"0005", "\n", 1},
        {"9999", secret + "\n", 1},
        {"000", secret + "\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " <" + c.input.toStdString() + ">");
        const Outcome r = VerifyLogin({"--database", url(), "--employee", c.code}, c.input);
        EXPECT_EQ(r.code, c.exit) << r.err.toStdString();
        EXPECT_FALSE((r.out + r.err).contains(Secret)) << "the password is never shown";
        // Error text and exit code go together: a refusal explains itself and an acceptance stays
        // silent.
        EXPECT_EQ(r.err.isEmpty(), c.exit == 0) << r.err.toStdString();
    }
}

TEST(AdminVerifyLoginUsage, RefusesMissingOptionsAndAPasswordOnTheCommandLine) {
    // Besides missing or empty options, the list passes the password as a plain word and as an
    // option. Both are refused, since a command line can be seen in the system's process list.
    const QStringList cases[] = {
        {},
        {"--employee", "0001"},
        {"--database", "sqlite::memory:"},
        {"--database", "sqlite::memory:", "--employee", ""},
        {"--database", "sqlite::memory:", "--employee", "0001", "tajna"},
        {"--database", "sqlite::memory:", "--employee", "0001", "--password", "tajna"},
        {"--database", "postgres://u@h/db", "--employee", "0001"},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const Outcome r = VerifyLogin(args, "tajna\n");
        EXPECT_EQ(r.code, 2);
        EXPECT_FALSE(r.err.trimmed().isEmpty());
        EXPECT_TRUE(r.out.isEmpty());
        // The word is on standard input in each case and on the command line in two, so the
        // message may not quote the surplus argument back.
        EXPECT_FALSE(r.err.contains("tajna"));
    }
    const Outcome help = VerifyLogin({"--help"}, {});
    EXPECT_EQ(help.code, 0);
    EXPECT_TRUE(help.out.contains("--employee"));
}

OVINTRA_INSTANTIATE_ENGINES(AdminVerifyLogin);
