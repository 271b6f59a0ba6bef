/*
 * Answers the current time from one shared hook while it is set, otherwise from the system clock;
 * Date() follows whatever Now() returns.
 */
#include "host/Clock.h"

#include <utility>

namespace ovintra::host {

namespace {

TClockHook& CurrentHook() {
    static TClockHook hook;
    return hook;
}

}  // namespace

TClockHook SetClockHook(TClockHook hook) { return std::exchange(CurrentHook(), std::move(hook)); }

QDateTime Now() {
    if (const auto& hook = CurrentHook()) return hook();
    return QDateTime::currentDateTime();
}

QDate Date() { return Now().date(); }

}  // namespace ovintra::host
