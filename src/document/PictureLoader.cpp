/*
 * Decodes one requested picture at a time on a single-thread pool and delivers it back through a
 * QFutureWatcher on the owner's thread. Request bumps the shared latest counter, abandons the
 * previous watcher and starts a task that decodes only if it is still the latest. Deliver emits
 * ready only for the current watcher and only for a picture whose generation equals latest. A
 * mutex-guarded count of tasks announces decodingChanged on the first start and the last finish,
 * and pending tracks whether a watcher is outstanding.
 */
#include "document/PictureLoader.h"

#include "imaging/CxImage.h"
#include "imaging/ImageDecoder.h"

#include <QtConcurrent/QtConcurrentRun>

LoadedPicture::~LoadedPicture() = default;

namespace {

std::shared_ptr<LoadedPicture> Decode(const QString& path, PictureLoader::Kind kind, QSize box) {
    auto picture = std::make_shared<LoadedPicture>();
    picture->path = path;
    if (kind == PictureLoader::Kind::Animation) {
        auto animation = std::make_unique<CxImage>(path, CxImage::Gif);
        animation->SetFrame(animation->GetNumFrames());
        animation->SetRetreiveAllFrames(true);
        animation->SetFrame(animation->GetNumFrames() - 1);
        animation->Load(path, CxImage::Gif);
        picture->naturalSize = QSize(animation->GetWidth(), animation->GetHeight());
        picture->animation = std::move(animation);
    } else if (box.isValid()) {
        picture->still = ImageDecoder::DecodeThumbnail(path, box, &picture->naturalSize);
        // The natural size comes from the decoder and is cleared when the decode failed, so an
        // empty picture reports no size.
        picture->reduced =
            !picture->still.isNull() && picture->still.size() != picture->naturalSize;
        if (picture->still.isNull())
            picture->naturalSize = QSize();
    } else {
        picture->still = ImageDecoder::Decode(path);
        picture->naturalSize = picture->still.size();
    }
    return picture;
}

} // namespace

PictureLoader::PictureLoader(QObject* parent) : QObject(parent) {
    // One picture at a time: a second thread would only decode a picture nobody waits for.
    pool.setMaxThreadCount(1);
}

PictureLoader::~PictureLoader() {
    Cancel();
    pool.waitForDone();
}

quint64 PictureLoader::Request(const QString& path, Kind kind, QSize box) {
    // The counter is bumped before the task is made, so any older task still queued sees a newer
    // value and skips its decode.
    const quint64 generation = ++*latest;
    Abandon();
    auto* watcher = new QFutureWatcher<std::shared_ptr<LoadedPicture>>(this);
    current = watcher;
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] { Deliver(watcher); });
    const std::shared_ptr<std::atomic<quint64>> newest = latest;
    {
        std::lock_guard lock(decodesMutex);
        // Only the step from 0 to 1 announces true, on the requesting thread, and only the step
        // back to 0 announces false, on the pool thread.
        if (decodes++ == 0)
            Q_EMIT decodingChanged(true);
    }
    watcher->setFuture(QtConcurrent::run(&pool, [=, this]() -> std::shared_ptr<LoadedPicture> {
        std::shared_ptr<LoadedPicture> picture;
        // Overtaken before it started: nobody waits for this picture any more.
        if (newest->load() == generation) {
            picture = Decode(path, kind, box);
            picture->generation = generation;
        }
        std::lock_guard lock(decodesMutex);
        if (--decodes == 0)
            Q_EMIT decodingChanged(false);
        return picture;
    }));
    SetPending(true);
    return generation;
}

void PictureLoader::Cancel() {
    ++*latest;
    Abandon();
    SetPending(false);
}

void PictureLoader::Abandon() {
    QFutureWatcher<std::shared_ptr<LoadedPicture>>* watcher = current;
    current = nullptr;
    if (!watcher)
        return;
    // Disconnected from this object, the abandoned watcher can no longer reach Deliver.
    watcher->disconnect(this);
    // Its decode may still run: the watcher goes when the decode is over.
    if (watcher->isFinished())
        watcher->deleteLater();
    else
        connect(watcher, &QFutureWatcherBase::finished, watcher, &QObject::deleteLater);
}

void PictureLoader::Wait() {
    if (current) {
        current->waitForFinished();
        // Deliver is called directly here; it disconnects the watcher, so its own finished signal
        // delivers nothing more.
        Deliver(current);
    }
}

void PictureLoader::Deliver(QFutureWatcher<std::shared_ptr<LoadedPicture>>* watcher) {
    // An abandoned watcher is no longer current and delivers nothing.
    if (watcher != current)
        return;
    current = nullptr;
    watcher->disconnect(this);
    watcher->deleteLater();
    std::shared_ptr<LoadedPicture> picture = watcher->result();
    SetPending(false);
    // A null picture (skipped as stale) or one from an older generation is dropped without a
    // signal.
    if (picture && picture->generation == latest->load())
        Q_EMIT ready(std::move(picture));
}

void PictureLoader::SetPending(bool on) {
    if (pending == on)
        return;
    pending = on;
    Q_EMIT pendingChanged(on);
}
