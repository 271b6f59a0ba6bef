/*
 * Chooses the letter after '&' in captions so that tabs and menu actions can be reached by key. A
 * set of lower-case letters already in use runs through the whole process: WithMnemonic picks a
 * letter for one caption against that set, and WithMnemonics does so for a list, adding each
 * result before it goes on. The two AssignMnemonics functions read the captions from a widget,
 * pass them through WithMnemonics and write them back. Tabs start from the letters of the window's
 * buttons and labels, menus from an empty set.
 */
#include "host/Mnemonics.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>

namespace ovintra::host {

QChar MnemonicOf(const QString& caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&') continue;
        if (caption[i + 1] != u'&') return caption[i + 1].toLower();
        // Steps over the second '&' of a pair, so it is not read as the start of a mark: "R&&D
        // &Lab" yields 'l'.
        ++i;
    }
    return {};
}

QString WithoutMnemonic(const QString& caption) {
    QString plain;
    plain.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // Skips the mark and keeps what follows, which also turns "&&" into one '&'. A lone '&' at
        // the end has nothing to mark and stays.
        if (caption[i] == u'&' && i + 1 < caption.size()) ++i;
        plain += caption[i];
    }
    return plain;
}

QString WithMnemonic(const QString& caption, QSet<QChar>& taken) {
    const QChar own = MnemonicOf(caption);
    if (!own.isNull() && !taken.contains(own)) {
        taken.insert(own);
        return caption;
    }
    const QString plain = WithoutMnemonic(caption);
    auto mark = [&](qsizetype at) {
        taken.insert(plain[at].toLower());
        QString marked = plain;
        marked.replace(QStringLiteral("&"), QStringLiteral("&&"));
        // Every '&' before the letter was doubled.
        const qsizetype shift = plain.left(at).count(u'&');
        return marked.insert(at + shift, u'&');
    };
    // The first pass accepts just letters or digits that begin a word, the second takes them
    // anywhere. With 's' taken, "Save as" gets 'a' from its second word, not from "Save".
    for (bool wordStartsOnly : {true, false}) {
        for (qsizetype i = 0; i < plain.size(); ++i) {
            const bool wordStart = i == 0 || !plain[i - 1].isLetterOrNumber();
            if ((wordStartsOnly && !wordStart) || !plain[i].isLetterOrNumber()) continue;
            if (!taken.contains(plain[i].toLower())) return mark(i);
        }
    }
    return caption;
}

QSet<QChar> MnemonicsOfWindow(const QWidget* window) {
    QSet<QChar> taken;
    auto add = [&](const QString& caption) {
        const QChar letter = MnemonicOf(caption);
        if (!letter.isNull()) taken.insert(letter);
    };
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) add(button->text());
    for (const QLabel* label : window->findChildren<QLabel*>()) add(label->text());
    return taken;
}

// `taken` is a copy that grows with each caption, so earlier captions win and the caller's set
// stays unchanged.
QStringList WithMnemonics(const QStringList& captions, QSet<QChar> taken) {
    // Letters the captions chose themselves are kept for them: a caption without
    // one does not take another's.
    QSet<QChar> own;
    for (const QString& caption : captions) own.insert(MnemonicOf(caption));
    // Captions without a mnemonic put a null QChar into the set; it is no letter to keep free.
    own.remove(QChar());
    QStringList marked;
    marked.reserve(captions.size());
    for (const QString& caption : captions) {
        const QChar letter = MnemonicOf(caption);
        QSet<QChar> avoid = taken;
        // For "File" and "&Find", the first must avoid 'f' and becomes "F&ile", leaving 'f' to the
        // second. A caption whose own letter is still free skips this, or it would be denied its
        // own letter.
        if (letter.isNull() || taken.contains(letter)) avoid.unite(own);
        marked << (caption.isEmpty() ? caption : WithMnemonic(caption, avoid));
        const QChar given = MnemonicOf(marked.back());
        // WithMnemonic recorded its choice in `avoid`, which is dropped after this round, so the
        // letter is entered here for the captions that follow.
        if (!given.isNull()) taken.insert(given);
    }
    return marked;
}

void AssignMnemonics(QTabWidget* pages) {
    QStringList captions;
    for (int i = 0; i < pages->count(); ++i) captions << pages->tabText(i);
    captions = WithMnemonics(captions, MnemonicsOfWindow(pages->window()));
    for (int i = 0; i < pages->count(); ++i) pages->setTabText(i, captions[static_cast<qsizetype>(i)]);
}

namespace {

void AssignActionMnemonics(QMenu* menu) {
    QList<QAction*> actions;
    QStringList captions;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator()) continue;
        actions << action;
        captions << action->text();
    }
    captions = WithMnemonics(captions, {});
    // Writing back just the changed texts spares the actions needless change signals.
    for (qsizetype i = 0; i < actions.size(); ++i)
        if (actions[i]->text() != captions[i]) actions[i]->setText(captions[i]);
}

}  // namespace

void AssignMnemonics(QMenu* menu) {
    AssignActionMnemonics(menu);
    // Letters given in an earlier pass count as the captions' own in the next one, so reopening
    // the menu does not reshuffle them. With the menu as context, the connection ends when it is
    // destroyed.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] { AssignActionMnemonics(menu); });
}

}  // namespace ovintra::host
