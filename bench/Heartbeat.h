#pragma once

// Shared by the benchmarks that measure how responsive the window stays: a 5 ms timer on the UI
// thread; a stall is the gap between two beats beyond their period.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <algorithm>

class Heartbeat {
public:
    Heartbeat() {
        clock.start();
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, [this] { Beat(); });
    }
    // Starts beating; the first gap counts from now.
    void Start() {
        lastBeat = clock.elapsed();
        timer.start(periodMs);
    }
    // Counts the gap up to now too, so a stall at the very end is not missed.
    void Stop() {
        Beat();
        timer.stop();
    }
    qint64 MaxStallMs() const { return maxStall; }
    qint64 ElapsedMs() const { return clock.elapsed(); }

private:
    void Beat() {
        const qint64 now = clock.elapsed();
        maxStall = std::max(maxStall, now - lastBeat - periodMs);
        lastBeat = now;
    }

    static constexpr int periodMs = 5;
    QElapsedTimer clock;
    QTimer timer;
    qint64 lastBeat = 0;
    qint64 maxStall = 0;
};
