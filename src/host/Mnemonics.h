#pragma once

// Alt shortcuts (&-mnemonics) that never collide within one window: a caption
// that has none gets the first letter not yet taken, preferring the first letters
// of its words; one whose own letter is taken loses it for a free one.

#include "platform/Export.h"

#include <QChar>
#include <QSet>
#include <QString>
#include <QStringList>

class QMenu;
class QTabWidget;
class QWidget;

namespace ovintra::host {

// The caption's mnemonic letter, lower case; a null QChar when it has none ("&&" is a plain '&').
OV_EXPORT QChar MnemonicOf(const QString& caption);
// The caption without its '&' marks, as it reads.
OV_EXPORT QString WithoutMnemonic(const QString& caption);
// The caption with a mnemonic not in `taken`, which then holds it too; the caption
// as it reads when every letter is taken.
OV_EXPORT QString WithMnemonic(const QString& caption, QSet<QChar>& taken);

// The captions, each with a mnemonic of its own and none in `taken`: a caption keeps
// its own letter unless `taken` or a caption before it has it.
OV_EXPORT QStringList WithMnemonics(const QStringList& captions, QSet<QChar> taken);
// The letters the window's buttons and labels already use.
OV_EXPORT QSet<QChar> MnemonicsOfWindow(const QWidget* window);
// Gives every page of the page control a mnemonic, none of the window's buttons' and labels'.
OV_EXPORT void AssignMnemonics(QTabWidget* pages);
// Gives every action of the menu a mnemonic, now and whenever actions are added
// before it shows.
OV_EXPORT void AssignMnemonics(QMenu* menu);

}  // namespace ovintra::host
