#pragma once

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

// A picture decoded to the size a view shows it at.
struct PictureCacheEntry {
    QString path;
    QImage still;
    QSize naturalSize; // of the whole picture, upright
    bool reduced = false;
    QSize box; // what it was decoded to cover
    qint64 fileSize = -1;
    qint64 modified = 0; // the file's last write, in milliseconds
};

// The shown picture and its neighbours in the list, decoded to the size the view shows them at,
// so that a step onto a neighbour shows it without waiting for a decode. At most kMaxPictures are
// held and no more than kMaxBytes; a picture whose file changed since its decode is never handed
// out. Decodes run one at a time on a thread of their own and give way while the shown picture
// decodes.
class PictureCache : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxPictures = 3;
    static constexpr qint64 kMaxBytes = 160LL * 1024 * 1024;
    // A picture whose whole size takes this much is large: see SetLargeShown.
    static constexpr qint64 kLargePictureBytes = 256LL * 1024 * 1024;
    static bool IsLarge(QSize size);

    using Picture = PictureCacheEntry;

    explicit PictureCache(QObject* parent = nullptr);
    ~PictureCache() override;

    // A held picture of the path that covers `box` (an invalid box: any picture of it), as long
    // as the file is the one decoded.
    std::optional<Picture> Find(const QString& path, QSize box) const;
    // Holds a picture just shown; one larger than a third of the bytes allowed is not held.
    void Keep(const QString& path, const QImage& still, QSize naturalSize, bool reduced, QSize box);
    // The picture of `shown` stays; `ahead` are decoded in this order to cover `box` unless they
    // are held already; every other picture goes, and decodes asked for earlier are dropped.
    void Prefetch(const QString& shown, const QStringList& ahead, QSize box);
    // Drops the picture of a path (its file changed, went or was renamed).
    void Forget(const QString& path);
    // Drops everything (a new listing).
    void Clear();
    // While on, no decode starts: the shown picture is decoding.
    void SetHeld(bool held);
    // While on (a large picture is shown whole), large pictures are not decoded ahead: such a
    // decode may take the whole picture's size while it runs (a lossless WebP, an interlaced
    // PNG, a format Qt reads whole), and two large pictures at once would double the peak.
    void SetLargeShown(bool on);

    int Count() const { return int(pictures.size()); }
    qint64 Bytes() const;
    QStringList Paths() const;
    // The shown picture's path and those asked for ahead, in the order asked.
    QStringList Wanted() const { return wanted; }
    // Blocks until the decodes asked for are over and held (tests and benchmarks).
    void Wait();

Q_SIGNALS:
    // A picture decoded ahead is held now.
    void decoded(const QString& path);

private:
    void Take(Picture picture);
    // Drops pictures until the count and bytes are within bounds, those not wanted first.
    void Trim();

    std::vector<Picture> pictures; // oldest first
    QString shownPath;
    QStringList wanted;
    QSize aheadBox;
    QThreadPool pool;
    std::shared_ptr<std::atomic<quint64>> generation = std::make_shared<std::atomic<quint64>>(0);
    std::shared_ptr<std::atomic<bool>> held = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<bool>> largeShown = std::make_shared<std::atomic<bool>>(false);
};
