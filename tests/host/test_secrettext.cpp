// Wiping typed secrets: the text's shared buffer and a password entry's
// buffer and undo history, while the entry still lives.

#include "MemoryScan.h"
#include "host/SecretText.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <array>

using namespace ovintra;

namespace {

// Read-only, so the scan does not find the test's own copy.
constexpr std::array<char16_t, 24> kSecret{u'Q', u'7', u'v', u'#', u'e', u'K', u'2', u'!', u'm', u'Z', u'9', u'@',
                                           u'r', u'T', u'4', u'$', u'y', u'W', u'6', u'%', u'b', u'N', u'1', u'&'};

bool AllZero(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() == 0; });
}

}  // namespace

TEST(SecretText, WipeTextZeroesTheSharedBufferAndItsSpareRoom) {
    QString text(reinterpret_cast<const QChar*>(kSecret.data()), kSecret.size());
    text.chop(4);  // the last four stay in the buffer's spare room
    const QString copy = text;
    host::WipeText(text);
    EXPECT_TRUE(text.isEmpty());
    ASSERT_EQ(copy.size(), 20);
    EXPECT_TRUE(AllZero(copy));
    EXPECT_EQ(copy.constData()[20].unicode(), 0) << "the spare room";
    if (OVINTRA_MEMORY_SCAN_POSSIBLE) {
        EXPECT_TRUE(test::WritableCopies(kSecret.data() + 16, 8 * sizeof(char16_t)).empty());
    }

    QString literal = QStringLiteral("ne menja se");
    host::WipeText(literal);  // read-only text is left alone, not written
    EXPECT_TRUE(literal.isEmpty());

    QByteArray bytes("tajna-lozinka");
    const QByteArray shared = bytes;
    host::WipeBytes(bytes);
    EXPECT_TRUE(bytes.isEmpty());
    EXPECT_TRUE(std::all_of(shared.begin(), shared.end(), [](char c) { return c == 0; }));
}

TEST(SecretText, WipeLineEditLeavesNeitherTheTextNorTheTypedCharacters) {
    if (!OVINTRA_MEMORY_SCAN_POSSIBLE) GTEST_SKIP() << "a sanitizer build cannot read all of its memory";
    QLineEdit edit;
    edit.setEchoMode(QLineEdit::Password);
    for (char16_t c : kSecret) QTest::sendKeyEvent(QTest::Click, &edit, Qt::Key_unknown, QChar(c), Qt::NoModifier);
    const QString held = edit.text();
    ASSERT_EQ(held.size(), 24);
    ASSERT_TRUE(test::SpreadOut(kSecret.data(), 12)) << "the edit's undo history is expected to hold each key";

    host::WipeLineEdit(edit);
    EXPECT_TRUE(edit.text().isEmpty());
    EXPECT_TRUE(AllZero(held)) << "the edit's buffer";
    EXPECT_FALSE(test::SpreadOut(kSecret.data(), 12)) << "the undo history";
    EXPECT_TRUE(test::WritableCopies(kSecret.data(), kSecret.size() * sizeof(char16_t)).empty());
    EXPECT_FALSE(edit.isUndoAvailable());
}
