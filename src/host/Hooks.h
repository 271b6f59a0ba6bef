#pragma once

// Replaceable host functions (message boxes, the date picker, file dialogs, the
// clock) each have a setter that installs a hook and returns the previous one;
// an empty hook restores the real behaviour. TScopedHook installs one for a
// scope, as tests do to answer dialogs and fix the clock.

#include <type_traits>
#include <utility>

namespace ovintra::host {

template <class Hook>
class TScopedHook {
public:
    using Setter = Hook (*)(Hook);
    TScopedHook(Setter set, std::type_identity_t<Hook> hook) : set_(set), previous_(set(std::move(hook))) {}
    ~TScopedHook() { set_(std::move(previous_)); }
    TScopedHook(const TScopedHook&) = delete;
    TScopedHook& operator=(const TScopedHook&) = delete;

private:
    Setter set_;
    Hook previous_;
};

}  // namespace ovintra::host
