#pragma once

// How a data-aware control reports a failure that happened inside one of its
// event handlers (a refused value, a refused post). Qt must never see the
// exception, so it goes to the control's own handler if one is set, otherwise
// to the application-wide display the host installs.

#include "platform/Export.h"

#include <QString>

#include <exception>
#include <functional>

class QWidget;

namespace ovintra::widgets {

using TControlErrorHandler = std::function<void(QWidget* control, const std::exception& error)>;

// Installed once by the host (its general error display). Without one, failures
// are written to the Qt warning log.
OV_EXPORT void SetControlErrorDisplay(TControlErrorHandler handler);
OV_EXPORT const TControlErrorHandler& ControlErrorDisplay();

// The user-facing text of an exception (the data layer's own message when it has one).
OV_EXPORT QString ErrorText(const std::exception& error);

// Sends the error to `own` when set, else to the application-wide display.
OV_EXPORT void ReportControlError(QWidget* control, const std::exception& error, const TControlErrorHandler& own);

// Runs `action`; a failure is reported as above and false is returned.
OV_EXPORT bool RunGuarded(QWidget* control, const TControlErrorHandler& own, const std::function<void()>& action);

}  // namespace ovintra::widgets
