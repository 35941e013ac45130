#pragma once

// Shared by the benchmarks that drive the whole program offscreen.

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

// Settings, associations and the desktop's folders of this run only, in a scratch folder, on the
// offscreen platform: made before the application object.
class ScratchSession {
public:
    ScratchSession() {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("VIMO_INI", QFile::encodeName(scratch.filePath("Vimo.ini")));
        qputenv("VIMO_REGISTRY", QFile::encodeName(scratch.filePath("registry.reg")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(scratch.filePath("config")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(scratch.filePath("data")));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(scratch.filePath("cache")));
    }
    QString FilePath(const QString& name) const { return scratch.filePath(name); }
    QString Path() const { return scratch.path(); }

private:
    QTemporaryDir scratch;
};

// The start-up association question would wait for a person: every modal window that comes up
// is closed unasked.
class ModalDismisser {
public:
    ModalDismisser() {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                modal->close();
                ++closed;
            }
        });
        timer.start(20);
    }
    // How many were closed: a benchmark waits for the start-up question to be over before it
    // measures, or its measure holds the options dialog's making.
    int Closed() const { return closed; }

private:
    QTimer timer;
    int closed = 0;
};
