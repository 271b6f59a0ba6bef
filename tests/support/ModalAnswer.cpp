/*
 * Polls every 10 ms from the event loop, so call it before the blocking exec().
 */
#include "ModalAnswer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

namespace ovintra::test {

void WhenModal(std::function<void(QWidget* modal)> act, int timeoutMs) {
    auto* timer = new QTimer(qApp);
    auto* clock = new QElapsedTimer;
    clock->start();
    QObject::connect(timer, &QTimer::timeout, [timer, clock, act = std::move(act), timeoutMs] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal && clock->elapsed() < timeoutMs) return;
        // Stopped before act runs: act may spin a nested event loop, where another tick would use
        // the deleted clock.
        timer->stop();
        timer->deleteLater();
        delete clock;
        if (!modal) {
            ADD_FAILURE() << "no modal window showed";
            return;
        }
        act(modal);
    });
    timer->start(10);
}

}  // namespace ovintra::test
