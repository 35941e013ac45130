/*
 * Reads JPEG XL files through libjxl in three separate passes: the upright size from the header,
 * the first frame as a QImage, and the metadata (ICC profile and first Exif box). Each pass reads
 * the file into memory under a size cap, checks the signature on its first 16 bytes, then creates
 * a decoder owned by a unique_ptr so that every early return destroys it. The whole buffer is
 * handed over and the input closed at once, so the event loop has no partial input to wait for.
 * The upright size is checked with ImageDecoder::IsSaneSize as soon as basic info arrives, before
 * any frame is allocated.
 */
#include "imaging/JpegXlDecoder.h"

#include "imaging/ColorConversion.h"
#include "imaging/ExifBlock.h"
#include "imaging/ImageDecoder.h"
#include "imaging/ImageGeometry.h"
#include "platform/NativeFiles.h"

#include <QFile>

#include <jxl/decode.h>

#include <memory>

namespace {

// Files larger than this are not read into memory.
constexpr qint64 kMaxFileBytes = 512LL * 1024 * 1024;
// The header lies at the start of the codestream; a container may put metadata boxes first.
constexpr qint64 kHeaderBytes = 1 << 20;

// Lets std::unique_ptr own a JxlDecoder; JxlDecoderDestroy runs on every return path of the
// callers.
struct DecoderDeleter {
    void operator()(JxlDecoder* d) const { JxlDecoderDestroy(d); }
};
using Decoder = std::unique_ptr<JxlDecoder, DecoderDeleter>;

// Gives an empty array when the path cannot be opened, the device is sequential (it has no size to
// check against the cap), or the file exceeds kMaxFileBytes. Otherwise it reads min(limit, size)
// bytes. An empty result then fails HasSignature in every caller.
QByteArray ReadFile(const QString& path, qint64 limit) {
    QFile file;
    if (!OpenPath(file, path, QIODevice::ReadOnly) || file.isSequential() ||
        file.size() > kMaxFileBytes)
        return {};
    return file.read(std::min(limit, file.size()));
}

// The four orientations that include a quarter turn or a transpose hold width and height swapped
// relative to the upright picture.
bool SwapsSides(JxlOrientation o) {
    return o == JXL_ORIENT_TRANSPOSE || o == JXL_ORIENT_ROTATE_90_CW ||
           o == JXL_ORIENT_ANTI_TRANSPOSE || o == JXL_ORIENT_ROTATE_90_CCW;
}

// Each stored side is clamped to INT_MAX before the cast, because libjxl gives them as uint32. For
// example, a stored 4000x3000 with JXL_ORIENT_ROTATE_90_CW comes out as 3000x4000.
QSize UprightSize(const JxlBasicInfo& info) {
    const QSize stored(int(std::min<uint32_t>(info.xsize, INT_MAX)),
                       int(std::min<uint32_t>(info.ysize, INT_MAX)));
    return SwapsSides(info.orientation) ? stored.transposed() : stored;
}

// Subscribes to basic info alone. Because input is closed before processing, the first
// ProcessInput must yield basic info from this buffer. Any other status, including one caused by a
// header beyond kHeaderBytes, counts as failure.
bool ReadBasicInfo(JxlDecoder* dec, const QByteArray& data, JxlBasicInfo& info) {
    if (JxlDecoderSubscribeEvents(dec, JXL_DEC_BASIC_INFO) != JXL_DEC_SUCCESS ||
        JxlDecoderSetInput(dec, reinterpret_cast<const uint8_t*>(data.constData()),
                           size_t(data.size())) != JXL_DEC_SUCCESS)
        return false;
    JxlDecoderCloseInput(dec);
    return JxlDecoderProcessInput(dec) == JXL_DEC_BASIC_INFO &&
           JxlDecoderGetBasicInfo(dec, &info) == JXL_DEC_SUCCESS;
}

// Grey with alpha comes out as two bytes a pixel; the views draw 32-bit pixels.
QImage FromGreyAlpha(const uchar* src, int width, int height) {
    // Assumes rows packed at width * 2 bytes (grey, then alpha), as the pixel format with zero
    // alignment in Decode delivers them. A null image is returned when allocation fails.
    QImage out(width, height, QImage::Format_ARGB32);
    if (out.isNull())
        return out;
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        // The row offset is computed in qsizetype so that y * width * 2 cannot overflow int on
        // large pictures.
        const uchar* s = src + qsizetype(y) * width * 2;
        for (int x = 0; x < width; ++x)
            line[x] = qRgba(s[2 * x], s[2 * x], s[2 * x], s[2 * x + 1]);
    }
    // Ends premultiplied, the same format the colour-with-alpha path produces.
    return out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

// Only a bare codestream or a container counts. An invalid result, or too few bytes to tell,
// counts as no signature.
bool JpegXlDecoder::HasSignature(const QByteArray& head) {
    const JxlSignature s =
        JxlSignatureCheck(reinterpret_cast<const uint8_t*>(head.constData()), size_t(head.size()));
    return s == JXL_SIG_CODESTREAM || s == JXL_SIG_CONTAINER;
}

// Reads only the first kHeaderBytes. For example, 8-bit RGB with 8-bit alpha gives bitsPerPixel 8
// * 3 + 8 = 32, and 16-bit grey without alpha gives 16.
QSize JpegXlDecoder::Size(const QString& path, int* bitsPerPixel) {
    const QByteArray data = ReadFile(path, kHeaderBytes);
    if (!HasSignature(data.left(16)))
        return {};
    Decoder dec(JxlDecoderCreate(nullptr));
    JxlBasicInfo info{};
    if (!dec || !ReadBasicInfo(dec.get(), data, info))
        return {};
    const QSize size = UprightSize(info);
    if (!ImageDecoder::IsSaneSize(size))
        return {};
    if (bitsPerPixel)
        *bitsPerPixel = int(info.bits_per_sample * info.num_color_channels +
                            (info.alpha_bits ? info.alpha_bits : 0));
    return size;
}

// Drives libjxl's event loop. Basic info fixes the size and channel count, colour encoding sets
// the sRGB preference and fetches the matching ICC profile, and the output-buffer request
// allocates the pixels. The first full image, or an early progressive pass, is then wrapped and
// converted.
QImage JpegXlDecoder::Decode(const QString& path, QSize fitBox, QSize* naturalSize) {
    const QByteArray data = ReadFile(path, kMaxFileBytes);
    if (!HasSignature(data.left(16)))
        return {};
    Decoder dec(JxlDecoderCreate(nullptr));
    if (!dec)
        return {};
    JxlDecoder* d = dec.get();
    // A cell is served by the progressive 1:8 pass when the picture is that much larger.
    constexpr int kProgressiveRatio = 8;
    // Frame progression is subscribed to only when a valid fitBox is given, so without one the
    // loop waits for the full image.
    if (JxlDecoderSubscribeEvents(
            d, JXL_DEC_BASIC_INFO | JXL_DEC_COLOR_ENCODING | JXL_DEC_FULL_IMAGE |
                   (fitBox.isValid() ? JXL_DEC_FRAME_PROGRESSION : 0)) != JXL_DEC_SUCCESS ||
        JxlDecoderSetInput(d, reinterpret_cast<const uint8_t*>(data.constData()),
                           size_t(data.size())) != JXL_DEC_SUCCESS)
        return {};
    JxlDecoderCloseInput(d);

    JxlBasicInfo info{};
    // Starts as 4 x uint8 with rows packed (alignment 0). The channel count is corrected when
    // basic info arrives, which comes before the decoder asks for the output buffer.
    JxlPixelFormat format{4, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
    bool grey = false;
    bool alpha = false;
    QSize size;
    QByteArray pixels;
    QByteArray icc;
    for (;;) {
        const JxlDecoderStatus status = JxlDecoderProcessInput(d);
        switch (status) {
        case JXL_DEC_BASIC_INFO: {
            if (JxlDecoderGetBasicInfo(d, &info) != JXL_DEC_SUCCESS)
                return {};
            size = UprightSize(info);
            // Refused here, before the decoder allocates any frame.
            if (!ImageDecoder::IsSaneSize(size))
                return {};
            grey = info.num_color_channels == 1;
            alpha = info.alpha_bits > 0;
            // Grey yields 1 or 2 channels. Colour is always 4, and without alpha the fourth byte
            // is ignored later through RGBX8888.
            format.num_channels = grey ? (alpha ? 2 : 1) : 4;
            break;
        }
        case JXL_DEC_COLOR_ENCODING: {
            if (!grey) {
                // Pictures coded in libjxl's own colour space are rendered straight to sRGB;
                // otherwise this only states a preference and the original profile comes back.
                JxlColorEncoding srgb{};
                srgb.color_space = JXL_COLOR_SPACE_RGB;
                srgb.white_point = JXL_WHITE_POINT_D65;
                srgb.primaries = JXL_PRIMARIES_SRGB;
                srgb.transfer_function = JXL_TRANSFER_FUNCTION_SRGB;
                srgb.rendering_intent = JXL_RENDERING_INTENT_PERCEPTUAL;
                JxlDecoderSetPreferredColorProfile(d, &srgb);
            }
            size_t iccSize = 0;
            // TARGET_DATA asks for the profile of the pixels as they will be delivered, after the
            // preference above. Profiles over 4 MiB are skipped, and a failed read leaves icc
            // empty.
            if (JxlDecoderGetICCProfileSize(d, &format, JXL_COLOR_PROFILE_TARGET_DATA, &iccSize) ==
                    JXL_DEC_SUCCESS &&
                iccSize > 0 && iccSize <= (size_t(4) << 20)) {
                icc.resize(qsizetype(iccSize));
                if (JxlDecoderGetColorAsICCProfile(d, &format, JXL_COLOR_PROFILE_TARGET_DATA,
                                                   reinterpret_cast<uint8_t*>(icc.data()),
                                                   iccSize) != JXL_DEC_SUCCESS)
                    icc.clear();
            }
            break;
        }
        case JXL_DEC_NEED_IMAGE_OUT_BUFFER: {
            size_t bytes = 0;
            // The buffer must be exactly width * height * channels of the upright size, so the
            // packed strides used below hold. For example, 3000x2000 RGBA needs 24,000,000 bytes.
            if (JxlDecoderImageOutBufferSize(d, &format, &bytes) != JXL_DEC_SUCCESS ||
                bytes != size_t(size.width()) * size_t(size.height()) * format.num_channels)
                return {};
            pixels.resize(qsizetype(bytes));
            // A size mismatch after resize means the allocation failed.
            if (pixels.size() != qsizetype(bytes) ||
                JxlDecoderSetImageOutBuffer(d, &format, pixels.data(), bytes) != JXL_DEC_SUCCESS)
                return {};
            break;
        }
        // Uses the progressive pass only when all of these hold: the output buffer exists, the
        // intended ratio is between 2 and 8, and the fitted size times the ratio still fits in the
        // picture. For example, for 8000x6000 with a 256x192 fit and ratio 8, 2048 <= 8000 and
        // 1536 <= 6000, so the flushed pass is used. Otherwise decoding goes on toward the full
        // image.
        case JXL_DEC_FRAME_PROGRESSION: {
            const QSize fit = FitSize(size, fitBox);
            const size_t ratio = JxlDecoderGetIntendedDownsamplingRatio(d);
            const bool enough = !pixels.isEmpty() && ratio > 1 &&
                                qint64(fit.width()) * qint64(ratio) <= size.width() &&
                                qint64(fit.height()) * qint64(ratio) <= size.height() &&
                                ratio <= size_t(kProgressiveRatio);
            if (!enough || JxlDecoderFlushImage(d) != JXL_DEC_SUCCESS)
                break;
            [[fallthrough]];
        }
        // Returns on the first frame, so later frames of an animation are never decoded.
        case JXL_DEC_FULL_IMAGE: {
            // The first frame of an animation is enough.
            const auto* p = reinterpret_cast<const uchar*>(pixels.constData());
            QImage image;
            // Each QImage wraps `pixels` without copying. Every branch then converts to a
            // different format, which yields an image that owns its data before `pixels` goes out
            // of scope.
            if (grey && alpha)
                image = FromGreyAlpha(p, size.width(), size.height());
            else if (grey)
                image =
                    QImage(p, size.width(), size.height(), size.width(), QImage::Format_Grayscale8)
                        .convertToFormat(QImage::Format_RGB32);
            else if (alpha)
                image = QImage(p, size.width(), size.height(), size.width() * 4,
                               info.alpha_premultiplied ? QImage::Format_RGBA8888_Premultiplied
                                                        : QImage::Format_RGBA8888)
                            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
            else
                image = QImage(p, size.width(), size.height(), size.width() * 4,
                               QImage::Format_RGBX8888)
                            .convertToFormat(QImage::Format_RGB32);
            // The profile passed describes the delivered data, so it is sRGB wherever libjxl
            // honoured the preference.
            ColorConversion::ToDisplay(image, icc);
            if (naturalSize && !image.isNull())
                *naturalSize = size;
            return image;
        }
        default:
            // Errors, input that ends early, and a success with no frame alike.
            return {};
        }
    }
}

// Subscribes to basic info, colour encoding and boxes, and has libjxl decompress compressed boxes
// so that an Exif box stored compressed reads like a plain one. The loop collects at most one Exif
// box, into a buffer that grows by doubling. The ICC profile it gathers is the original one, not a
// rendering target.
PictureMetadata JpegXlDecoder::Metadata(const QString& path) {
    PictureMetadata m;
    const QByteArray data = ReadFile(path, kMaxFileBytes);
    if (!HasSignature(data.left(16)))
        return m;
    Decoder dec(JxlDecoderCreate(nullptr));
    if (!dec)
        return m;
    JxlDecoder* d = dec.get();
    if (JxlDecoderSubscribeEvents(d, JXL_DEC_BASIC_INFO | JXL_DEC_COLOR_ENCODING | JXL_DEC_BOX) !=
            JXL_DEC_SUCCESS ||
        JxlDecoderSetDecompressBoxes(d, JXL_TRUE) != JXL_DEC_SUCCESS ||
        JxlDecoderSetInput(d, reinterpret_cast<const uint8_t*>(data.constData()),
                           size_t(data.size())) != JXL_DEC_SUCCESS)
        return m;
    JxlDecoderCloseInput(d);
    // An EXIF block is read whole by its readers: more than this is no real one.
    constexpr qsizetype kMaxExifBytes = 1 << 20;
    QByteArray exif;
    bool inExif = false;
    // ReleaseBoxBuffer reports the unused tail, which is chopped off so that only written bytes
    // reach ExifOfOffsetItem. Only the first Exif box is kept.
    auto finishExif = [&] {
        if (!inExif)
            return;
        exif.chop(qsizetype(JxlDecoderReleaseBoxBuffer(d)));
        if (m.exif.isEmpty())
            m.exif = ExifOfOffsetItem(exif);
        inExif = false;
    };
    for (;;) {
        switch (JxlDecoderProcessInput(d)) {
        case JXL_DEC_BASIC_INFO: {
            JxlBasicInfo info{};
            if (JxlDecoderGetBasicInfo(d, &info) != JXL_DEC_SUCCESS ||
                !ImageDecoder::IsSaneSize(UprightSize(info)))
                return m;
            break;
        }
        case JXL_DEC_COLOR_ENCODING: {
            size_t size = 0;
            // TARGET_ORIGINAL gives the profile stored in the file, capped at 4 MiB like in
            // Decode.
            if (JxlDecoderGetICCProfileSize(d, nullptr, JXL_COLOR_PROFILE_TARGET_ORIGINAL, &size) ==
                    JXL_DEC_SUCCESS &&
                size > 0 && size <= (size_t(4) << 20)) {
                m.icc.resize(qsizetype(size));
                if (JxlDecoderGetColorAsICCProfile(d, nullptr, JXL_COLOR_PROFILE_TARGET_ORIGINAL,
                                                   reinterpret_cast<uint8_t*>(m.icc.data()),
                                                   size) != JXL_DEC_SUCCESS)
                    m.icc.clear();
            }
            break;
        }
        case JXL_DEC_BOX: {
            // A new box means the previous one is complete, so any Exif box being collected is
            // finished first.
            finishExif();
            JxlBoxType type{};
            // With decompressed set to true, the reported type is the inner type of a compressed
            // box.
            if (JxlDecoderGetBoxType(d, type, JXL_TRUE) == JXL_DEC_SUCCESS &&
                QByteArray(type, 4) == "Exif" && m.exif.isEmpty()) {
                // Collection starts at 4 KiB and doubles as libjxl asks for more room.
                exif.resize(4096);
                inExif = JxlDecoderSetBoxBuffer(d, reinterpret_cast<uint8_t*>(exif.data()),
                                                size_t(exif.size())) == JXL_DEC_SUCCESS;
            }
            break;
        }
        // The bytes already written are kept, and only the new tail is handed to libjxl. The
        // buffer goes 4 KiB, 8 KiB, and so on up to 1 MiB; the next doubling would exceed
        // kMaxExifBytes, so the method returns with whatever was gathered, without Exif. The same
        // happens when output is requested while no Exif box is being collected.
        case JXL_DEC_BOX_NEED_MORE_OUTPUT: {
            const size_t left = JxlDecoderReleaseBoxBuffer(d);
            const qsizetype written = exif.size() - qsizetype(left);
            if (!inExif || exif.size() * 2 > kMaxExifBytes) {
                inExif = false;
                return m;
            }
            exif.resize(exif.size() * 2);
            inExif = JxlDecoderSetBoxBuffer(d, reinterpret_cast<uint8_t*>(exif.data() + written),
                                            size_t(exif.size() - written)) == JXL_DEC_SUCCESS;
            break;
        }
        // The last box gets no following BOX event, so it is finished here.
        case JXL_DEC_SUCCESS:
            finishExif();
            return m;
        // Errors end the loop but keep what was gathered so far.
        default:
            return m;
        }
    }
}
