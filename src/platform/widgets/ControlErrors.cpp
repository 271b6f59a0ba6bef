/*
 * Turns exceptions raised in a control's event code into reports. RunGuarded catches them and
 * hands them to ReportControlError, which takes the control's own handler, then the shared
 * display, then the warning log.
 */
#include "platform/widgets/ControlErrors.h"

#include "platform/db/DatabaseError.h"

#include <QDebug>
#include <QWidget>

namespace ovintra::widgets {

namespace {
// Built on first use, so the display can be installed from any start-up code; it is an empty
// function until then.
TControlErrorHandler& Display() {
    static TControlErrorHandler handler;
    return handler;
}
}  // namespace

void SetControlErrorDisplay(TControlErrorHandler handler) { Display() = std::move(handler); }

const TControlErrorHandler& ControlErrorDisplay() { return Display(); }

QString ErrorText(const std::exception& error) {
    if (const auto* own = dynamic_cast<const OvintraError*>(&error)) return own->message();
    return QString::fromUtf8(error.what());
}

void ReportControlError(QWidget* control, const std::exception& error, const TControlErrorHandler& own) {
    if (own) {
        own(control, error);
        return;
    }
    if (Display()) {
        Display()(control, error);
        return;
    }
    // A null control is logged with an empty name.
    qWarning().noquote() << (control ? control->objectName() : QString()) << ErrorText(error);
}

bool RunGuarded(QWidget* control, const TControlErrorHandler& own, const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (const std::exception& error) {
        ReportControlError(control, error, own);
    }
    return false;
}

}  // namespace ovintra::widgets
