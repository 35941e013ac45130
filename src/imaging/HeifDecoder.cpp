/*
 * Opens a HEIF or AVIF file in two passes: its own scan of the top-level boxes checks every coded
 * extent in the first meta box, then libheif reads the file again with a side limit and hands back
 * the primary image. Each public call opens the file afresh through OpenPrimary and trusts the
 * result only when its size is valid. Decoding takes the smallest fitting thumbnail when a fit box
 * is given, falling back to the primary image, and always copies libheif's interleaved RGB(A) into
 * RGB32 or premultiplied ARGB32 before the file's profile is converted to the display's. Metadata
 * reads the first Exif block and either an ICC profile or the name of the nclx primaries.
 */
#include "imaging/HeifDecoder.h"

#include "imaging/ColorConversion.h"
#include "imaging/ExifBlock.h"
#include "imaging/FormatSignature.h"
#include "imaging/ImageDecoder.h"
#include "imaging/ImageGeometry.h"
#include "platform/NativeFiles.h"
#include "platform/NativeNames.h"

#include <QFile>

#include <libheif/heif.h>

#include <memory>
#include <vector>

namespace {

// Each deleter hands its object back to the libheif call that frees it, so every early return
// releases what was taken.
struct ContextDeleter {
    void operator()(heif_context* c) const { heif_context_free(c); }
};
struct HandleDeleter {
    void operator()(const heif_image_handle* h) const { heif_image_handle_release(h); }
};
struct ImageDeleter {
    void operator()(const heif_image* i) const { heif_image_release(i); }
};
using Context = std::unique_ptr<heif_context, ContextDeleter>;
using Handle = std::unique_ptr<const heif_image_handle, HandleDeleter>;
using Image = std::unique_ptr<const heif_image, ImageDeleter>;

// The file's primary image with the file's context, which must outlive it.
struct Primary {
    // Declared before the handle so it is destroyed after it: members are destroyed in reverse
    // order of declaration.
    Context context;
    Handle handle;
    // Stays invalid when any check fails, even when the context and handle are already set;
    // callers test only this.
    QSize size; // upright
};

// Reads `length` bytes from `at` as an unsigned big-endian number, e.g. 00 00 00 14 gives 20; the
// caller keeps at + length inside `bytes`.
quint64 BigEndian(const QByteArray& bytes, qsizetype at, int length) {
    quint64 v = 0;
    for (int i = 0; i < length; ++i)
        v = (v << 8) | uchar(bytes[at + i]);
    return v;
}

// Whether every coded extent ('ispe' property) the file's metadata declares is within the
// limits. libheif reports the size after cropping, while decoders allocate the coded extent:
// a small crop of a huge extent would pass its size check.
bool ExtentsWithinLimits(QFile& file) {
    // The meta box is read whole, hence the 4 MB cap; a file with no meta box among its first 64
    // boxes is refused.
    constexpr qint64 kMaxMetaBytes = 4 << 20;
    constexpr int kMaxTopLevelBoxes = 64;
    qint64 at = 0;
    // The loop also ends when a seek fails past the end of the file.
    for (int n = 0; n < kMaxTopLevelBoxes && file.seek(at); ++n) {
        const QByteArray header = file.read(16);
        if (header.size() < 8)
            return false;
        // A box header is a 32-bit size and a 4-byte type; size 1 means a 64-bit size follows the
        // type, size 0 means the box runs to the end of the file.
        quint64 size = BigEndian(header, 0, 4);
        qint64 headerSize = 8;
        if (size == 1 && header.size() == 16) {
            size = BigEndian(header, 8, 8);
            headerSize = 16;
        } else if (size == 0) {
            size = quint64(file.size() - at);
        }
        // A size smaller than its own header would not move `at` forward, so it is refused; a size
        // of 1 with fewer than 16 header bytes ends here too.
        if (size < quint64(headerSize))
            return false;
        if (header.mid(4, 4) == "meta") {
            if (size > quint64(kMaxMetaBytes) || !file.seek(at + headerSize))
                return false;
            const QByteArray meta = file.read(qint64(size) - headerSize);
            // An ispe box: size 20, type, version and flags, width, height.
            for (qsizetype i = meta.indexOf("ispe"); i >= 4; i = meta.indexOf("ispe", i + 4)) {
                if (BigEndian(meta, i - 4, 4) != 20 || i + 16 > meta.size())
                    continue;
                const quint64 w = BigEndian(meta, i + 8, 4);
                const quint64 h = BigEndian(meta, i + 12, 4);
                // The sides are compared as 64-bit values before the cast to int, so a value above
                // the int range cannot wrap into a small side.
                if (w > quint64(ImageDecoder::MaxSide) || h > quint64(ImageDecoder::MaxSide) ||
                    !ImageDecoder::IsSaneSize(QSize(int(w), int(h))))
                    return false;
            }
            // Only the first meta box is looked at; one without any ispe box passes.
            return true;
        }
        at += qint64(size);
    }
    return false;
}

Primary OpenPrimary(const QString& path) {
    Primary p;
    QFile probe;
    if (!OpenPath(probe, path, QIODevice::ReadOnly) ||
        !HeifDecoder::HasSignature(probe.peek(SignatureBytes)) || !ExtentsWithinLimits(probe))
        return p;
    // libheif opens the file by its name itself, so the probe is closed first.
    probe.close();
    p.context.reset(heif_context_alloc());
    if (!p.context)
        return p;
    // libheif refuses larger sides while it reads the boxes, before any pixel memory.
    heif_context_set_maximum_image_size_limit(p.context.get(), ImageDecoder::MaxSide);
    if (heif_context_read_from_file(p.context.get(), EncodeFileName(path).constData(), nullptr)
            .code != heif_error_Ok)
        return p;
    heif_image_handle* handle = nullptr;
    if (heif_context_get_primary_image_handle(p.context.get(), &handle).code != heif_error_Ok)
        return p;
    p.handle.reset(handle);
    // The handle's size is the one after the file's cropping, rotation and mirroring; the coded
    // extent before cropping is what the decoder allocates, and is held to the limits too.
    const QSize size(heif_image_handle_get_width(handle), heif_image_handle_get_height(handle));
    // A size beyond the limits leaves p.size invalid, which every caller treats as failure.
    if (ImageDecoder::IsSaneSize(size))
        p.size = size;
    return p;
}

// The smallest embedded thumbnail that covers `target` and has the picture's proportions.
Handle CoveringThumbnail(const heif_image_handle* primary, QSize full, QSize target) {
    // Example: full 4000x3000, target 400x300, thumbnails 320x240, 512x384 and 1024x768. The first
    // does not cover, and the last two are proportional (ratio 1.333, tolerance 0.027). 512x384
    // has the smaller area and is taken.
    const int count = heif_image_handle_get_number_of_thumbnails(primary);
    if (count <= 0)
        return {};
    std::vector<heif_item_id> ids(static_cast<size_t>(count));
    // The number listed may fall short of the count, so only the listed ones are visited.
    const int listed = heif_image_handle_get_list_of_thumbnail_IDs(primary, ids.data(), count);
    Handle best;
    qint64 bestArea = 0;
    for (int i = 0; i < listed; ++i) {
        heif_image_handle* thumb = nullptr;
        if (heif_image_handle_get_thumbnail(primary, ids[size_t(i)], &thumb).code != heif_error_Ok)
            continue;
        // Released at the end of the pass unless it is moved into `best`.
        Handle h(thumb);
        const QSize size(heif_image_handle_get_width(thumb), heif_image_handle_get_height(thumb));
        const qint64 area = qint64(size.width()) * size.height();
        const bool covers = size.width() >= target.width() && size.height() >= target.height();
        const bool smaller = size.width() <= full.width() && size.height() <= full.height();
        const bool proportional =
            std::abs(double(size.width()) / size.height() - double(full.width()) / full.height()) <=
            0.02 * double(full.width()) / full.height();
        if (covers && smaller && proportional && (!best || area < bestArea)) {
            best = std::move(h);
            bestArea = area;
        }
    }
    return best;
}

using NclxProfile = std::unique_ptr<heif_color_profile_nclx, void (*)(heif_color_profile_nclx*)>;

// The nclx box of the picture; null when it has none. It may come back with an error too: it is
// ours to free either way.
NclxProfile NclxOf(const heif_image_handle* handle) {
    heif_color_profile_nclx* nclx = nullptr;
    const heif_error error = heif_image_handle_get_nclx_color_profile(handle, &nclx);
    NclxProfile owned(nclx, heif_nclx_color_profile_free);
    if (error.code != heif_error_Ok)
        owned.reset();
    return owned;
}

// The profile the decoded RGB values are in; empty for sRGB or when the file states none.
QByteArray ProfileOf(const heif_image_handle* handle) {
    switch (heif_image_handle_get_color_profile_type(handle)) {
    case heif_color_profile_type_prof:
    case heif_color_profile_type_rICC: {
        const size_t size = heif_image_handle_get_raw_color_profile_size(handle);
        // A profile that is empty or over 4 MB is ignored, and the picture is then treated as
        // sRGB.
        if (size == 0 || size > (size_t(4) << 20))
            return {};
        QByteArray icc(qsizetype(size), Qt::Uninitialized);
        if (heif_image_handle_get_raw_color_profile(handle, icc.data()).code != heif_error_Ok)
            return {};
        return icc;
    }
    case heif_color_profile_type_nclx: {
        const NclxProfile nclx = NclxOf(handle);
        if (!nclx)
            return {};
        const auto primaries = nclx->color_primaries;
        const auto transfer = nclx->transfer_characteristics;
        const ColorConversion::Primaries xy{
            nclx->color_primary_red_x,   nclx->color_primary_red_y,  nclx->color_primary_green_x,
            nclx->color_primary_green_y, nclx->color_primary_blue_x, nclx->color_primary_blue_y,
            nclx->color_primary_white_x, nclx->color_primary_white_y};
        // Unspecified primaries are taken as sRGB's.
        const bool srgbPrimaries = primaries == heif_color_primaries_ITU_R_BT_709_5 ||
                                   primaries == heif_color_primaries_unspecified;
        // Any transfer other than the three below falls back to the sRGB curve.
        ColorConversion::Transfer curve = ColorConversion::Transfer::Srgb;
        if (transfer == heif_transfer_characteristic_linear)
            curve = ColorConversion::Transfer::Linear;
        else if (transfer == heif_transfer_characteristic_ITU_R_BT_470_6_System_M)
            curve = ColorConversion::Transfer::Gamma22;
        else if (transfer == heif_transfer_characteristic_ITU_R_BT_470_6_System_B_G)
            curve = ColorConversion::Transfer::Gamma28;
        // Nothing to convert: an empty profile stands for sRGB to the conversion.
        if (srgbPrimaries && curve == ColorConversion::Transfer::Srgb)
            return {};
        // Primaries with a zero or negative y coordinate give no profile, and the picture is shown
        // as sRGB.
        if (xy.wy <= 0 || xy.ry <= 0 || xy.gy <= 0 || xy.by <= 0)
            return {};
        return ColorConversion::RgbProfile(xy, curve);
    }
    default:
        return {};
    }
}

// The name of the colour primaries an nclx box states, as profiles call them.
QString NclxName(const heif_image_handle* handle) {
    const NclxProfile nclx = NclxOf(handle);
    if (!nclx)
        return {};
    switch (nclx->color_primaries) {
    case heif_color_primaries_ITU_R_BT_709_5:
    case heif_color_primaries_unspecified:
        return QStringLiteral("sRGB (nclx)");
    case heif_color_primaries_SMPTE_EG_432_1:
        return QStringLiteral("Display P3 (nclx)");
    case heif_color_primaries_ITU_R_BT_2020_2_and_2100_0:
        return QStringLiteral("BT.2020 (nclx)");
    default:
        // Primaries without a known name are shown by their code number.
        return QStringLiteral("nclx %1").arg(int(nclx->color_primaries));
    }
}

QImage DecodeHandle(const heif_image_handle* handle) {
    // Alpha decides between interleaved RGBA and RGB, and with it the 4 or 3 bytes a pixel checked
    // below.
    const bool alpha = heif_image_handle_has_alpha_channel(handle) != 0;
    heif_image* decoded = nullptr;
    if (heif_decode_image(handle, &decoded, heif_colorspace_RGB,
                          alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB,
                          nullptr)
            .code != heif_error_Ok)
        return {};
    const Image image(decoded);
    int stride = 0;
    const uint8_t* plane =
        heif_image_get_plane_readonly(decoded, heif_channel_interleaved, &stride);
    const int width = heif_image_get_width(decoded, heif_channel_interleaved);
    const int height = heif_image_get_height(decoded, heif_channel_interleaved);
    // Rows must hold the whole width, e.g. 1000 RGB pixels need a stride of at least 3000 bytes.
    if (!plane || !ImageDecoder::IsSaneSize(QSize(width, height)) ||
        stride < width * (alpha ? 4 : 3))
        return {};
    // Wraps libheif's plane without copying, with straight or premultiplied alpha as the handle
    // states; it must not outlive `image`.
    const QImage view(plane, width, height, stride,
                      alpha ? (heif_image_handle_is_premultiplied_alpha(handle)
                                   ? QImage::Format_RGBA8888_Premultiplied
                                   : QImage::Format_RGBA8888)
                            : QImage::Format_RGB888);
    // One copy, into the format the views draw, before libheif's buffer goes.
    QImage out =
        view.convertToFormat(alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    // Converted after the copy, so libheif's buffer is never written.
    ColorConversion::ToDisplay(out, ProfileOf(handle));
    return out;
}

} // namespace

bool HeifDecoder::HasSignature(const QByteArray& head) {
    const QByteArray format = FormatBySignature(head);
    return format == "heif" || format == "avif";
}

QSize HeifDecoder::Size(const QString& path, int* bitsPerPixel) {
    const Primary p = OpenPrimary(path);
    // Stored depth is luma bits times channels, e.g. 10 bits with alpha gives 40. When libheif
    // reports no luma depth, 8 bits a channel is assumed (24 or 32).
    if (p.size.isValid() && bitsPerPixel) {
        const int luma = heif_image_handle_get_luma_bits_per_pixel(p.handle.get());
        const int channels = heif_image_handle_has_alpha_channel(p.handle.get()) ? 4 : 3;
        *bitsPerPixel = luma > 0 ? luma * channels : 8 * channels;
    }
    return p.size;
}

QImage HeifDecoder::Decode(const QString& path, QSize fitBox, QSize* naturalSize) {
    const Primary p = OpenPrimary(path);
    if (!p.size.isValid())
        return {};
    if (naturalSize)
        *naturalSize = p.size;
    // `naturalSize` keeps the primary image's size even when a thumbnail is returned. A thumbnail
    // that fails to decode falls back to the primary image.
    if (fitBox.isValid()) {
        const Handle thumb = CoveringThumbnail(p.handle.get(), p.size, FitSize(p.size, fitBox));
        if (thumb) {
            QImage image = DecodeHandle(thumb.get());
            if (!image.isNull())
                return image;
        }
    }
    QImage image = DecodeHandle(p.handle.get());
    // A damaged file can decode to another size than its boxes state: the picture decides.
    if (naturalSize && !image.isNull())
        *naturalSize = image.size();
    return image;
}

PictureMetadata HeifDecoder::Metadata(const QString& path) {
    PictureMetadata m;
    const Primary p = OpenPrimary(path);
    if (!p.size.isValid())
        return m;
    const heif_image_handle* handle = p.handle.get();
    heif_item_id id = 0;
    // Only the first Exif block's id is asked for.
    if (heif_image_handle_get_list_of_metadata_block_IDs(handle, "Exif", &id, 1) == 1) {
        const size_t size = heif_image_handle_get_metadata_size(handle, id);
        // An EXIF block is read whole by its readers: 64 KB at most, as in a JPEG.
        if (size > 4 && size <= 1 << 20) {
            QByteArray item(qsizetype(size), Qt::Uninitialized);
            if (heif_image_handle_get_metadata(handle, id, item.data()).code == heif_error_Ok)
                m.exif = ExifOfOffsetItem(item);
        }
    }
    // An nclx box yields only a name; otherwise ProfileOf supplies ICC bytes, which are empty when
    // there is none.
    const heif_color_profile_type type = heif_image_handle_get_color_profile_type(handle);
    if (type == heif_color_profile_type_nclx)
        m.profileName = NclxName(handle);
    else
        m.icc = ProfileOf(handle);
    return m;
}
