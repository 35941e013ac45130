#include "imaging/RawDecoder.h"

#include "imaging/ExifBlock.h"
#include "imaging/ImageDecoder.h"
#include "imaging/ImageGeometry.h"
#include "imaging/JpegHeader.h"
#include "imaging/Orientation.h"
#include "imaging/TurboJpeg.h"
#include "platform/NativeNames.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>

#include <libraw/libraw.h>

#include <memory>

namespace {

// A preview this close to the developed size in both directions counts as full size.
constexpr double kFullSizePreview = 0.9;

// LibRaw's flip (0, 3, 5, 6) as an EXIF orientation.
int OrientationOf(int flip) {
    switch (flip) {
    case 3:
        return 3;
    case 5:
        return 8;
    case 6:
        return 6;
    default:
        return 1;
    }
}

#ifdef VIMO_FUZZ_LIMITS
// Under the address sanitizer each 750 KB LibRaw is a fresh mapping, zero-filled page by page:
// four fifths of a fuzz run's time. The fuzz build reuses one per thread.
struct RawFree {
    bool pooled;
    void operator()(LibRaw* raw) const;
};
using RawPtr = std::unique_ptr<LibRaw, RawFree>;
thread_local bool poolInUse = false;
static_assert(alignof(LibRaw) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

void RawFree::operator()(LibRaw* raw) const {
    if (!pooled) {
        delete raw;
        return;
    }
    raw->~LibRaw();
    poolInUse = false;
}

RawPtr NewRaw() {
    if (poolInUse)
        return RawPtr(new LibRaw, RawFree{false});
    thread_local std::unique_ptr<unsigned char[]> pool(new unsigned char[sizeof(LibRaw)]);
    poolInUse = true;
    return RawPtr(new (pool.get()) LibRaw, RawFree{true});
}
#else
using RawPtr = std::unique_ptr<LibRaw>;
RawPtr NewRaw() {
    return std::make_unique<LibRaw>();
}
#endif

struct Opened {
    RawPtr raw;
    QSize developed; // upright
    QSize preview;   // upright, from the metadata; invalid without a JPEG preview
    int orientation = 1;

    bool PreviewIsFull() const {
        return preview.isValid() && preview.width() >= developed.width() * kFullSizePreview &&
               preview.height() >= developed.height() * kFullSizePreview;
    }
    QSize Natural() const { return PreviewIsFull() ? preview : developed; }
};

Opened Open(const QString& path) {
    Opened o;
    // The data error callback would print to the terminal for every damaged file.
    RawPtr raw = NewRaw();
    raw->set_dataerror_handler(nullptr, nullptr);
    raw->set_memerror_handler(nullptr, nullptr);
    if (raw->open_file(EncodeFileName(path).constData()) != LIBRAW_SUCCESS)
        return o;
    const libraw_image_sizes_t& s = raw->imgdata.sizes;
    // Sensor data and the developed picture are both held in memory: both must be in the limits.
    if (!ImageDecoder::IsSaneSize(QSize(s.raw_width, s.raw_height)))
        return o;
    raw->adjust_sizes_info_only();
    QSize developed(s.iwidth, s.iheight);
    if (!ImageDecoder::IsSaneSize(developed))
        return o;
    o.orientation = OrientationOf(s.flip);
    o.developed = developed;
    const libraw_thumbnail_t& t = raw->imgdata.thumbnail;
    if (raw->is_jpeg_thumb()) {
        const QSize stored(t.twidth, t.theight);
        if (ImageDecoder::IsSaneSize(stored))
            o.preview = OrientedSize(stored, o.orientation);
    }
    o.raw = std::move(raw);
    return o;
}

// The embedded preview decoded at `factor` of its size, upright; null when it is no JPEG.
QImage Preview(LibRaw& raw, int orientation, QSize fitBox, QSize* previewSize) {
    // LibRaw's loaders of the other preview kinds write past their buffers on damaged files
    // (0.20: planar and bitmap previews); only a JPEG is of use here anyway.
    if (!raw.is_jpeg_thumb() || raw.unpack_thumb() != LIBRAW_SUCCESS)
        return {};
    const libraw_thumbnail_t& t = raw.imgdata.thumbnail;
    if (t.tformat != LIBRAW_THUMBNAIL_JPEG || !t.thumb || t.tlength == 0)
        return {};
    const QByteArray jpeg = QByteArray::fromRawData(t.thumb, qsizetype(t.tlength));
    QBuffer buffer;
    buffer.setData(jpeg);
    buffer.open(QIODevice::ReadOnly);
    const JpegHeader header = JpegHeader::Read(buffer);
    if (!header.IsValid() || !ImageDecoder::IsSaneSize(header.size) ||
        !JpegHeader::WorthDecoding(jpeg))
        return {};
    const QSize upright = OrientedSize(header.size, orientation);
    if (previewSize)
        *previewSize = upright;
    ScaleFactor factor;
    if (fitBox.isValid()) {
        const QSize target = OrientedSize(FitSize(upright, fitBox), orientation);
        factor = SmallestCoveringScale(header.size, target, TurboJpeg::ScaleFactors());
    }
    const QImage image = TurboJpeg::Decode(jpeg, factor);
    return image.isNull() ? image : ApplyOrientation(image, orientation);
}

QImage Develop(LibRaw& raw, const QString& path, bool halfSize) {
    // The sizes worked out for the metadata leave LibRaw unfit to process: it reads the file anew.
    raw.recycle();
    if (raw.open_file(EncodeFileName(path).constData()) != LIBRAW_SUCCESS)
        return {};
    libraw_output_params_t& p = raw.imgdata.params;
    p.output_bps = 8;
    p.output_color = 1; // sRGB
    p.use_camera_wb = 1;
    p.half_size = halfSize ? 1 : 0;
    if (raw.unpack() != LIBRAW_SUCCESS || raw.dcraw_process() != LIBRAW_SUCCESS)
        return {};
    int error = 0;
    libraw_processed_image_t* developed = raw.dcraw_make_mem_image(&error);
    if (!developed)
        return {};
    QImage image;
    // The developed picture is already turned as the camera was held.
    if (developed->type == LIBRAW_IMAGE_BITMAP && developed->bits == 8 && developed->colors == 3 &&
        ImageDecoder::IsSaneSize(QSize(developed->width, developed->height))) {
        image = QImage(developed->data, developed->width, developed->height,
                       qsizetype(developed->width) * 3, QImage::Format_RGB888)
                    .convertToFormat(QImage::Format_RGB32);
    }
    LibRaw::dcraw_clear_mem(developed);
    return image;
}

} // namespace

QSize RawDecoder::Size(const QString& path) {
    const Opened o = Open(path);
    return o.raw ? o.Natural() : QSize();
}

QImage RawDecoder::Decode(const QString& path, QSize* naturalSize) {
    Opened o = Open(path);
    if (!o.raw)
        return {};
    if (o.PreviewIsFull()) {
        QSize previewSize;
        QImage preview = Preview(*o.raw, o.orientation, {}, &previewSize);
        if (!preview.isNull()) {
            if (naturalSize)
                *naturalSize = preview.size();
            return preview;
        }
    }
    QImage image = Develop(*o.raw, path, false);
    if (naturalSize && !image.isNull())
        *naturalSize = image.size();
    return image;
}

QImage RawDecoder::DecodeThumbnail(const QString& path, QSize fitBox, QSize* naturalSize) {
    Opened o = Open(path);
    if (!o.raw || fitBox.isEmpty())
        return {};
    if (naturalSize)
        *naturalSize = o.Natural();
    QSize previewSize;
    const QImage preview = Preview(*o.raw, o.orientation, fitBox, &previewSize);
    if (!preview.isNull()) {
        // The size the metadata promised may differ from the JPEG's own.
        if (naturalSize && o.PreviewIsFull())
            *naturalSize = previewSize;
        return preview;
    }
    return Develop(*o.raw, path, true);
}

PictureMetadata RawDecoder::Metadata(const QString& path) {
    PictureMetadata m;
    const Opened o = Open(path);
    if (!o.raw)
        return m;
    const libraw_data_t& d = o.raw->imgdata;
    auto text = [](const char* chars, size_t size) {
        return QByteArray(chars, qsizetype(qstrnlen(chars, uint(size)))).trimmed();
    };
    std::vector<TiffField> first, exif, gps;
    if (const QByteArray make = text(d.idata.make, sizeof d.idata.make); !make.isEmpty())
        first.push_back(AsciiField(0x010F, make));
    if (const QByteArray model = text(d.idata.model, sizeof d.idata.model); !model.isEmpty())
        first.push_back(AsciiField(0x0110, model));
    const libraw_imgother_t& shot = d.other;
    if (shot.shutter > 0)
        exif.push_back(RationalsField(0x829A, {shot.shutter}));
    if (shot.aperture > 0)
        exif.push_back(RationalsField(0x829D, {shot.aperture}));
    if (shot.iso_speed >= 1 && shot.iso_speed <= 65535)
        exif.push_back(ShortField(0x8827, quint16(shot.iso_speed)));
    if (shot.focal_len > 0)
        exif.push_back(RationalsField(0x920A, {shot.focal_len}));
    if (shot.timestamp > 0) {
        // LibRaw made the camera's local time into a time_t as local time: it goes back so.
        const QDateTime taken = QDateTime::fromSecsSinceEpoch(qint64(shot.timestamp));
        exif.push_back(
            AsciiField(0x9003, taken.toString(QStringLiteral("yyyy:MM:dd HH:mm:ss")).toLatin1()));
    }
    if (const QByteArray lens = text(d.lens.Lens, sizeof d.lens.Lens); !lens.isEmpty())
        exif.push_back(AsciiField(0xA434, lens));
    const libraw_gps_info_t& place = shot.parsed_gps;
    if (place.gpsparsed && (place.latref == 'N' || place.latref == 'S') &&
        (place.longref == 'E' || place.longref == 'W')) {
        gps.push_back(AsciiField(0x0001, QByteArray(1, place.latref)));
        gps.push_back(
            RationalsField(0x0002, {place.latitude[0], place.latitude[1], place.latitude[2]}));
        gps.push_back(AsciiField(0x0003, QByteArray(1, place.longref)));
        gps.push_back(
            RationalsField(0x0004, {place.longitude[0], place.longitude[1], place.longitude[2]}));
    }
    m.exif = ComposeExif(false, first, exif, gps);
    return m;
}
