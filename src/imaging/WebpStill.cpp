/*
 * Decodes a single-frame WebP into a QImage whose pixel format matches what Qt shows, optionally
 * scaled down by libwebp while it decodes. Read first reads the header to reject non-WebP data and
 * animations, and to report the stored size. It then sizes a QImage and has libwebp write directly
 * into that image's memory. It reads the ICC profile through a separate demuxer only after the
 * decode succeeds.
 */
#include "imaging/WebpStill.h"

#include "imaging/ImageDecoder.h"
#include "imaging/ImageGeometry.h"

#include <webp/decode.h>
#include <webp/demux.h>

namespace {

// Builds a demuxer of its own over the bytes and frees it before returning. The result is empty
// when the data cannot be demuxed or has no ICCP chunk.
QByteArray IccProfile(const QByteArray& bytes) {
    WebPData data{reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())};
    WebPDemuxer* demux = WebPDemux(&data);
    if (!demux)
        return {};
    QByteArray icc;
    WebPChunkIterator chunk;
    if (WebPDemuxGetChunk(demux, "ICCP", 1, &chunk)) {
        icc = QByteArray(reinterpret_cast<const char*>(chunk.chunk.bytes),
                         qsizetype(chunk.chunk.size));
        WebPDemuxReleaseChunkIterator(&chunk);
    }
    WebPDemuxDelete(demux);
    return icc;
}

} // namespace

std::optional<QImage> WebpStill::Read(const QByteArray& bytes, QSize fitBox, QSize* storedSize,
                                      QByteArray* icc) {
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
    WebPDecoderConfig config;
    // A failed header read and an animation both give nullopt, so the caller can tell "not a still
    // WebP" apart from the null image used for a damaged file.
    if (!WebPInitDecoderConfig(&config) ||
        WebPGetFeatures(data, size_t(bytes.size()), &config.input) != VP8_STATUS_OK ||
        config.input.has_animation)
        return std::nullopt;
    const QSize stored(config.input.width, config.input.height);
    // The stored size is reported before the sanity check, so a caller still learns the size of a
    // picture that is too large.
    if (storedSize)
        *storedSize = stored;
    if (!ImageDecoder::IsSaneSize(stored))
        return QImage();
    QSize size = stored;
    if (fitBox.isValid()) {
        const QSize fit = FitSize(stored, fitBox);
        // Decoder scaling is used only when the fitted size shrinks both sides. A fit equal to the
        // picture, or larger than it on one side, decodes the picture whole.
        if (fit.width() < stored.width() && fit.height() < stored.height()) {
            size = fit;
            config.options.use_scaling = 1;
            config.options.scaled_width = fit.width();
            config.options.scaled_height = fit.height();
        }
    }
    const bool alpha = config.input.has_alpha;
    QImage image(size, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (image.isNull())
        return QImage();
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    // Premultiplied bgrA for alpha and plain BGRA for opaque pictures match the byte order of
    // ARGB32_Premultiplied and RGB32 on little-endian machines.
    config.output.colorspace = alpha ? MODE_bgrA : MODE_BGRA;
#else
    config.output.colorspace = alpha ? MODE_Argb : MODE_ARGB;
#endif
    // The decoder writes into the QImage's own bits with the image's stride and byte size, so no
    // extra copy is made. For external memory, WebPFreeDecBuffer leaves those bits alone.
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = image.bits();
    config.output.u.RGBA.stride = int(image.bytesPerLine());
    config.output.u.RGBA.size = size_t(image.sizeInBytes());
    const VP8StatusCode status = WebPDecode(data, size_t(bytes.size()), &config);
    WebPFreeDecBuffer(&config.output);
    if (status != VP8_STATUS_OK)
        return QImage();
    if (icc)
        *icc = IccProfile(bytes);
    return image;
}
