#pragma once

#include "worker/WorkerFlags.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QThread>
#include <memory>
#include <vector>

class ThumbnailCache;

// The thumbnail worker of one listing: renders the cell of every image item, in list order, and
// hands each finished cell to the list's thread. It never touches the list or the records; it
// works on a copy of what it needs, taken when the list starts it.
class CCorvanaThreadMain : public QThread {
    Q_OBJECT
public:
    struct Item {
        QString path;
        int slot = 0; // the record's listIndex
    };

    // `flags` must outlive the thread. The caller sets flags.workerRunning before start().
    CCorvanaThreadMain(std::vector<Item> items, QSize cell, WorkerFlags& flags, quint64 generation,
                       QObject* parent = nullptr);
    ~CCorvanaThreadMain() override;

    quint64 Generation() const { return generation; }

    // The shared thumbnail folders to read cells from and fill; the user's unless set before
    // start(). Null: every cell is decoded and nothing is stored.
    void SetThumbnailCache(std::shared_ptr<const ThumbnailCache> cache);

Q_SIGNALS:
    // One finished cell; `generation` names the listing it belongs to.
    void cellReady(quint64 generation, int slot, const QImage& cell);
    // Emitted after the shared flags have been cleared, as the last thing the worker does.
    void workerDone(quint64 generation);

protected:
    void run() override;

private:
    const std::vector<Item> items;
    const QSize cell;
    WorkerFlags& flags;
    const quint64 generation;
    std::shared_ptr<const ThumbnailCache> cache;
};
