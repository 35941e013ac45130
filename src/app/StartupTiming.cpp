/*
 * Times the span from the first MarkStart to the first paint of the watched window on one static
 * clock, and prints it once to standard error. The event filter removes itself and is deleted
 * after that first paint.
 */
#include "app/StartupTiming.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>

#include <cstdio>

namespace {

QElapsedTimer& Clock() {
    static QElapsedTimer clock;
    return clock;
}

} // namespace

void StartupTiming::MarkStart() {
    if (!Clock().isValid())
        Clock().start();
}

void StartupTiming::WatchFirstPaint(QWidget* window) {
    // Without the environment variable nothing is installed and nothing is printed.
    if (!window || !qEnvironmentVariableIsSet("VIMO_STARTUP_TIMING"))
        return;
    // The call keeps the clock valid even if nothing marked it before; an earlier mark stands.
    MarkStart();
    window->installEventFilter(new StartupTiming(window));
}

bool StartupTiming::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint) {
        std::fprintf(stderr, "window shown ms: %lld\n", static_cast<long long>(Clock().elapsed()));
        std::fflush(stderr);
        watched->removeEventFilter(this);
        deleteLater();
    }
    // Returning false lets every event, including the paint, reach the window.
    return false;
}
