#pragma once

// The application's general error display. Every handler that Qt calls runs
// inside RunGuarded (or is connected with GuardedConnect): a failure is shown in
// an error box and the handler returns, so no exception ever reaches Qt.

#include "platform/Export.h"

#include <QObject>
#include <QString>

#include <concepts>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace ovintra::host {

// A silent stop: the user declined, there is nothing to show. The guard swallows it.
class OV_EXPORT EAbort : public std::exception {
public:
    const char* what() const noexcept override;
};

// The text shown for a failure: the message of the exception, or the host's
// text for an unknown error.
OV_EXPORT QString ExceptionMessage(std::exception_ptr error);
// Shows the failure in an error box (nothing for EAbort). Never throws, also when the box itself fails.
OV_EXPORT void HandleException(std::exception_ptr error = std::current_exception()) noexcept;
// Runs fn; on any exception shows it and returns false.
OV_EXPORT bool RunGuarded(const std::function<void()>& fn) noexcept;

namespace guard_detail {

template <class Fn>
struct TGuardedSlot {
    Fn fn;
    // Constrained, so Qt's probe for how many signal arguments the slot takes
    // sees through the wrapper.
    template <class... Args>
    requires std::invocable<Fn&, Args...>
    void operator()(Args&&... args) {
        RunGuarded([&] { std::invoke(fn, std::forward<Args>(args)...); });
    }
};

}  // namespace guard_detail

// QObject::connect with the slot run inside the error guard.
template <class Sender, class Signal, class Fn>
requires(!std::is_member_function_pointer_v<std::decay_t<Fn>>) QMetaObject::Connection
    GuardedConnect(const Sender* sender, Signal signal, const QObject* context, Fn&& fn) {
    return QObject::connect(sender, signal, context,
                            guard_detail::TGuardedSlot<std::decay_t<Fn>>{std::forward<Fn>(fn)});
}

// The same for a member function of the receiver.
template <class Sender, class Signal, class Receiver, class Base, class Ret, class... SlotArgs>
requires std::is_base_of_v<Base, Receiver> && std::is_base_of_v<QObject, Receiver> QMetaObject::Connection
GuardedConnect(const Sender* sender, Signal signal, Receiver* receiver, Ret (Base::*slot)(SlotArgs...)) {
    return GuardedConnect(sender, signal, receiver,
                          [receiver, slot](SlotArgs... args) { (receiver->*slot)(std::forward<SlotArgs>(args)...); });
}

}  // namespace ovintra::host
