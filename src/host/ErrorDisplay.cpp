#include "host/ErrorDisplay.h"

#include "host/HostTexts.h"
#include "host/MessageBoxes.h"
#include "platform/db/DatabaseError.h"

namespace ovintra::host {

const char* EAbort::what() const noexcept { return "Operation aborted"; }

QString ExceptionMessage(std::exception_ptr error) {
    QString message;
    try {
        if (error) std::rethrow_exception(error);
    } catch (const db::OvintraError& e) {
        message = e.message();
    } catch (const std::exception& e) {
        message = QString::fromUtf8(e.what());
    } catch (...) {
    }
    return message.trimmed().isEmpty() ? HostText(CMN_UNKNOWN_ERR) : message;
}

void HandleException(std::exception_ptr error) noexcept {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const EAbort&) {
        return;
    } catch (...) {
    }
    try {
        ShowError(ExceptionMessage(error));
    } catch (...) {
        // Showing the error failed too; there is nobody left to tell.
    }
}

bool RunGuarded(const std::function<void()>& fn) noexcept {
    try {
        fn();
        return true;
    } catch (...) {
        HandleException(std::current_exception());
        return false;
    }
}

}  // namespace ovintra::host
