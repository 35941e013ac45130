/*
 * Maps local files to entries in the desktop's shared thumbnail folders and reads, checks, writes
 * and deletes those entries. Describe takes one stat of a file and gives its URI, whole-second
 * modification time and size. The MD5 of that URI names the entry under root/normal or root/large,
 * and the same three values are stamped into an entry on Write and compared on Read. Callers take
 * the description before decoding and pass it to both calls. Files inside the cache root are never
 * read from or written as entries, and the only state is the root fixed at construction.
 */
#include "worker/ThumbnailCache.h"
#include "platform/NativeFiles.h"
#include "platform/NativeNames.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cstdio>
#include <sys/stat.h>

namespace {

// Every side other than LargeSide maps to the normal folder; Write refuses other sides, but
// EntryPath does not check.
const char* FolderOf(int side) {
    return side == ThumbnailCache::LargeSide ? "large" : "normal";
}

// Creates `path` and its missing parents private to the user; existing folders are left as they
// are.
bool MakePrivateFolder(const QString& path) {
    // An existing directory ends the recursion, so only the missing levels are created.
    if (QFileInfo(path).isDir())
        return true;
    const QString parent = QFileInfo(path).absolutePath();
    if (parent != path && !MakePrivateFolder(parent))
        return false;
    // If another thread or process created the folder between the check and mkdir, mkdir fails but
    // the isDir test still reports success.
    return ::mkdir(EncodeFileName(path).constData(), 0700) == 0 || QFileInfo(path).isDir();
}

} // namespace

QByteArray ThumbnailUri(const QString& absolutePath) {
    // The same bytes as the desktop's own file-to-URI conversion, so the MD5 names agree.
    static const QByteArray keep = "-._~!$&'()*+,;=:@/";
    return "file://" + EncodeFileName(absolutePath).toPercentEncoding(keep);
}

bool ThumbnailMatches(const QImage& thumbnail, const ThumbnailSource& source) {
    // The URI is compared as bytes, so the same file under a differently encoded URI does not
    // match.
    if (thumbnail.isNull() || thumbnail.text(QStringLiteral("Thumb::URI")).toUtf8() != source.uri)
        return false;
    // Some writers record fractions of a second; the whole seconds are what is compared.
    bool ok = false;
    const QString mtimeText = thumbnail.text(QStringLiteral("Thumb::MTime")).trimmed();
    // Example: "12.9" fails as an integer, parses as a double and truncates to 12; text that
    // parses as neither leaves ok false and rejects the entry.
    qint64 mtime = mtimeText.toLongLong(&ok);
    if (!ok) {
        const double seconds = mtimeText.toDouble(&ok);
        mtime = qint64(seconds);
    }
    if (!ok || mtime != source.mtime)
        return false;
    const QString sizeText = thumbnail.text(QStringLiteral("Thumb::Size"));
    // An entry without a size key is accepted; one whose size does not parse is rejected.
    if (sizeText.isEmpty())
        return true;
    return sizeText.trimmed().toLongLong(&ok) == source.size && ok;
}

// The root is read once here, so a later change of XDG_CACHE_HOME does not move an existing cache.
ThumbnailCache::ThumbnailCache(QString root)
    : root(root.isEmpty() ? UserRoot() : std::move(root)) {}

QString ThumbnailCache::UserRoot() {
    QString base = qEnvironmentVariable("XDG_CACHE_HOME");
    // An unset value and a relative one such as "cache" both fall back to the home folder's
    // .cache.
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.cache");
    return base + QStringLiteral("/thumbnails");
}

QString ThumbnailCache::EntryPath(const QString& path, int side) const {
    return EntryPathOf(ThumbnailUri(QFileInfo(path).absoluteFilePath()), side);
}

QString ThumbnailCache::EntryPathOf(const QByteArray& uri, int side) const {
    // The 16-byte digest in hex gives a 32-character lowercase file name.
    const QByteArray md5 = QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex();
    return root + QLatin1Char('/') + QLatin1String(FolderOf(side)) + QLatin1Char('/') +
           QString::fromLatin1(md5) + QStringLiteral(".png");
}

bool ThumbnailCache::Contains(const QString& path) const {
    const QString rootPath = QDir::cleanPath(QFileInfo(root).absoluteFilePath()) + QLatin1Char('/');
    // The trailing slash keeps a sibling folder such as "thumbnails-old" from matching; this
    // string test needs no file system access.
    if (AbsolutePath(path).startsWith(rootPath))
        return true;
    // Through a link the same folder can go by another name.
    const QString canonicalRoot = CanonicalPath(root);
    const QString canonical = CanonicalPath(path);
    // Canonical paths are empty for files that do not exist, so this second test can only succeed
    // for existing files.
    return !canonicalRoot.isEmpty() && !canonical.isEmpty() &&
           canonical.startsWith(canonicalRoot + QLatin1Char('/'));
}

bool ThumbnailCache::Describe(const QString& path, ThumbnailSource& source) {
    struct stat st;
    // stat follows links, so a link is described by its target's time and size; directories,
    // devices and failed calls give false and leave `source` untouched.
    if (::stat(EncodeFileName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    // Only whole seconds are kept, the precision ThumbnailMatches compares.
    source = {ThumbnailUri(AbsolutePath(path)), qint64(st.st_mtim.tv_sec), qint64(st.st_size)};
    return true;
}

QImage ThumbnailCache::Read(const QString& path, QSize fitBox, QSize* naturalSize) const {
    ThumbnailSource source;
    if (!Describe(path, source)) {
        if (naturalSize)
            *naturalSize = QSize();
        return {};
    }
    return Read(path, source, fitBox, naturalSize);
}

QImage ThumbnailCache::Read(const QString& path, const ThumbnailSource& source, QSize fitBox,
                            QSize* naturalSize) const {
    if (naturalSize)
        *naturalSize = QSize();
    // An empty box asks for nothing; files inside the cache are skipped so entries are never made
    // of entries.
    if (fitBox.isEmpty() || Contains(path))
        return {};
    // Only the long side counts: a 200 x 150 box needs 200, so the normal folder is skipped and
    // only large is tried; a 300-pixel box skips both and gives null.
    const int needed = qMax(fitBox.width(), fitBox.height());
    for (const int side : {NormalSide, LargeSide}) {
        if (side < needed)
            continue;
        QFile file(EntryPathOf(source.uri, side));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QImageReader reader(&file, "png");
        // Autodetection is off, so a file of another format under this name fails to read and the
        // next folder is tried.
        reader.setAutoDetectImageFormat(false);
        QImage thumbnail;
        if (!reader.read(&thumbnail) || !ThumbnailMatches(thumbnail, source))
            continue;
        if (naturalSize) {
            // Missing keys give 0 and an empty size, and then the thumbnail's own size is
            // reported.
            const QSize recorded(thumbnail.text(QStringLiteral("Thumb::Image::Width")).toInt(),
                                 thumbnail.text(QStringLiteral("Thumb::Image::Height")).toInt());
            *naturalSize = recorded.isEmpty() ? thumbnail.size() : recorded;
        }
        return thumbnail;
    }
    return {};
}

bool ThumbnailCache::Write(const QString& path, const QImage& picture, QSize naturalSize,
                           int side) const {
    ThumbnailSource source;
    return Describe(path, source) && Write(path, source, picture, naturalSize, side);
}

bool ThumbnailCache::Write(const QString& path, const ThumbnailSource& source,
                           const QImage& picture, QSize naturalSize, int side) const {
    if (picture.isNull() || source.uri.isEmpty() || Contains(path) ||
        (side != NormalSide && side != LargeSide))
        return false;
    const QSize natural = naturalSize.isEmpty() ? picture.size() : naturalSize;
    // `whole` holds when the picture is the full image, even one smaller than `side`.
    const bool whole = picture.size() == natural;
    // A smaller decode would make a blurred entry that every other program then shows.
    if (!whole && qMax(picture.width(), picture.height()) < side)
        return false;
    QImage entry = picture;
    // Example: a 4000 x 3000 file decoded to 300 x 225 passes for side 256 and is scaled to 256 x
    // 192; a whole 40 x 30 picture is stored unscaled.
    if (picture.width() > side || picture.height() > side)
        entry = picture.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // These keys are the ones ThumbnailMatches and Read check; the width and height record the
    // natural size, not the entry's.
    entry.setText(QStringLiteral("Thumb::URI"), QString::fromUtf8(source.uri));
    entry.setText(QStringLiteral("Thumb::MTime"), QString::number(source.mtime));
    entry.setText(QStringLiteral("Thumb::Size"), QString::number(source.size));
    entry.setText(QStringLiteral("Thumb::Image::Width"), QString::number(natural.width()));
    entry.setText(QStringLiteral("Thumb::Image::Height"), QString::number(natural.height()));
    entry.setText(QStringLiteral("Software"), QStringLiteral("Vimo"));

    const QString target = EntryPathOf(source.uri, side);
    const QString folder = QFileInfo(target).absolutePath();
    if (!MakePrivateFolder(folder))
        return false;
    // Readers never see a half-written entry: it is written beside and renamed over the old one.
    QTemporaryFile temp(folder + QStringLiteral("/.vimo-XXXXXX.png"));
    // The temporary file sits in the target folder so the rename stays on one file system; on any
    // failed step below, QTemporaryFile deletes it as it goes out of scope.
    if (!temp.open())
        return false;
    temp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QImageWriter writer(&temp, "png");
    // zlib level 1: a few per cent larger and several times quicker than the default, which
    // had taken a tenth of the time of a cold cell.
    writer.setQuality(80);
    // The flush pushes buffered bytes into the file before other programs can open it under its
    // final name.
    if (!writer.write(entry) || !temp.flush())
        return false;
    // The rename replaces an existing entry in one step, so readers see either the old file or the
    // new one.
    if (std::rename(EncodeFileName(temp.fileName()).constData(),
                    EncodeFileName(target).constData()) != 0)
        return false;
    // After the rename the temporary name no longer exists, so auto-removal is turned off.
    temp.setAutoRemove(false);
    return true;
}

void ThumbnailCache::Remove(const QString& path) const {
    // Works from the path alone, without stat, so the entries of a file already deleted or renamed
    // are still found; missing entries are ignored.
    for (const int side : {NormalSide, LargeSide})
        QFile::remove(EntryPath(path, side));
}
