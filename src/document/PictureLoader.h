#pragma once

#include <QFutureWatcher>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QThreadPool>
#include <atomic>
#include <memory>
#include <mutex>

class CxImage;

// A picture decoded off the UI thread: a still picture (whole or reduced) or a GIF's frames.
struct LoadedPicture {
    quint64 generation = 0;
    QString path;
    QImage still;
    QSize naturalSize; // of the whole picture, upright
    bool reduced = false;
    std::unique_ptr<CxImage> animation;
    ~LoadedPicture();
};

// Decodes the pictures the document shows on a thread of its own. Each request makes every
// earlier one stale: a stale request that has not started is skipped, and a stale result is
// dropped, so the last picture asked for is the one that arrives.
class PictureLoader : public QObject {
    Q_OBJECT
public:
    enum class Kind { Still, Animation };

    explicit PictureLoader(QObject* parent = nullptr);
    ~PictureLoader() override;

    // Decodes a still picture (reduced to cover `box` when it is valid) or a GIF's frames.
    quint64 Request(const QString& path, Kind kind, QSize box = {});
    // Makes every request stale.
    void Cancel();
    bool IsPending() const { return pending; }
    // Blocks until the latest request has been decoded and delivers it at once (tests and
    // benchmarks that cannot wait for the event loop).
    void Wait();

Q_SIGNALS:
    // The latest request's picture; the receiver takes what it needs out of it.
    void ready(std::shared_ptr<LoadedPicture> picture);
    void pendingChanged(bool pending);
    // A decode is requested (true, on the requesting thread) or every requested decode is over
    // (false, on the decoding thread, before the picture is delivered): whoever must give way to
    // the shown picture listens with a direct connection.
    void decodingChanged(bool decoding);

private:
    void Deliver(QFutureWatcher<std::shared_ptr<LoadedPicture>>* watcher);
    void SetPending(bool on);
    // Forgets the current request's watcher without waiting for its decode.
    void Abandon();

    QThreadPool pool;
    std::shared_ptr<std::atomic<quint64>> latest = std::make_shared<std::atomic<quint64>>(0);
    // Decodes requested and not over yet; counted and announced under the lock, so the
    // announcements come in the order of the counts.
    std::mutex decodesMutex;
    int decodes = 0;
    QFutureWatcher<std::shared_ptr<LoadedPicture>>* current = nullptr;
    bool pending = false;
};
