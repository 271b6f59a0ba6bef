// Alt shortcuts that never collide: a caption's own letter, a free one for it, and
// a whole menu's actions each with its own.

#include "host/Mnemonics.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

using namespace ovintra::host;

namespace {

// Follows the '&' that marks a Qt shortcut letter from a single caption to a whole menu.
// WithMnemonic picks a letter outside the taken set and adds it there, so captions sharing one set
// end up with different letters. WithMnemonics does this for a list, and AssignMnemonics for a
// menu's actions, again each time the menu is about to show.
TEST(Mnemonics, ACaptionGetsAFreeLetterPreferringTheStartsOfItsWords) {
    struct Case {
        const char* caption;
        const char* taken;
        const char* marked;
    };
    // With "dp" taken, both word starts of "Detalji posla" are gone, so the search moves inside
    // the words and stops at the e.
    const Case cases[] = {
        {"Detalji posla", "", "&Detalji posla"},
        {"Detalji posla", "d", "Detalji &posla"},
        {"Detalji posla", "dp", "D&etalji posla"},
        {"&Opšte", "", "&Opšte"},
        {"&Opšte", "o", "O&pšte"},  // its own letter taken: another one
        {"Štampa", "", "&Štampa"},  // Serbian letters too
        {"Izvoz u CSV...", "iu", "Izvoz u &CSV..."},
        {"Plata && porez", "", "&Plata && porez"},  // a plain '&' stays plain
        {"AB", "ab", "AB"},                         // nothing free: as it reads
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        QSet<QChar> taken;
        for (const QChar ch : QString::fromUtf8(c.taken)) taken.insert(ch);
        const QString marked = WithMnemonic(QString::fromUtf8(c.caption), taken);
        EXPECT_EQ(marked.toStdString(), c.marked);
        const QChar letter = MnemonicOf(marked);
        // "AB" with both letters taken comes back unmarked, and then there is no letter to look
        // for in the set.
        if (!letter.isNull()) {
            EXPECT_TRUE(taken.contains(letter)) << "the letter is taken now";
        }
        EXPECT_EQ(WithoutMnemonic(marked), WithoutMnemonic(QString::fromUtf8(c.caption)));
    }
    EXPECT_EQ(MnemonicOf("Plata && porez"), QChar());
}

TEST(Mnemonics, AListKeepsTheLettersItsCaptionsChoseAndGivesTheRestFreeOnes) {
    const QStringList captions = {"Dodaj", "Uredi", "Izbriši", "&Izvoz", "Izvoz u CSV...", "Izbriši sve"};
    // The u is reserved and "&Izvoz" holds the i although it comes later in the list, so "Uredi"
    // falls back to r and the earlier "Izbriši" to z.
    const QStringList marked = WithMnemonics(captions, {QChar(u'u')});
    EXPECT_EQ(marked, (QStringList{"&Dodaj", "U&redi", "I&zbriši", "&Izvoz", "Izvoz u &CSV...", "Izbriši &sve"}));
    QSet<QChar> letters{QChar(u'u')};
    for (const QString& caption : marked) {
        EXPECT_FALSE(letters.contains(MnemonicOf(caption))) << caption.toStdString();
        letters.insert(MnemonicOf(caption));
    }
}

TEST(Mnemonics, AMenuGivesActionsAddedLaterTheirOwnLetterWhenItShows) {
    QMenu menu;
    menu.addAction("Dodaj");
    menu.addSeparator();
    menu.addAction("&Dodatno");
    AssignMnemonics(&menu);
    menu.addAction("Dodaj iz datoteke");
    // Emitting the signal by hand runs the assignment without opening the menu. By now d and o are
    // in use, so the new action gets the i of its second word.
    emit menu.aboutToShow();
    QStringList texts;
    for (const QAction* action : menu.actions())
        if (!action->isSeparator()) texts << action->text();
    EXPECT_EQ(texts, (QStringList{"D&odaj", "&Dodatno", "Dodaj &iz datoteke"}));
}

}  // namespace
