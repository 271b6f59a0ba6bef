#pragma once

// Answers a modal window from a test: the window's exec() blocks the test, so
// a timer acts on it once it is up. Fails the test when none shows in time.

#include <functional>

class QWidget;

namespace ovintra::test {

void WhenModal(std::function<void(QWidget* modal)> act, int timeoutMs = 5000);

}  // namespace ovintra::test
