#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QSize>
#include <QString>

// What a cached thumbnail must agree with to stand for a file.
struct ThumbnailSource {
    QByteArray uri;   // file:///..., percent-encoded
    qint64 mtime = 0; // seconds since the epoch
    qint64 size = -1; // bytes
};

// The entry `thumbnail` (its PNG text keys) stands for `source`: the URI and the modification
// time match, and the size too when the entry records one. Who made the entry does not matter.
bool ThumbnailMatches(const QImage& thumbnail, const ThumbnailSource& source);

// The URI of a local file as the shared thumbnail folders name it: "file://" and the absolute
// path, every byte but the unreserved and path characters percent-encoded.
QByteArray ThumbnailUri(const QString& absolutePath);

// The desktop's shared thumbnail folders: `normal` (128 pixels) and `large` (256 pixels) under
// $XDG_CACHE_HOME/thumbnails, one PNG per file named by the MD5 of its URI. Other programs read
// and write the same folders, so entries are checked before use and replaced atomically. Safe to
// use from several threads at once.
class ThumbnailCache {
public:
    static constexpr int NormalSide = 128;
    static constexpr int LargeSide = 256;

    // `root` is the thumbnails folder itself; empty means the user's.
    explicit ThumbnailCache(QString root = {});

    static QString UserRoot();
    const QString& Root() const { return root; }

    // The entry file of `path` in the folder for `side` (NormalSide or LargeSide).
    QString EntryPath(const QString& path, int side) const;

    // What the entries of `path` must agree with, from one stat; false when it is no regular
    // file. Taken before a decode, so an entry never claims a newer file than it shows.
    static bool Describe(const QString& path, ThumbnailSource& source);

    // A valid cached picture of the file at least as large as the file fitted into `fitBox`
    // (normal first, then large); null when there is none, it is stale or unreadable.
    // `naturalSize`, when given, receives the full picture's size as recorded, else the
    // thumbnail's own.
    QImage Read(const QString& path, const ThumbnailSource& source, QSize fitBox,
                QSize* naturalSize = nullptr) const;
    QImage Read(const QString& path, QSize fitBox, QSize* naturalSize = nullptr) const;

    // Stores the entry of `path` for `side` (NormalSide or LargeSide) from `picture`, a decode
    // of the file at least `side` pixels on its long side (or the whole picture when it is
    // smaller). Refused for files inside the cache itself. Written to a temporary file renamed
    // into place, mode 0600.
    bool Write(const QString& path, const ThumbnailSource& source, const QImage& picture,
               QSize naturalSize, int side = NormalSide) const;
    bool Write(const QString& path, const QImage& picture, QSize naturalSize,
               int side = NormalSide) const;

    // Drops every entry of `path` (after the program deleted, renamed, moved or rotated it).
    void Remove(const QString& path) const;

    // The file lies inside the cache folders.
    bool Contains(const QString& path) const;

private:
    QString EntryPathOf(const QByteArray& uri, int side) const;

    QString root;
};
