/*
 * Keeps a few decoded pictures for the shown path and the paths asked for ahead, and decodes the
 * ahead ones on a single low-priority pool thread. Prefetch bumps a shared generation counter that
 * every queued task checks, and tasks post their result to Take on this object's thread, where the
 * wanted list decides whether it is kept. Find checks the file's size and time again on every hit,
 * and Trim holds the count and byte caps after each insertion.
 */
#include "document/PictureCache.h"

#include "imaging/ImageDecoder.h"
#include "platform/NativeNames.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include <sys/stat.h>

#include <algorithm>

namespace {

// A size of -1 with time 0 marks a file that stat could not read.
struct Stamp {
    qint64 size = -1;
    qint64 modified = 0;
};

Stamp StampOf(const QString& path) {
    struct stat st;
    if (::stat(EncodeFileName(path).constData(), &st) != 0)
        return {};
    // The time is in milliseconds: 12 s and 345,000,000 ns give 12345.
    return {qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000};
}

// A picture that is not reduced is whole and covers any box. Otherwise both sides must reach the
// box: a picture decoded for 800x600 covers 640x480 but not 1024x768.
bool Covers(const PictureCache::Picture& p, QSize box) {
    if (!p.reduced || !box.isValid())
        return true;
    return p.box.width() >= box.width() && p.box.height() >= box.height();
}

} // namespace

PictureCache::PictureCache(QObject* parent) : QObject(parent) {
    pool.setMaxThreadCount(1);
    pool.setThreadPriority(QThread::LowPriority);
}

PictureCache::~PictureCache() {
    // The new generation turns away tasks that are waiting, clear drops those not started, and
    // waitForDone joins the running one before the members go.
    ++*generation;
    pool.clear();
    pool.waitForDone();
}

std::optional<PictureCache::Picture> PictureCache::Find(const QString& path, QSize box) const {
    // Keep and Take drop earlier entries of a path, so at most one entry can match here.
    for (const Picture& p : pictures) {
        if (p.path != path || !Covers(p, box))
            continue;
        const Stamp now = StampOf(path);
        // A file rewritten since its decode changes its size or its time, and then nothing is
        // handed out.
        if (now.size != p.fileSize || now.modified != p.modified)
            return std::nullopt;
        return p;
    }
    return std::nullopt;
}

void PictureCache::Keep(const QString& path, const QImage& still, QSize naturalSize, bool reduced,
                        QSize box) {
    // Forget also resets aheadBox, so the next Prefetch is not skipped as a repeat.
    Forget(path);
    // The limit is kMaxBytes / 3, or 55,924,053 bytes: a 4000x4000 picture at 4 bytes a pixel
    // takes 64,000,000 and is not held.
    if (still.isNull() || still.sizeInBytes() > kMaxBytes / 3)
        return;
    const Stamp stamp = StampOf(path);
    pictures.push_back({path, still, naturalSize, reduced, box, stamp.size, stamp.modified});
    Trim();
}

void PictureCache::Prefetch(const QString& shown, const QStringList& ahead, QSize box) {
    // Asked again: what is on its way stays on its way.
    if (shown == shownPath && wanted == QStringList{shown} + ahead && box == aheadBox)
        return;
    aheadBox = box;
    // Earlier tasks now see a newer generation and return. Clearing the pool drops those not yet
    // started.
    const quint64 now = ++*generation;
    pool.clear();
    shownPath = shown;
    wanted = QStringList{shown} + ahead;
    std::erase_if(pictures, [this](const Picture& p) { return !wanted.contains(p.path); });
    // With an invalid box the cache is only pruned to the wanted paths and nothing is decoded.
    if (!box.isValid())
        return;
    for (const QString& path : ahead) {
        // The shown picture is decoded elsewhere, and one already held with an unchanged file
        // needs no decode.
        if (path == shown || Find(path, box))
            continue;
        // Each task holds its own references to the shared counters, so it reads them without
        // reaching into the object.
        const std::shared_ptr<std::atomic<quint64>> latest = generation;
        const std::shared_ptr<std::atomic<bool>> hold = held;
        const std::shared_ptr<std::atomic<bool>> large = largeShown;
        pool.start([=, this] {
            // Gives way to the shown picture's decode; overtaken meanwhile, it is not needed.
            while (hold->load() && latest->load() == now)
                QThread::msleep(5);
            if (latest->load() != now)
                return;
            // Decoded when it is stepped onto, after the shown picture has gone.
            if (large->load() && IsLarge(ImageDecoder::NaturalSize(path)))
                return;
            Picture picture;
            picture.path = path;
            picture.box = box;
            const Stamp stamp = StampOf(path);
            picture.fileSize = stamp.size;
            picture.modified = stamp.modified;
            picture.still = ImageDecoder::DecodeThumbnail(path, box, &picture.naturalSize);
            // The picture is reduced when the decoded size differs from the natural size. An empty
            // decode counts as not reduced, and Take drops it.
            picture.reduced =
                !picture.still.isNull() && picture.still.size() != picture.naturalSize;
            // The result is queued to this object's thread, so pictures, wanted and shownPath are
            // only touched there.
            QMetaObject::invokeMethod(
                this, [this, picture] { Take(picture); }, Qt::QueuedConnection);
        });
    }
}

void PictureCache::Take(Picture picture) {
    // Still wanted by the latest request, whichever asked for it.
    if (picture.still.isNull() || !wanted.contains(picture.path))
        return;
    const QString path = picture.path;
    std::erase_if(pictures, [&](const Picture& p) { return p.path == path; });
    // The older entry of the path is already gone here, even when the new picture is too big to
    // hold.
    if (picture.still.sizeInBytes() > kMaxBytes / 3)
        return;
    pictures.push_back(std::move(picture));
    Trim();
    // Trim may have dropped the new picture itself, for instance when the bytes are over with only
    // it and the shown picture held; the signal is sent only if it stayed.
    if (std::any_of(pictures.begin(), pictures.end(),
                    [&](const Picture& p) { return p.path == path; }))
        Q_EMIT decoded(path);
}

void PictureCache::Trim() {
    auto over = [this] { return int(pictures.size()) > kMaxPictures || Bytes() > kMaxBytes; };
    // The unwanted go first, then the oldest but the shown one.
    while (over()) {
        auto victim = std::find_if(pictures.begin(), pictures.end(),
                                   [this](const Picture& p) { return !wanted.contains(p.path); });
        if (victim == pictures.end())
            victim = std::find_if(pictures.begin(), pictures.end(),
                                  [this](const Picture& p) { return p.path != shownPath; });
        // Only the shown picture is left and it is still over the bounds, so it goes too.
        if (victim == pictures.end())
            victim = pictures.begin();
        pictures.erase(victim);
    }
}

void PictureCache::Forget(const QString& path) {
    std::erase_if(pictures, [&](const Picture& p) { return p.path == path; });
    // The next request decodes it again.
    aheadBox = {};
}

void PictureCache::Clear() {
    // Bumping the generation makes every task in flight drop its work before Take can see it.
    ++*generation;
    pool.clear();
    pictures.clear();
    wanted.clear();
    shownPath.clear();
    aheadBox = {};
}

void PictureCache::SetHeld(bool on) {
    held->store(on);
}

void PictureCache::SetLargeShown(bool on) {
    largeShown->store(on);
}

bool PictureCache::IsLarge(QSize size) {
    // The size is computed in 64 bits at 4 bytes a pixel: 8192x8192 gives 268,435,456, exactly the
    // threshold, so it is large.
    return size.isValid() && qint64(size.width()) * size.height() * 4 >= kLargePictureBytes;
}

qint64 PictureCache::Bytes() const {
    qint64 bytes = 0;
    for (const Picture& p : pictures)
        bytes += p.still.sizeInBytes();
    return bytes;
}

QStringList PictureCache::Paths() const {
    QStringList paths;
    for (const Picture& p : pictures)
        paths << p.path;
    return paths;
}

void PictureCache::Wait() {
    pool.waitForDone();
    // Take was queued, so posted meta-calls are run now to hold the finished pictures before
    // returning.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}
