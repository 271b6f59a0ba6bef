#pragma once

// Room for the texts that Qt's layouts do not size: a window as wide as its
// title needs in a window manager's title bar (which elides a longer one), a
// drop-down list as wide as its widest item (Qt makes an editable combo box's
// list as wide as the box and elides the items), a column as wide as its title.

#include "platform/Export.h"

#include <QString>

class QComboBox;
class QHeaderView;
class QWidget;

namespace ovintra::widgets {

// The width a window needs for its title beside a title bar's icon and buttons.
OV_EXPORT int TitleBarWidth(const QString& title);
// Widens the window (a fixed-width one too) to TitleBarWidth of its title.
OV_EXPORT void FitWindowToTitle(QWidget& window);
// The combo box's drop-down list at least as wide as its widest item.
OV_EXPORT void FitPopupToItems(QComboBox& combo);
// Widens each column narrower than its title; in a header that wraps its
// titles, narrower than the title on two lines.
OV_EXPORT void FitColumnsToTitles(QHeaderView& header);
// From now on each window is fitted to its title as it shows and when its title
// changes, and the columns of Qt's own file dialog to their (translated) titles.
OV_EXPORT void FitWindowsAsTheyShow();

}  // namespace ovintra::widgets
