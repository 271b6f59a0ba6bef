#pragma once

// The host's clock. "Now" and "today" always come from here, so tests can fix them.

#include "platform/Export.h"

#include <QDate>
#include <QDateTime>

#include <functional>

namespace ovintra::host {

using TClockHook = std::function<QDateTime()>;
OV_EXPORT TClockHook SetClockHook(TClockHook hook);

// The current local date and time.
OV_EXPORT QDateTime Now();
// Today's date.
OV_EXPORT QDate Date();

}  // namespace ovintra::host
