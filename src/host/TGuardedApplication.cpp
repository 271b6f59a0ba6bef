/*
 * Delivers events inside a try block: an escaping exception goes to HandleException, and notify
 * returns false for that event.
 */
#include "host/TGuardedApplication.h"

#include "host/ErrorDisplay.h"

namespace ovintra::host {

TGuardedApplication::TGuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TGuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        HandleException(std::current_exception());
        return false;
    }
}

}  // namespace ovintra::host
