#pragma once

// Shared by the benchmarks that drive the real program: waits in its event loop.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>

// Waits until the condition holds; false after the time is up. It sleeps between events, so the
// UI thread's CPU time is the program's, not this loop's: a timer wakes it at least every 5 ms
// to look at the condition again.
inline bool WaitFor(const std::function<bool()>& condition, int ms) {
    QElapsedTimer timer;
    timer.start();
    QTimer wake;
    wake.start(5);
    while (!condition()) {
        if (timer.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}
