#pragma once

// A key pressed in the console's window, as the window's shortcuts take it: the
// one enabled command bound to the key that the window reaches (an action of a
// visible, enabled widget of the window, window- or application-wide, or tied to
// the widget that has the focus) is run. Lets an off-screen run show what the
// user sees after pressing a command's key (F5 runs the search).

#include <QKeySequence>

class QWidget;

namespace ovintra::console {

enum class TShortcutResult { Ran, NoCommand, Ambiguous };

TShortcutResult PressShortcut(QWidget& window, const QKeySequence& key);

}  // namespace ovintra::console
