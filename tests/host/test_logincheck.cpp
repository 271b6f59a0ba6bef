// The host's login check over employeelogin rows on both engines.

#include "HostDatabaseFixture.h"
#include "TestDatabase.h"
#include "host/LoginCheck.h"
#include "hostdb/SchemaInstall.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

using namespace ovintra;

namespace {

// Covers password hashing by itself, then the login and card lookups against employeelogin rows on
// each engine. AddLogin stores whatever text it is given, a real hash or plain text, and
// VerifyEmployeeLogin and FindEmployeeByCardId read it back over the same connection. Tricky mixes
// quotes, a backslash, a letter outside ASCII and SQL comment marks, so a slip in escaping or
// encoding would change it and break the match.
const QString Tricky = QStringLiteral("O'Brien \\ \"š\" ;--");

class LoginCheck : public test::HostDatabaseTest {
protected:
    // The values are bound as parameters, so quotes in them need no escaping. Without the last
    // argument the QVariant is empty and the row gets no card identifier.
    void AddLogin(int employeeid, const QString& password, const QVariant& idstring = {}) {
        conn->ExecSQL("INSERT INTO employeelogin (employeeid, `password`, idstring) VALUES (:e, :p, :i)",
                      {{"e", employeeid}, {"p", password}, {"i", idstring}});
    }
};

}  // namespace

TEST(PasswordHash, IsArgon2idWithAtLeastTheInteractiveCostAndAFreshSalt) {
    const QString first = host::HashPassword("lozinka");
    const QString second = host::HashPassword("lozinka");
    // Each hash has its own salt, so two hashes of one password differ and can only be checked
    // through PasswordMatches, not by comparing texts.
    EXPECT_NE(first, second);
    EXPECT_LE(first.size(), 128);
    // The hash text carries its own cost: m is memory in KiB and t the number of passes. Both are
    // captured as numbers so that a higher cost still passes; 65536 KiB is 64 MiB.
    const auto m = QRegularExpression(R"(^\$argon2id\$v=19\$m=(\d+),t=(\d+),p=1\$)").match(first);
    ASSERT_TRUE(m.hasMatch()) << first.toStdString();
    EXPECT_GE(m.captured(1).toInt(), 65536);
    EXPECT_GE(m.captured(2).toInt(), 2);
    EXPECT_FALSE(first.contains("lozinka"));
    EXPECT_TRUE(host::PasswordMatches(first, "lozinka"));
    EXPECT_TRUE(host::PasswordMatches(second, "lozinka"));
}

TEST(PasswordHash, MatchesOnlyTheExactText) {
    const QString empty = host::HashPassword("");
    const QString tricky = host::HashPassword(Tricky);
    struct Case {
        const QString* stored;
        QString password;
        bool matches;
    } cases[] = {
        {&empty, "", true},
        {&empty, " ", false},
        {&tricky, Tricky, true},
        {&tricky, Tricky.toUpper(), false},
        {&tricky, Tricky + " ", false},
        {&tricky, Tricky.chopped(1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.password.toStdString());
        EXPECT_EQ(host::PasswordMatches(*c.stored, c.password), c.matches);
    }
}

TEST(PasswordHash, NoValueThatIsNotAHashMatches) {
    const QString hash = host::HashPassword("tajna");
    // The plain "tajna" equals the password, so a simple text comparison would wrongly accept it.
    // The others are a null and an empty text, a hash cut short, a bare prefix, an overlong text
    // and one whose first character is not ASCII.
    for (const QString& stored :
         {QString(), QString(""), QString("tajna"), hash.left(hash.size() - 5), QString("$argon2id$tajna"),
          hash + QString(200, 'x'), QString(hash).replace(0, 1, "š")}) {
        SCOPED_TRACE(stored.toStdString());
        EXPECT_FALSE(host::PasswordMatches(stored, "tajna"));
    }
}

TEST_P(LoginCheck, AcceptsTheRightPasswordOnlyForItsEmployee) {
    AddLogin(7, host::HashPassword(Tricky));
    AddLogin(8, host::HashPassword(""));
    AddLogin(9, "legacy");  // clear text of older data
    EXPECT_TRUE(host::VerifyEmployeeLogin(*conn, 7, Tricky));
    EXPECT_FALSE(host::VerifyEmployeeLogin(*conn, 7, "o'brien \\ \"š\" ;--"));
    EXPECT_FALSE(host::VerifyEmployeeLogin(*conn, 7, ""));
    EXPECT_FALSE(host::VerifyEmployeeLogin(*conn, 8, Tricky)) << "another employee's password";
    EXPECT_TRUE(host::VerifyEmployeeLogin(*conn, 8, ""));
    EXPECT_FALSE(host::VerifyEmployeeLogin(*conn, 9, "legacy")) << "a clear-text value is no hash";
    EXPECT_FALSE(host::VerifyEmployeeLogin(*conn, 10, "")) << "no login row";
    // FindEmployeeByCardId answers 0 for an unknown card, so 0 must not log anyone in even with an
    // empty password.
    EXPECT_FALSE(host::VerifyEmployeeLogin(*conn, 0, ""));
}

TEST_P(LoginCheck, FindsTheEmployeeOfACardByItsExactIdentifier) {
    AddLogin(3, "x", "00AB'CD");
    AddLogin(4, "y");
    EXPECT_EQ(host::FindEmployeeByCardId(*conn, "00AB'CD"), 3);
    // A column collation that ignores case, as is usual in MySQL, would find employee 3 here; the
    // identifier has to match letter for letter.
    EXPECT_EQ(host::FindEmployeeByCardId(*conn, "00ab'cd"), 0);
    EXPECT_EQ(host::FindEmployeeByCardId(*conn, "00AB"), 0);
    EXPECT_EQ(host::FindEmployeeByCardId(*conn, "' OR '1'='1"), 0);
    EXPECT_EQ(host::FindEmployeeByCardId(*conn, ""), 0) << "an unbound login row has no identifier";
}

OVINTRA_INSTANTIATE_ENGINES(LoginCheck);
