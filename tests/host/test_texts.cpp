// The host's message table and the formatting of its placeholders.

#include "host/HostTexts.h"

#include <gtest/gtest.h>

using namespace ovintra::host;

namespace {

// Checks the table of messages and the filling of their placeholders. HostTexts looks a text up by
// key and gives back the key itself when there is none, and HostText joins the lookup with a list
// of arguments.
TEST(HostTextsTest, EveryKeyHasATextAndKeepsItsUnderscore) {
    EXPECT_EQ(QString(CMN_NO_MODULE), "_CMN_NO_MODULE") << "the key keeps the underscore";
    for (const QString& key : HostTexts().Keys()) {
        EXPECT_TRUE(key.startsWith('_')) << key.toStdString();
        EXPECT_FALSE(HostTexts().Text(key).isEmpty()) << key.toStdString();
    }
}

TEST(HostTextsTest, AMissingKeyShowsItself) {
    EXPECT_FALSE(HostTexts().Contains("_NO_SUCH_TEXT"));
    EXPECT_EQ(HostTexts().Text("_NO_SUCH_TEXT"), "_NO_SUCH_TEXT");
}

TEST(HostTextsTest, MessagesNameTheirArgument) {
    // The argument is itself looked up, so the module's name ends up inside the quotes of the
    // outer message.
    EXPECT_EQ(HostText(CMN_NO_MODULE, {HostText(CMN_MOD_SECURITY_NAME)}), "Modul 'Modul sigurnosti' nije učitan.");
    EXPECT_EQ(HostText(CMN_FIELD_REQUIRED_ERR, {"Prezime"}), "Polje 'Prezime' je obavezno.");
    EXPECT_EQ(HostText(CMN_FIELD_INVALIDE_ERR, {"JMBG"}), "Vrednost polja 'JMBG' nije ispravna.");
}

TEST(FormatMessageTest, FillsPlaceholdersInOrder) {
    struct Case {
        const char* pattern;
        QStringList args;
        const char* expected;
    };
    // Both %s and %d take the next argument as text. "%%" becomes a single percent sign and "%x"
    // stays as written; neither uses an argument up, so in "%x %s" the "y" goes to %s.
    const Case cases[] = {
        {"a %s b %d c", {"1", "2"}, "a 1 b 2 c"},
        {"100%% %s", {"x"}, "100% x"},
        {"%s", {"%s and %d"}, "%s and %d"},  // arguments are not scanned again
        {"%s %s", {"one"}, "one %s"},        // a missing argument leaves the placeholder
        {"%s", {"one", "two"}, "one"},
        {"end %", {}, "end %"},
        {"%x %s", {"y"}, "%x y"},
        {"", {"z"}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatMessage(c.pattern, c.args), c.expected) << c.pattern;
}

}  // namespace
