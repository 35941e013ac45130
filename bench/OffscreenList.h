#pragma once

// Shared by the list benchmarks: the real thumbnail list alone, offscreen at 1280 x 800 in the
// thumbnail style, with settings files of its own.

#include "document/CCorvanaDoc.h"
#include "document/PaneWiring.h"
#include "document/ThumbnailJobs.h"
#include "listview/CSarvo_ThumbNailView.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <vector>

// Made before the QApplication: points the settings (and, with `ownCache`, the desktop's
// thumbnail cache) at a scratch folder.
struct BenchScratch {
    explicit BenchScratch(bool ownCache) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("VIMO_INI", QFile::encodeName(dir.filePath("Vimo.ini")));
        qputenv("VIMO_REGISTRY", QFile::encodeName(dir.filePath("registry.reg")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath("config")));
        if (ownCache)
            qputenv("XDG_CACHE_HOME", QFile::encodeName(dir.filePath("cache")));
    }
    QTemporaryDir dir;
};

struct OffscreenList {
    OffscreenList() {
        wiring.Connect(doc, {&list, nullptr, nullptr, nullptr});
        list.resize(1280, 800);
        list.show();
        QCoreApplication::processEvents();
        // Wakes the waits now and then: the maxtime overload of processEvents would spin on this
        // thread and take a core from the decoders.
        wake.start(20);
    }

    bool CellsReady(const std::vector<int>& rows) const {
        for (int row : rows) {
            const FileRecord* record = doc.RecordAt(row);
            if (record && record->IsImage() && doc.Thumbnails().Cell(record->listIndex).isNull())
                return false;
        }
        return true;
    }
    // Processes events until the image cells of `rows` are made; false after `milliseconds`.
    bool WaitForCells(const std::vector<int>& rows, qint64 milliseconds) {
        QElapsedTimer waited;
        waited.start();
        while (!CellsReady(rows)) {
            if (waited.elapsed() > milliseconds)
                return false;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        return true;
    }

    CCorvanaDoc doc;

    PaneWiring wiring;
    CSarvo_ThumbNailView list{&doc};
    QTimer wake;
};
