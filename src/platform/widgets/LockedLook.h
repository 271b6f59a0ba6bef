#pragma once

// The look of a locked entry: read-only on the palette's button colour;
// an unlocked one is editable on white.

#include "platform/Export.h"

#include <QColor>

class QWidget;

namespace ovintra::widgets {

// The background a text entry gets for the lock state.
OV_EXPORT QColor LockedBackground(const QWidget* widget, bool locked);

// Sets the entry's background (Base role) for the lock state; the read-only
// flag itself is the control's business.
OV_EXPORT void ApplyLockedLook(QWidget* widget, bool locked);

}  // namespace ovintra::widgets
