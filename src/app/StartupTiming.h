#pragma once

#include <QObject>

class QWidget;

// With VIMO_STARTUP_TIMING set, prints on standard error how long the main window took to
// paint for the first time, counted from the start of the process's own work.
class StartupTiming : public QObject {
public:
    // Called first thing in main(); later calls keep the first mark.
    static void MarkStart();
    // Watches `window` for its first paint, when timing is asked for.
    static void WatchFirstPaint(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
