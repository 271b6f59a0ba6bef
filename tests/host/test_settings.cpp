// The settings store on both engines.

#include "HostDatabaseFixture.h"
#include "TestDatabase.h"
#include "host/TDBIniFile.h"
#include "hostdb/SchemaInstall.h"

#include <gtest/gtest.h>

using namespace ovintra;
using host::TDBIniFile;

namespace {

// Exercises TDBIniFile, which keeps settings as rows of hostsettings and reads them back as text,
// number or flag, with a default from the caller. Rows counts the table directly on the fixture's
// connection, which shows whether a call added anything. Numbers and flags are read from the same
// text that WriteString stores, so text that cannot be read gives the default, while text that
// cannot be stored is refused with an exception and leaves the old value in place.
class DBIniFileTest : public test::HostDatabaseTest {
protected:
    // The cursor starts before the first row, so next() has to come first. COUNT(*) yields one row
    // even for an empty table.
    long long Rows() {
        auto c = conn->OpenCursor("SELECT COUNT(*) FROM hostsettings");
        c->next();
        return c->int64(0);
    }
};

TEST_P(DBIniFileTest, AbsentKeysReadTheirDefaults) {
    TDBIniFile ini(conn.get());
    // The same absent key is read with both defaults, so an answer that ignored the default would
    // fail one of the two checks.
    EXPECT_FALSE(ini.ReadBool("HResources", "CalculateWorkingYears", false));
    EXPECT_TRUE(ini.ReadBool("HResources", "CalculateWorkingYears", true));
    EXPECT_EQ(ini.ReadInteger("SC", "MEM_SIZE", 50), 50);
    EXPECT_EQ(ini.ReadString("SC", "DLL", "none"), "none");
    EXPECT_FALSE(ini.ValueExists("SC", "DLL"));
    EXPECT_EQ(Rows(), 0) << "reading creates no keys";
}

TEST_P(DBIniFileTest, ValuesRoundTripAndOverwriteInPlace) {
    {
        TDBIniFile ini(conn.get());
        ini.WriteBool("HResources", "CalculateWorkingYears", true);
        ini.WriteInteger("SC", "MEM_ADDR", -1024);
        ini.WriteString("SC", "DLL", "/opt/čitač/libsc.so");
        ini.WriteString("SC", "Empty", "");
        ini.WriteString("SC", "Quote", "it's; DROP TABLE hostsettings; --");
    }
    // The object that wrote the values is gone, so what this one returns has to come from the
    // database.
    TDBIniFile ini(conn.get());
    EXPECT_TRUE(ini.ReadBool("HResources", "CalculateWorkingYears", false));
    EXPECT_EQ(ini.ReadInteger("SC", "MEM_ADDR", 0), -1024);
    EXPECT_EQ(ini.ReadString("SC", "DLL", ""), "/opt/čitač/libsc.so");
    EXPECT_EQ(ini.ReadString("SC", "Empty", "default"), "") << "an empty value is a value";
    EXPECT_EQ(ini.ReadString("SC", "Quote", ""), "it's; DROP TABLE hostsettings; --");
    EXPECT_EQ(Rows(), 5);

    ini.WriteBool("HResources", "CalculateWorkingYears", false);
    // MySQL by default reports no affected rows when an update changes nothing. A write that took
    // this for a missing row would insert a second one, which the count below would show.
    ini.WriteBool("HResources", "CalculateWorkingYears", false);  // same value again
    ini.WriteInteger("sc", "mem_addr", 7);                        // keys compare without case
    EXPECT_FALSE(ini.ReadBool("HResources", "CalculateWorkingYears", true));
    EXPECT_EQ(ini.ReadInteger("SC", "MEM_ADDR", 0), 7);
    EXPECT_EQ(Rows(), 5) << "overwriting adds no rows";

    ini.DeleteKey("SC", "DLL");
    EXPECT_EQ(ini.ReadString("SC", "DLL", "gone"), "gone");
}

TEST_P(DBIniFileTest, UnreadableNumbersReadTheDefault) {
    TDBIniFile ini(conn.get());
    // The whole text has to be a number: "12x" is not read as 12, though blanks around it are
    // ignored. 99999999999 does not fit a 32-bit int and also gives the default.
    const std::pair<const char*, int> cases[] = {{"abc", 50}, {"", 50}, {"12x", 50}, {" 12 ", 12}, {"99999999999", 50}};
    for (const auto& [text, expected] : cases) {
        ini.WriteString("SC", "MEM_SIZE", text);
        EXPECT_EQ(ini.ReadInteger("SC", "MEM_SIZE", 50), expected) << text;
    }
    // A flag is read as a number, where anything but zero is true. "yes" is not a number and gives
    // the default passed, false.
    ini.WriteString("HResources", "Flag", "2");
    EXPECT_TRUE(ini.ReadBool("HResources", "Flag", false));
    ini.WriteString("HResources", "Flag", "yes");
    EXPECT_FALSE(ini.ReadBool("HResources", "Flag", false));
}

TEST_P(DBIniFileTest, TooLongTextsAreRefusedAndNothingIsWritten) {
    TDBIniFile ini(conn.get());
    ini.WriteString("SC", "DLL", "keep");
    EXPECT_THROW(ini.WriteString("SC", "DLL", QString(TDBIniFile::ValueWidth + 1, 'x')), db::ValidationError);
    EXPECT_THROW(ini.WriteString(QString(TDBIniFile::NameWidth + 1, 's'), "k", "v"), db::ValidationError);
    // A section needs a name, whereas an empty value is allowed.
    EXPECT_THROW(ini.WriteString("", "k", "v"), db::ValidationError);
    EXPECT_EQ(ini.ReadString("SC", "DLL", ""), "keep");
    // The limit itself still fits: exactly ValueWidth characters are stored and come back whole.
    ini.WriteString("SC", "DLL", QString(TDBIniFile::ValueWidth, 'y'));
    EXPECT_EQ(ini.ReadString("SC", "DLL", "").size(), TDBIniFile::ValueWidth);
}

TEST_P(DBIniFileTest, TextsOutsideTheCodePageAreRefusedBeforeWriting) {
    TDBIniFile ini(conn.get());
    ini.WriteString("SC", "DLL", "keep");
    // named is the word by which the message tells value, key and section apart, and shown is the
    // first character that does not fit. The emoji takes two UTF-16 units in a QString, so the
    // message has to quote both together.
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
            // Reached only if nothing was thrown. The try block is used in place of EXPECT_THROW
            // because the message is checked as well.
            ADD_FAILURE() << "written";
        } catch (const db::ValidationError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.named))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains("'" + QString::fromUtf8(c.shown) + "'")) << e.message().toStdString();
        }
    }
    EXPECT_EQ(ini.ReadString("SC", "DLL", ""), "keep");
    // The cases with a foreign section or key would have added rows of their own, so the value
    // check alone would not notice them.
    EXPECT_EQ(Rows(), 1);
    // The code page's own letters beyond ASCII are stored as they are.
    ini.WriteString("SC", "DLL", "Đorđević, Šćepan – Žabljak");
    EXPECT_EQ(ini.ReadString("SC", "DLL", ""), "Đorđević, Šćepan – Žabljak");
}

TEST(DBIniFileNoConnectionTest, FailsClearly) {
    // Building the object without a connection is allowed; the first read is what throws.
    TDBIniFile ini(nullptr);
    EXPECT_THROW(ini.ReadBool("a", "b", false), db::DatabaseError);
}

OVINTRA_INSTANTIATE_ENGINES(DBIniFileTest);

}  // namespace
