// The settings store on both engines.

#include "HostDatabaseFixture.h"
#include "TestDatabase.h"
#include "host/ProtectedData.h"
#include "host/TDBIniFile.h"
#include "host/UserRights.h"
#include "hostdb/HostRoles.h"
#include "hostdb/RoleGrants.h"
#include "hostdb/SchemaInstall.h"
#include "platform/db/DatabaseError.h"

#include <gtest/gtest.h>

#include <functional>

using namespace ovintra;
using host::TDBIniFile;

namespace {

// Drives TDBIniFile against a real database and checks what comes back through its readers and
// through plain SQL. Most tests write with one object and read with the same or a second one on
// the fixture's connection, while a row count tells an overwrite from an added row. Refused writes
// are checked twice: by the exception and by the old value still being there. The later tests add
// per-user settings, and on MySQL they log in with accounts of their own, so that the server's
// grants, not the program, do the refusing.
class DBIniFileTest : public test::HostDatabaseTest {
protected:
    // Counts the shared options alone. Settings written through OfUser do not show up here, which
    // the per-user test relies on. COUNT(*) gives one row even for an empty table, so the result
    // of Next needs no check.
    long long Rows() {
        auto c = conn->OpenCursor("SELECT COUNT(*) FROM hostsettings");
        c->Next();
        return c->Int64(0);
    }
};

TEST_P(DBIniFileTest, AbsentKeysReadTheirDefaults) {
    TDBIniFile ini(conn.get());
    // The same absent key is read with both defaults, so a reader that returned a fixed value
    // would fail one of the two.
    EXPECT_FALSE(ini.ReadBool("HResources", "CalculateWorkingYears", false));
    EXPECT_TRUE(ini.ReadBool("HResources", "CalculateWorkingYears", true));
    EXPECT_EQ(ini.ReadInteger("SC", "MEM_SIZE", 50), 50);
    EXPECT_EQ(ini.ReadString("SC", "DLL", "none"), "none");
    EXPECT_FALSE(ini.ValueExists("SC", "DLL"));
    EXPECT_EQ(Rows(), 0) << "reading creates no keys";
}

TEST_P(DBIniFileTest, ValuesRoundTripAndOverwriteInPlace) {
    {
        // The writing object is gone before the reads start, so the values below must come from
        // the database and not from something the writer remembered.
        TDBIniFile ini(conn.get());
        ini.WriteBool("HResources", "CalculateWorkingYears", true);
        ini.WriteInteger("SC", "MEM_ADDR", -1024);
        ini.WriteString("SC", "DLL", "/opt/čitač/libsc.so");
        ini.WriteString("SC", "Empty", "");
        // The apostrophe and semicolons would end a literal or a statement if the value were
        // pasted into the SQL. It has to come back character for character.
        ini.WriteString("SC", "Quote", "it's; DROP TABLE hostsettings; --");
    }
    TDBIniFile ini(conn.get());
    EXPECT_TRUE(ini.ReadBool("HResources", "CalculateWorkingYears", false));
    EXPECT_EQ(ini.ReadInteger("SC", "MEM_ADDR", 0), -1024);
    EXPECT_EQ(ini.ReadString("SC", "DLL", ""), "/opt/čitač/libsc.so");
    EXPECT_EQ(ini.ReadString("SC", "Empty", "default"), "") << "an empty value is a value";
    EXPECT_EQ(ini.ReadString("SC", "Quote", ""), "it's; DROP TABLE hostsettings; --");
    // One bool, one integer and three texts were written above, the empty one included, which
    // makes five rows.
    EXPECT_EQ(Rows(), 5);

    ini.WriteBool("HResources", "CalculateWorkingYears", false);
    // MySQL by default reports zero affected rows when an UPDATE changes nothing. A write that
    // took zero to mean "no such key" would try to insert the key a second time.
    ini.WriteBool("HResources", "CalculateWorkingYears", false);  // same value again
    // The lower-case names must find the MEM_ADDR row: the read below then gives 7 instead of
    // -1024, and the count stays at five.
    ini.WriteInteger("sc", "mem_addr", 7);                        // keys compare without case
    EXPECT_FALSE(ini.ReadBool("HResources", "CalculateWorkingYears", true));
    EXPECT_EQ(ini.ReadInteger("SC", "MEM_ADDR", 0), 7);
    EXPECT_EQ(Rows(), 5) << "overwriting adds no rows";

    ini.DeleteKey("SC", "DLL");
    EXPECT_EQ(ini.ReadString("SC", "DLL", "gone"), "gone");
}

TEST_P(DBIniFileTest, UnreadableNumbersReadTheDefault) {
    TDBIniFile ini(conn.get());
    // The whole text must be a number: "12x" falls back to 50, while the blanks around " 12 " are
    // ignored. 99999999999 is above 2147483647, the largest 32-bit int, and reads as the default
    // instead of a cut-off value.
    const std::pair<const char*, int> cases[] = {{"abc", 50}, {"", 50}, {"12x", 50}, {" 12 ", 12}, {"99999999999", 50}};
    for (const auto& [text, expected] : cases) {
        ini.WriteString("SC", "MEM_SIZE", text);
        EXPECT_EQ(ini.ReadInteger("SC", "MEM_SIZE", 50), expected) << text;
    }
    // Both reads pass false as the default, so the true for "2" can only come from the stored
    // text. A number other than 1 therefore counts as true, while the word "yes" does not.
    ini.WriteString("HResources", "Flag", "2");
    EXPECT_TRUE(ini.ReadBool("HResources", "Flag", false));
    ini.WriteString("HResources", "Flag", "yes");
    EXPECT_FALSE(ini.ReadBool("HResources", "Flag", false));
}

TEST_P(DBIniFileTest, TooLongTextsAreRefusedAndNothingIsWritten) {
    TDBIniFile ini(conn.get());
    ini.WriteString("SC", "DLL", "keep");
    // One character over the width must throw instead of being cut to fit. The "keep" written
    // before shows afterwards that none of the three refused calls touched the row.
    EXPECT_THROW(ini.WriteString("SC", "DLL", QString(TDBIniFile::ValueWidth + 1, 'x')), db::ValidationError);
    EXPECT_THROW(ini.WriteString(QString(TDBIniFile::NameWidth + 1, 's'), "k", "v"), db::ValidationError);
    EXPECT_THROW(ini.WriteString("", "k", "v"), db::ValidationError);
    EXPECT_EQ(ini.ReadString("SC", "DLL", ""), "keep");
    // A value of exactly ValueWidth characters is still accepted, so the limit itself is inside
    // the allowed range.
    ini.WriteString("SC", "DLL", QString(TDBIniFile::ValueWidth, 'y'));
    EXPECT_EQ(ini.ReadString("SC", "DLL", "").size(), TDBIniFile::ValueWidth);
}

TEST_P(DBIniFileTest, TextsOutsideTheCodePageAreRefusedBeforeWriting) {
    TDBIniFile ini(conn.get());
    ini.WriteString("SC", "DLL", "keep");
    // In each case, named is the word the message must use for the offending part, and shown is
    // the first character that cannot be stored. The emoji takes two UTF-16 units, so quoting a
    // single QChar would show half of it and fail.
    const struct {
        const char* section;
        const char* ident;
        const char* value;
        const char* named;
        const char* shown;
    } cases[] = {
        {"SC", "DLL", "Жарко", "vrednost", "Ж"},
        {"SC", "DLL", "ok \xF0\x9F\x98\x80", "vrednost", "\xF0\x9F\x98\x80"},
        {"SC", "Ключ", "v", "ključ", "К"},
        {"Одељак", "DLL", "v", "odeljak", "О"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        try {
            ini.WriteString(QString::fromUtf8(c.section), QString::fromUtf8(c.ident), QString::fromUtf8(c.value));
            ADD_FAILURE() << "written";
        } catch (const db::ValidationError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.named))) << e.message().toStdString();
            // The character must stand alone between apostrophes: for "Жарко" the message has to
            // contain 'Ж', not the whole word.
            EXPECT_TRUE(e.message().contains("'" + QString::fromUtf8(c.shown) + "'")) << e.message().toStdString();
        }
    }
    EXPECT_EQ(ini.ReadString("SC", "DLL", ""), "keep");
    // Two of the cases used a section or key that did not exist yet. A count of one shows that
    // they left no new row behind.
    EXPECT_EQ(Rows(), 1);
    // The code page's own letters beyond ASCII are stored as they are.
    ini.WriteString("SC", "DLL", "Đorđević, Šćepan – Žabljak");
    EXPECT_EQ(ini.ReadString("SC", "DLL", ""), "Đorđević, Šćepan – Žabljak");
}

// A user's own settings stay apart from the shared options and, where the
// program decides the login (SQLite), from every other user's.
TEST_P(DBIniFileTest, EachUserKeepsOwnSettingsApartFromTheSharedOptions) {
    TDBIniFile shared(conn.get());
    TDBIniFile ana = TDBIniFile::OfUser(conn.get(), "ana");
    shared.WriteString("Console.Windows.7", "TMainWindow", "shared");
    ana.WriteString("Console.Windows.7", "TMainWindow", "ana's");
    ana.WriteString("Console.Windows.7", "TMainWindow", "ana's");  // the same value again
    // The section is written in lower case here and read in capitals below, so user settings
    // follow the same case rule as the shared ones.
    ana.WriteString("console.windows.7", "TGetEmployeeForm", "picker");
    EXPECT_EQ(ana.ReadString("Console.Windows.7", "TMainWindow", ""), "ana's");
    EXPECT_EQ(ana.ReadString("CONSOLE.WINDOWS.7", "tgetemployeeform", ""), "picker") << "keys compare without case";
    EXPECT_EQ(shared.ReadString("Console.Windows.7", "TMainWindow", ""), "shared");
    EXPECT_FALSE(shared.ValueExists("Console.Windows.7", "TGetEmployeeForm"));
    // Ana has two keys by now, yet hostsettings holds the single shared row, so her values are
    // kept elsewhere.
    EXPECT_EQ(Rows(), 1);
    ana.DeleteKey("Console.Windows.7", "TMainWindow");
    EXPECT_FALSE(ana.ValueExists("Console.Windows.7", "TMainWindow"));
    EXPECT_EQ(shared.ReadString("Console.Windows.7", "TMainWindow", ""), "shared");
    if (engine() != db::Engine::SQLite) return;  // on a server the login is the account's (SettingsOnServer)
    TDBIniFile pera = TDBIniFile::OfUser(conn.get(), "pera");
    EXPECT_FALSE(pera.ValueExists("Console.Windows.7", "TGetEmployeeForm"));
    pera.WriteString("Console.Windows.7", "TGetEmployeeForm", "pera's");
    EXPECT_EQ(ana.ReadString("Console.Windows.7", "TGetEmployeeForm", ""), "picker");
    // Ana has a key of the same section and name. A delete that did not also go by the user would
    // take hers along.
    pera.DeleteKey("Console.Windows.7", "TGetEmployeeForm");
    EXPECT_EQ(ana.ReadString("Console.Windows.7", "TGetEmployeeForm", ""), "picker");
}

// On MySQL the server itself keeps the rule, for any program: a clerk's account
// (the Kadrovik role's grants) keeps its own settings, cannot see or touch
// another user's, and may read but not write the shared options, among them the
// card library every console loads; the administrator's account may.
class SettingsOnServer : public test::HostDatabaseTest {
protected:
    void SetUp() override {
        test::HostDatabaseTest::SetUp();
        // After a skip or a fatal failure in the base SetUp there may be no connection to take
        // settings from.
        if (HasFatalFailure() || IsSkipped()) return;
        root = conn->Settings();
    }
    void TearDown() override {
        // Accounts belong to the MySQL server and not to one database, so dropping a test's
        // database would leave them behind. The connection is null if the set-up was skipped.
        if (conn)
            for (const QString& account : accounts)
                conn->ExecSQL(QStringLiteral("DROP USER IF EXISTS %1").arg(account));
    }
    // A new account holding the role's rights, connected.
    std::unique_ptr<db::TZConnection> Login(const QString& name, const char* role) {
        const QString account = QStringLiteral("'%1'@'localhost'").arg(name);
        conn->ExecSQL(QStringLiteral("CREATE USER %1 IDENTIFIED BY 'Lozinka-1'").arg(account));
        // Noted right after the CREATE USER, so that TearDown drops the account even if a grant or
        // the login below throws.
        accounts << account;
        QStringList held;
        // A role name that matches no shipped role leaves the list of rights empty; it raises no
        // error here.
        for (const hostdb::ShippedRole& shipped : hostdb::ShippedRoles())
            if (std::string_view(shipped.name) == role)
                for (const char* right : shipped.rights) held << QLatin1String(right);
        // The grants must come before the login connects, because MySQL refuses an account a
        // default database on which it has no rights.
        for (const QString& grant : hostdb::RoleGrantStatements(
                 *conn, root.database, account, host::EffectiveRights(held), host::IsProtectedEmployeeColumn))
            conn->ExecSQL(grant);
        db::ConnectionSettings settings = root;
        settings.user = name;
        settings.password = QStringLiteral("Lozinka-1");
        auto login = std::make_unique<db::TZConnection>(settings);
        login->Connect();
        return login;
    }
    // Passes only if the write throws a database error that speaks of denied access or of a view's
    // CHECK OPTION. A syntax error or a missing table also throws, but fails the text check, so it
    // cannot pass for a refusal.
    static void Refused(const std::function<void()>& write, const char* what) {
        SCOPED_TRACE(what);
        try {
            write();
            ADD_FAILURE() << "the server let the clerk do it";
        } catch (const db::DatabaseError& e) {
            EXPECT_TRUE(e.message().contains("denied") || e.message().contains("CHECK OPTION"))
                << e.message().toStdString();
        }
    }

    db::ConnectionSettings root;
    QStringList accounts;
};

TEST_P(SettingsOnServer, AClerkReachesOnlyOwnSettingsAndOnlyTheAdministratorWritesTheOptions) {
    // The tag ties the account names to this test's database. Sixteen characters keep them short
    // enough: "kadrovik_" and the tag make 25, and MySQL allows 32 in a user name.
    const QString tag = root.database.right(16);
    const QString clerkName = "kadrovik_" + tag, otherName = "drugi_" + tag;
    TDBIniFile(conn.get()).WriteString("SC", "DLL", "/usr/lib/ovintra/libcardmem.so");
    auto other = Login(otherName, hostdb::kClerkRole);
    // The other user's row has to exist before the clerk looks, or the checks that it stays hidden
    // would pass on an empty table.
    TDBIniFile::OfUser(other.get(), otherName).WriteString("Console.Windows.8", "TMainWindow", "other's");
    auto clerk = Login(clerkName, hostdb::kClerkRole);

    // Its own window place, written and read back; the other user's is not there for it.
    TDBIniFile own = TDBIniFile::OfUser(clerk.get(), clerkName);
    own.WriteString("Console.Windows.7", "TMainWindow", "mine");
    own.WriteString("Console.Windows.7", "TMainWindow", "mine again");
    EXPECT_EQ(own.ReadString("Console.Windows.7", "TMainWindow", ""), "mine again");
    // The login the program passes cannot widen what the server shows.
    EXPECT_FALSE(TDBIniFile::OfUser(clerk.get(), otherName).ValueExists("Console.Windows.8", "TMainWindow"));
    // Gives -1 when there is no row, so that cannot be taken for a count of 0. A denied query
    // throws from here, which Refused depends on.
    const auto visible = [&](db::TZConnection& c, const QString& sql) {
        auto cursor = c.OpenCursor(sql);
        return cursor->Next() ? cursor->Int64(0) : -1;
    };
    // Two users have stored a row each, and the clerk wrote its key twice. One is therefore the
    // clerk's own row, neither doubled nor joined by the other's.
    EXPECT_EQ(visible(*clerk, "SELECT COUNT(*) FROM hostmysettings"), 1);
    // Not an error but zero rows: the condition matches nothing among the rows this account can
    // see.
    EXPECT_EQ(clerk->ExecSQL("UPDATE hostmysettings SET value = 'x' WHERE login = :o", {{"o", otherName}}), 0);
    EXPECT_EQ(clerk->ExecSQL("DELETE FROM hostmysettings WHERE login = :o", {{"o", otherName}}), 0);
    Refused([&] { visible(*clerk, "SELECT COUNT(*) FROM hostusersettings"); }, "reading the table");
    Refused([&] { clerk->ExecSQL("UPDATE hostusersettings SET value = 'x'"); }, "writing the table");
    Refused(
        [&] {
            clerk->ExecSQL(
                "INSERT INTO hostmysettings (login, section, ident, value) VALUES (:o, 'Console.Windows.8', 'X', 'x')",
                {{"o", otherName}});
        },
        "adding a row to another user");
    // Unlike the update by login above, this one does match the clerk's own row, so it must be
    // refused outright and not just count zero.
    Refused(
        [&] {
            clerk->ExecSQL("UPDATE hostmysettings SET login = :o", {{"o", otherName}});
        },
        "handing its rows to another user");
    EXPECT_EQ(TDBIniFile::OfUser(other.get(), otherName).ReadString("Console.Windows.8", "TMainWindow", ""), "other's");
    EXPECT_FALSE(TDBIniFile::OfUser(other.get(), otherName).ValueExists("Console.Windows.7", "TMainWindow"));

    // The shared options: read, never written, by the clerk.
    TDBIniFile options(clerk.get());
    EXPECT_EQ(options.ReadString("SC", "DLL", ""), "/usr/lib/ovintra/libcardmem.so");
    Refused([&] { options.WriteString("SC", "DLL", "/tmp/libsomething.so"); }, "changing the card library");
    Refused([&] { options.WriteString("SC", "NEW", "1"); }, "adding an option");
    Refused([&] { options.DeleteKey("SC", "DLL"); }, "removing an option");
    // Read through the administrator's connection, so it shows what the table holds and not what
    // the clerk's object might remember.
    EXPECT_EQ(TDBIniFile(conn.get()).ReadString("SC", "DLL", ""), "/usr/lib/ovintra/libcardmem.so");

    auto administrator = Login("admin_" + tag, hostdb::kAdministratorRole);
    TDBIniFile(administrator.get()).WriteString("SC", "DLL", "/opt/ovintra/libcardmem.so");
    // This object read the old path earlier. Getting the new one shows that it asks the database
    // again on a later read.
    EXPECT_EQ(options.ReadString("SC", "DLL", ""), "/opt/ovintra/libcardmem.so");
}

// Runs on MySQL alone, since SQLite has no accounts or grants that could refuse a write.
INSTANTIATE_TEST_SUITE_P(Engines, SettingsOnServer, ::testing::Values(db::Engine::MySQL),
                         ::ovintra::test::EngineParamName);

// Building the object without a connection is allowed; the first read is what throws, and it does
// not quietly return the default.
TEST(DBIniFileNoConnectionTest, FailsClearly) {
    TDBIniFile ini(nullptr);
    EXPECT_THROW(ini.ReadBool("a", "b", false), db::DatabaseError);
}

OVINTRA_INSTANTIATE_ENGINES(DBIniFileTest);

}  // namespace
