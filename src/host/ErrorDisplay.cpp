#include "host/ErrorDisplay.h"

#include "host/HostTexts.h"
#include "host/MessageBoxes.h"
#include "host/UpdateConflicts.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/UpdateConflict.h"
#include "platform/widgets/ControlErrors.h"

namespace ovintra::host {

const char* EAbort::what() const noexcept { return "Operation aborted"; }

QString ExceptionMessage(std::exception_ptr error) {
    QString message;
    try {
        if (error) std::rethrow_exception(error);
    } catch (const OvintraError& e) {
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
    } catch (const db::UpdateConflictError& conflict) {
        // Another user changed the row: a choice, not an error box.
        try {
            ResolveUpdateConflict(conflict);
            return;
        } catch (const EAbort&) {
            return;
        } catch (...) {
            error = std::current_exception();
        }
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

namespace {

// Controls without a handler of their own (grids, navigators, bound entries)
// report refused posts here, wherever ocommon is loaded: console, module, tests.
[[maybe_unused]] const bool controlErrorsShown = [] {
    widgets::SetControlErrorDisplay([](QWidget*, const std::exception& error) {
        if (dynamic_cast<const EAbort*>(&error)) return;
        if (const auto* conflict = dynamic_cast<const db::UpdateConflictError*>(&error)) {
            HandleException(std::make_exception_ptr(*conflict));
            return;
        }
        const QString text = widgets::ErrorText(error).trimmed();
        try {
            ShowError(text.isEmpty() ? HostText(CMN_UNKNOWN_ERR) : text);
        } catch (...) {
            // The box failed as well; the control keeps its state either way.
        }
    });
    return true;
}();

}  // namespace

}  // namespace ovintra::host
