#include "imaging/ImageDecoder.h"

#include "imaging/ColorConversion.h"
#include "imaging/ContainerMetadata.h"
#include "imaging/ExifBlock.h"
#include "imaging/ExifInfo.h"
#include "imaging/FormatSignature.h"
#include "imaging/GifCodec.h"
#include "imaging/HeifDecoder.h"
#include "imaging/ImageGeometry.h"
#include "imaging/JpegHeader.h"
#include "imaging/JpegXlDecoder.h"
#include "imaging/Orientation.h"
#include "imaging/PngDecoder.h"
#include "imaging/RawDecoder.h"
#include "imaging/TurboJpeg.h"
#include "imaging/WebpStill.h"

#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QtEndian>

#include <mutex>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <webp/decode.h>

namespace {

// The decoders of formats Qt does not read; Native is everything else.
enum class Codec { Native, Heif, JpegXl, Raw };

// Decided by content; the file is left at its start.
Codec CodecOf(QFile& file) {
    const QByteArray format = FormatBySignature(file.peek(SignatureBytes));
    Codec codec = Codec::Native;
    if (format == "heif" || format == "avif")
        codec = Codec::Heif;
    else if (format == "jxl")
        codec = Codec::JpegXl;
    else if (format == "raw" || (format == "tiff" && IsCameraRawTiff(file)))
        codec = Codec::Raw;
    file.seek(0);
    return codec;
}

QSize ForeignSize(Codec codec, const QString& path, int* bitsPerPixel) {
    switch (codec) {
    case Codec::Heif:
        return HeifDecoder::Size(path, bitsPerPixel);
    case Codec::JpegXl:
        return JpegXlDecoder::Size(path, bitsPerPixel);
    case Codec::Raw:
        if (bitsPerPixel)
            *bitsPerPixel = 24; // shown as developed: 8 bits a channel
        return RawDecoder::Size(path);
    case Codec::Native:
        break;
    }
    return {};
}

// The picture in the display's colours, from the profile it carries (none: sRGB).
QImage InDisplayColours(QImage image, const QByteArray& icc) {
    ColorConversion::ToDisplay(image, icc);
    return image;
}

// Turned upright, then in the display's colours. The decode is let go first: a picture still
// shared with it would be copied whole before the conversion could write to it.
QImage UprightInDisplayColours(QImage decoded, int orientation, const QByteArray& icc) {
    QImage image = ApplyOrientation(decoded, orientation);
    decoded = QImage();
    return InDisplayColours(std::move(image), icc);
}

// A JPEG decoded at `factor`, upright and in the display's colours. A large picture with a
// profile is converted band by band beside its decode.
QImage DecodeJpeg(const QByteArray& data, QSize stored, ScaleFactor factor, int orientation,
                  const QByteArray& icc) {
    ColorConversion::Follower follower(icc, ScaledSize(stored, factor));
    QImage image = TurboJpeg::Decode(data, factor, follower.Wanted() ? &follower : nullptr);
    if (image.isNull())
        return image;
    if (follower.Converted())
        return ApplyOrientation(image, orientation);
    return UprightInDisplayColours(std::move(image), orientation, icc);
}

// Larger JPEG files are left to Qt, which streams them instead of reading them whole.
constexpr qint64 kMaxJpegFileBytes = 512LL * 1024 * 1024;

// A JPEG whose markers gave no frame header: true when it ends before one, so no decoder is
// asked (found by fuzzing: Qt's reader skipped a 64 KB segment of a 1 KB file in 2-byte refills).
// Otherwise the file is left at its start for a decoder. Segments are at most 64 KB, so a frame
// header lies well inside the first 16 MB of any real file.
bool EndsBeforeTheFrame(QFile& file) {
    file.seek(0);
    const bool ends =
        JpegHeader::EndsBeforeTheFrame(file.read(qMin(file.size(), qint64(16) << 20)));
    file.seek(0);
    return ends;
}

// A GIF file larger than this is not read into memory.
constexpr qint64 kMaxGifFileBytes = 512LL * 1024 * 1024;

// An EXIF thumbnail with other proportions than the photo has bars drawn into it.
bool SameProportions(QSize a, QSize b) {
    const double ra = double(a.width()) / a.height();
    const double rb = double(b.width()) / b.height();
    return std::abs(ra - rb) <= 0.02 * rb;
}

// In place where Qt can (same depth, e.g. ARGB32 to premultiplied): a copy of a picture of
// hundreds of megapixels would double its cost.
QImage ToDisplayFormat(QImage image) {
    if (image.isNull())
        return image;
    const QImage::Format format = image.format();
    if (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied)
        return image;
    image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                            : QImage::Format_RGB32);
    return image;
}

int Side(int side) {
    return side == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max()
                                                   : std::abs(side);
}

// The stored size the reader reports, with positive sides (a top-down BMP has a negative
// height); invalid when the reader does not tell.
QSize StoredSize(QImageReader& reader) {
    const QSize size = reader.size();
    if (size == QSize())
        return size;
    return QSize(Side(size.width()), Side(size.height()));
}

bool IsGifFile(QIODevice& device) {
    return GifCodec::HasSignature(device.peek(6));
}

// GIFs through our own decoder: the first frame on the part of the screen the frames cover, so
// a huge screen with small frames costs little.
QImage ReadGif(QIODevice& device, QSize* naturalSize) {
    if (device.size() > kMaxGifFileBytes)
        return {};
    std::optional<GifAnimation> animation = GifCodec::Read(device.readAll(), 1);
    if (!animation)
        return {};
    const QImage image = animation->Composite(0);
    if (naturalSize && !image.isNull())
        *naturalSize = image.size();
    return image;
}

bool IsJpegFile(QFile& file) {
    return JpegHeader::HasSignature(file.peek(3));
}

// Opens for reading; fails for folders and anything else that is no regular file (opening a
// named pipe would wait for a writer).
bool OpenFile(QFile& file) {
    return OpenRegularFile(file, file.fileName()) && !file.isSequential();
}

void PrepareReader(QImageReader& reader) {
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
}

bool SwapsSides(QImageIOHandler::Transformations t) {
    return t.testFlag(QImageIOHandler::TransformationRotate90);
}

// Pictures this large are decoded one at a time in the whole process: the view's picture and a
// thumbnail of another huge file decoded at once would double the peak memory.
constexpr qint64 kHugeDecodeBytes = qint64(256) << 20;

bool IsHuge(QSize size) {
    return size.isValid() && qint64(size.width()) * size.height() * 4 >= kHugeDecodeBytes;
}

std::unique_lock<std::mutex> HugeDecodeLock(QSize size) {
    static std::mutex mutex;
    if (!IsHuge(size))
        return {};
    return std::unique_lock<std::mutex>(mutex);
}

// A whole picture made `fit` large: every n-th pixel down to a few samples per target pixel in
// the stored format (a palette or grey picture stays small meanwhile), then averaged in 32 bits.
QImage Reduced(const QImage& whole, QSize fit) {
    if (whole.isNull())
        return {};
    constexpr int kSamples = 4;
    const QSize sampled = (fit * kSamples).boundedTo(whole.size());
    const QImage step =
        ToDisplayFormat(whole.scaled(sampled, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    return step.scaled(fit, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// A WebP file larger than this is left to Qt (which reads it whole as well).
constexpr qint64 kMaxWebpFileBytes = 512LL * 1024 * 1024;

// The stored size a PNG or WebP header claims; invalid for anything else.
QSize HeadSize(const QByteArray& head) {
    if (PngDecoder::HasSignature(head) && head.size() >= 24)
        return QSize(int(qMin(qFromBigEndian<quint32>(head.constData() + 16),
                              quint32(std::numeric_limits<int>::max()))),
                     int(qMin(qFromBigEndian<quint32>(head.constData() + 20),
                              quint32(std::numeric_limits<int>::max()))));
    // An extended WebP states its canvas first; chunks of any size may come before the image.
    if (head.size() >= 30 && head.mid(12, 4) == "VP8X") {
        const auto side = [&](int at) {
            return 1 + (uchar(head[at]) | uchar(head[at + 1]) << 8 | uchar(head[at + 2]) << 16);
        };
        return QSize(side(24), side(27));
    }
    int width = 0;
    int height = 0;
    if (WebPGetInfo(reinterpret_cast<const uint8_t*>(head.constData()), size_t(head.size()), &width,
                    &height))
        return QSize(width, height);
    return {};
}

// PNGs and still WebPs through their own libraries: 8 bits a channel and fitted while they
// decode, so a 16-bit picture or one shown fitted never takes more than one 32-bit picture of
// its full size (Qt's readers hold 64 bits a pixel or the whole picture beside the fitted one).
// nullopt: left to Qt's readers.
std::optional<QImage> ReadDirect(QIODevice& device, QSize fitBox, QSize* naturalSize) {
    const qint64 start = device.pos();
    const QByteArray head = device.peek(64);
    const bool png = PngDecoder::HasSignature(head);
    if (!png && (FormatBySignature(head) != "webp" || device.size() > kMaxWebpFileBytes))
        return std::nullopt;
    // A claim beyond the limits is refused by the decoder before it allocates anything.
    const QSize claimed = HeadSize(head);
    const auto huge = HugeDecodeLock(ImageDecoder::IsSaneSize(claimed) ? claimed : QSize());
    QSize stored;
    QByteArray icc;
    std::optional<QImage> image = png ? PngDecoder::Read(device, fitBox, &stored, &icc)
                                      : WebpStill::Read(device.readAll(), fitBox, &stored, &icc);
    if (!image) {
        device.seek(start);
        return std::nullopt;
    }
    if (naturalSize && !image->isNull())
        *naturalSize = stored;
    return InDisplayColours(std::move(*image), icc);
}

// Everything TurboJPEG does not take: GIFs through our codec, PNGs and WebPs through theirs,
// the rest through Qt's readers.
QImage ReadWithQt(QIODevice& device, QSize fitBox, QSize* naturalSize) {
    if (device.peek(2) == "\xFF\xD8" && device.size() <= kMaxJpegFileBytes) {
        // Qt's JPEG reader takes any "FF D8" start and has no limits of its own on the cost.
        const qint64 start = device.pos();
        const QByteArray data = device.readAll();
        device.seek(start);
        if (!JpegHeader::WorthDecoding(data))
            return {};
    }
    if (IsGifFile(device))
        return InDisplayColours(ReadGif(device, naturalSize), {});
    if (std::optional<QImage> image = ReadDirect(device, fitBox, naturalSize))
        return *image;
    QImageReader reader(&device);
    PrepareReader(reader);
    if (!reader.canRead())
        return {};
    const QSize stored = StoredSize(reader);
    if (stored.isValid() && !ImageDecoder::IsSaneSize(stored))
        return {};
    const bool swap = SwapsSides(reader.transformation());
    QSize reduceTo;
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
            const bool smaller =
                target.width() < stored.width() && target.height() < stored.height();
            // Qt's scaled reading holds the whole picture in 32 bits and more beside it; a
            // huge one is read as stored and sampled down here instead.
            if (smaller && IsHuge(stored))
                reduceTo = fit;
            else if (!indexed && smaller)
                reader.setScaledSize(target);
        }
    }
    const auto huge = HugeDecodeLock(stored);
    if (reduceTo.isValid()) {
        const QImage whole = reader.read();
        return InDisplayColours(Reduced(whole, reduceTo), whole.colorSpace().iccProfile());
    }
    QImage image = ToDisplayFormat(reader.read());
    ColorConversion::ToDisplay(image, image.colorSpace().iccProfile());
    // A reader that did not tell its size beforehand is held to the limits afterwards.
    if (!stored.isValid() && !image.isNull() && !ImageDecoder::IsSaneSize(image.size()))
        return {};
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
    if (const Codec codec = CodecOf(file); codec != Codec::Native)
        return ForeignSize(codec, path, nullptr).isValid();
    if (IsJpegFile(file)) {
        // The common case, answered from the markers without setting up a decoder.
        const JpegHeader header = JpegHeader::Read(file);
        return header.IsValid() && IsSaneSize(header.size);
    }
    // A signature alone is not enough: the header must give a size within the limits.
    const QSize size = ReadableSizeBySignature(file);
    // A top-down BMP reports a negative height: the limits hold for its absolute size.
    return size != QSize() && IsSaneSize(QSize(Side(size.width()), Side(size.height())));
}

QImage ImageDecoder::Decode(const QString& path) {
    EnsureLimits();
    QFile file(path);
    if (!OpenFile(file))
        return {};
    switch (CodecOf(file)) {
    case Codec::Heif:
        return HeifDecoder::Decode(path);
    case Codec::JpegXl:
        return JpegXlDecoder::Decode(path);
    case Codec::Raw:
        return InDisplayColours(RawDecoder::Decode(path), {}); // developed to sRGB
    case Codec::Native:
        break;
    }
    if (IsJpegFile(file) && file.size() <= kMaxJpegFileBytes) {
        const QByteArray data = file.readAll();
        QBuffer buffer;
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        const JpegHeader header = JpegHeader::Read(buffer);
        if (header.IsValid()) {
            if (!IsSaneSize(header.size))
                return {};
            const auto huge = HugeDecodeLock(header.size);
            QImage image = DecodeJpeg(data, header.size, {},
                                      ExifInfo::Parse(header.exif).orientation, header.icc);
            if (!image.isNull())
                return image;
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
    if (const Codec codec = CodecOf(file); codec != Codec::Native)
        return ForeignSize(codec, path, nullptr);
    if (IsJpegFile(file)) {
        const JpegHeader header = JpegHeader::Read(file);
        if (header.IsValid())
            return IsSaneSize(header.size)
                       ? OrientedSize(header.size, ExifInfo::Parse(header.exif).orientation)
                       : QSize();
        if (EndsBeforeTheFrame(file))
            return {};
    }
    QImageReader reader(&file);
    PrepareReader(reader);
    const QSize stored = reader.canRead() ? StoredSize(reader) : QSize();
    if (!IsSaneSize(stored))
        return {};
    return SwapsSides(reader.transformation()) ? stored.transposed() : stored;
}

int ImageDecoder::BitsPerPixel(const QString& path) {
    EnsureLimits();
    QFile file(path);
    if (!OpenFile(file))
        return 0;
    if (const Codec codec = CodecOf(file); codec != Codec::Native) {
        int bits = 0;
        return ForeignSize(codec, path, &bits).isValid() ? bits : 0;
    }
    if (IsJpegFile(file)) {
        const JpegHeader header = JpegHeader::Read(file);
        if (header.IsValid())
            return IsSaneSize(header.size) ? 8 * header.components : 0;
        if (EndsBeforeTheFrame(file))
            return 0;
    }
    if (FormatBySignature(file.peek(SignatureBytes)) == "webp") {
        // Qt's reader tells a WebP's pixel format only by decoding the whole picture.
        const QByteArray data = file.read(qMin(file.size(), kMaxWebpFileBytes));
        WebPBitstreamFeatures features;
        if (WebPGetFeatures(reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size()),
                            &features) != VP8_STATUS_OK ||
            !IsSaneSize(QSize(features.width, features.height)))
            return 0;
        return features.has_alpha ? 32 : 24;
    }
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead() || !IsSaneSize(StoredSize(reader)))
        return 0;
    if (reader.format() == "gif")
        return 8; // always palette-indexed
    QImage::Format format = reader.imageFormat();
    // Some readers tell the pixel format only by decoding, some report one they have not read
    // (any number).
    if (format <= QImage::Format_Invalid || format >= QImage::NImageFormats) {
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
    switch (CodecOf(file)) {
    case Codec::Heif:
        return HeifDecoder::Decode(path, fitBox, naturalSize);
    case Codec::JpegXl:
        return JpegXlDecoder::Decode(path, fitBox, naturalSize);
    case Codec::Raw:
        return InDisplayColours(RawDecoder::DecodeThumbnail(path, fitBox, naturalSize), {});
    case Codec::Native:
        break;
    }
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
                    QImage image = TurboJpeg::Decode(exif.thumbnail);
                    if (!image.isNull())
                        return UprightInDisplayColours(std::move(image), exif.orientation,
                                                       header.icc);
                }
            }
            file.seek(0);
            const QByteArray data = file.readAll();
            const ScaleFactor factor =
                SmallestCoveringScale(header.size, target, TurboJpeg::ScaleFactors());
            QImage image = DecodeJpeg(data, header.size, factor, exif.orientation, header.icc);
            if (!image.isNull())
                return image;
        }
        file.seek(0);
    }
    return ReadWithQt(file, fitBox, naturalSize);
}

PictureMetadata ImageDecoder::Metadata(const QString& path) {
    EnsureLimits();
    QFile file(path);
    if (!OpenFile(file))
        return {};
    switch (CodecOf(file)) {
    case Codec::Heif:
        return HeifDecoder::Metadata(path);
    case Codec::JpegXl:
        return JpegXlDecoder::Metadata(path);
    case Codec::Raw:
        return RawDecoder::Metadata(path);
    case Codec::Native:
        break;
    }
    if (IsJpegFile(file)) {
        const JpegHeader header = JpegHeader::Read(file);
        return {header.exif, header.icc, {}};
    }
    const QByteArray format = FormatBySignature(file.peek(SignatureBytes));
    if (format == "png")
        return PngMetadata(file);
    if (format == "webp")
        return WebpMetadata(file);
    PictureMetadata m;
    if (format == "tiff")
        m.exif = ExifOfTiff(file, &m.icc);
    return m;
}
