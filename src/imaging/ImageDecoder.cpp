#include "imaging/ImageDecoder.h"

#include "imaging/ExifInfo.h"
#include "imaging/FormatSignature.h"
#include "imaging/ImageGeometry.h"
#include "imaging/JpegHeader.h"
#include "imaging/Orientation.h"
#include "imaging/TurboJpeg.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <cmath>

namespace {

// Larger JPEG files are left to Qt, which streams them instead of reading them whole.
constexpr qint64 kMaxJpegFileBytes = 512LL * 1024 * 1024;

// An EXIF thumbnail with other proportions than the photo has bars drawn into it.
bool SameProportions(QSize a, QSize b) {
    const double ra = double(a.width()) / a.height();
    const double rb = double(b.width()) / b.height();
    return std::abs(ra - rb) <= 0.02 * rb;
}

QImage ToDisplayFormat(QImage image) {
    if (image.isNull())
        return image;
    const QImage::Format format = image.format();
    if (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied)
        return image;
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                         : QImage::Format_RGB32);
}

bool IsJpegFile(QFile& file) {
    return JpegHeader::HasSignature(file.peek(3));
}

// Opens for reading; fails for folders and anything else that is no regular file (opening a
// named pipe would wait for a writer).
bool OpenFile(QFile& file) {
    return QFileInfo(file.fileName()).isFile() && file.open(QIODevice::ReadOnly) &&
           !file.isSequential();
}

void PrepareReader(QImageReader& reader) {
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
}

bool SwapsSides(QImageIOHandler::Transformations t) {
    return t.testFlag(QImageIOHandler::TransformationRotate90);
}

// Qt's reading for everything TurboJPEG does not take; `scaleTo` is in stored orientation.
QImage ReadWithQt(QIODevice& device, QSize fitBox, QSize* naturalSize) {
    if (device.peek(2) == "\xFF\xD8" && device.size() <= kMaxJpegFileBytes) {
        // Qt's JPEG reader takes any "FF D8" start and has no limits of its own on the cost.
        const qint64 start = device.pos();
        const QByteArray data = device.readAll();
        device.seek(start);
        if (!JpegHeader::WorthDecoding(data))
            return {};
    }
    QImageReader reader(&device);
    PrepareReader(reader);
    if (!reader.canRead())
        return {};
    const QSize stored = reader.size();
    if (stored.isValid() && !ImageDecoder::IsSaneSize(stored))
        return {};
    const bool swap = SwapsSides(reader.transformation());
    if (stored.isValid()) {
        const QSize upright = swap ? stored.transposed() : stored;
        if (naturalSize)
            *naturalSize = upright;
        if (fitBox.isValid()) {
            const QSize fit = FitSize(upright, fitBox);
            const QSize target = swap ? fit.transposed() : fit;
            // Qt 6.4 scales palette pictures while reading into black and white; those are
            // read whole (they are small in practice) and the caller scales them.
            const QImage::Format format = reader.imageFormat();
            const bool indexed = format == QImage::Format_Indexed8 ||
                                 format == QImage::Format_Mono || format == QImage::Format_MonoLSB;
            if (!indexed && target.width() < stored.width() && target.height() < stored.height())
                reader.setScaledSize(target);
        }
    }
    QImage image = ToDisplayFormat(reader.read());
    if (naturalSize && !stored.isValid() && !image.isNull())
        *naturalSize = image.size();
    return image;
}

} // namespace

void ImageDecoder::EnsureLimits() {
    static const bool done = [] {
        QImageReader::setAllocationLimit(AllocationLimitMb);
        return true;
    }();
    Q_UNUSED(done);
}

bool ImageDecoder::IsSaneSize(QSize size) {
    return size.width() > 0 && size.height() > 0 && size.width() <= MaxSide &&
           size.height() <= MaxSide && qint64(size.width()) * size.height() <= MaxPixels;
}

bool ImageDecoder::Probe(const QString& path) {
    EnsureLimits();
    QFile file;
    if (!OpenRegularFile(file, path))
        return false;
    if (IsJpegFile(file)) {
        // The common case, answered from the markers without setting up a decoder.
        const JpegHeader header = JpegHeader::Read(file);
        return header.IsValid() && IsSaneSize(header.size);
    }
    // A signature alone is not enough: the header must give a size within the limits.
    return IsSaneSize(ReadableSizeBySignature(file));
}

QImage ImageDecoder::Decode(const QString& path) {
    EnsureLimits();
    QFile file(path);
    if (!OpenFile(file))
        return {};
    if (IsJpegFile(file) && file.size() <= kMaxJpegFileBytes) {
        const QByteArray data = file.readAll();
        QBuffer buffer;
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        const JpegHeader header = JpegHeader::Read(buffer);
        if (header.IsValid()) {
            if (!IsSaneSize(header.size))
                return {};
            const QImage image = TurboJpeg::Decode(data);
            if (!image.isNull())
                return ApplyOrientation(image, ExifInfo::Parse(header.exif).orientation);
        }
        buffer.seek(0);
        return ReadWithQt(buffer, {}, nullptr);
    }
    file.seek(0);
    return ReadWithQt(file, {}, nullptr);
}

QSize ImageDecoder::NaturalSize(const QString& path) {
    EnsureLimits();
    QFile file(path);
    if (!OpenFile(file))
        return {};
    if (IsJpegFile(file)) {
        const JpegHeader header = JpegHeader::Read(file);
        if (header.IsValid())
            return IsSaneSize(header.size)
                       ? OrientedSize(header.size, ExifInfo::Parse(header.exif).orientation)
                       : QSize();
        file.seek(0);
    }
    QImageReader reader(&file);
    PrepareReader(reader);
    const QSize stored = reader.canRead() ? reader.size() : QSize();
    if (!IsSaneSize(stored))
        return {};
    return SwapsSides(reader.transformation()) ? stored.transposed() : stored;
}

int ImageDecoder::BitsPerPixel(const QString& path) {
    EnsureLimits();
    QFile file(path);
    if (!OpenFile(file))
        return 0;
    if (IsJpegFile(file)) {
        const JpegHeader header = JpegHeader::Read(file);
        if (header.IsValid())
            return IsSaneSize(header.size) ? 8 * header.components : 0;
        file.seek(0);
    }
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead() || !IsSaneSize(reader.size()))
        return 0;
    if (reader.format() == "gif")
        return 8; // always palette-indexed
    QImage::Format format = reader.imageFormat();
    if (format == QImage::Format_Invalid) {
        // Some readers tell the pixel format only by decoding.
        format = reader.read().format();
    }
    switch (format) {
    case QImage::Format_Invalid:
        return 0;
    case QImage::Format_RGB32:
        return 24; // 32 bits in memory, no alpha in the file
    case QImage::Format_RGBX64:
        return 48;
    default:
        return QImage::toPixelFormat(format).bitsPerPixel();
    }
}

QImage ImageDecoder::DecodeThumbnail(const QString& path, QSize fitBox, QSize* naturalSize) {
    EnsureLimits();
    if (naturalSize)
        *naturalSize = QSize();
    QFile file(path);
    if (!OpenFile(file) || fitBox.isEmpty())
        return {};
    if (IsJpegFile(file) && file.size() <= kMaxJpegFileBytes) {
        const JpegHeader header = JpegHeader::Read(file);
        if (header.IsValid()) {
            if (!IsSaneSize(header.size))
                return {};
            const ExifInfo exif = ExifInfo::Parse(header.exif);
            const QSize upright = OrientedSize(header.size, exif.orientation);
            if (naturalSize)
                *naturalSize = upright;
            const QSize target = OrientedSize(FitSize(upright, fitBox), exif.orientation);
            if (!exif.thumbnail.isEmpty()) {
                const TurboJpeg::Header thumb = TurboJpeg::ReadHeader(exif.thumbnail);
                // One larger than the photo is no thumbnail; it would cost more than the photo.
                if (thumb.supported && thumb.size.width() >= target.width() &&
                    thumb.size.height() >= target.height() &&
                    thumb.size.width() <= header.size.width() &&
                    thumb.size.height() <= header.size.height() &&
                    SameProportions(thumb.size, header.size)) {
                    const QImage image = TurboJpeg::Decode(exif.thumbnail);
                    if (!image.isNull())
                        return ApplyOrientation(image, exif.orientation);
                }
            }
            file.seek(0);
            const QByteArray data = file.readAll();
            const ScaleFactor factor =
                SmallestCoveringScale(header.size, target, TurboJpeg::ScaleFactors());
            const QImage image = TurboJpeg::Decode(data, factor);
            if (!image.isNull())
                return ApplyOrientation(image, exif.orientation);
        }
        file.seek(0);
    }
    return ReadWithQt(file, fitBox, naturalSize);
}
