/*
 * Decodes an animated WebP into a list of fully composed frames for playback, with each frame's
 * display time and the loop count. Read checks the header with IsAnimated, then checks the canvas
 * size before any decoder is made. It then checks the canvas times the frame count against the
 * one-picture allocation limit in ImageDecoder. After that it pulls every composed canvas from
 * libwebp's animation decoder, copies it into a QImage and converts it with the file's ICC
 * profile. Any failure along the way gives nullopt rather than a partial animation.
 */
#include "imaging/WebpAnimation.h"

#include "imaging/ColorConversion.h"
#include "imaging/ImageDecoder.h"

#include <webp/decode.h>
#include <webp/demux.h>

#include <cstring>
#include <memory>

namespace {

constexpr quint8 kAnimationFlag = 0x02;

// Lets a unique_ptr free the animation decoder on each early return from Read.
struct DecoderDeleter {
    void operator()(WebPAnimDecoder* decoder) const { WebPAnimDecoderDelete(decoder); }
};

// Every composed frame is kept: the canvas times the frames must fit what one picture may take.
bool WithinLimits(int width, int height, quint32 frames) {
    // A zero size or a zero frame count is refused here, so a frame count of 0 from the decoder
    // also ends Read.
    if (width <= 0 || height <= 0 || frames == 0 || width > ImageDecoder::MaxSide ||
        height > ImageDecoder::MaxSide)
        return false;
    const qint64 pixels = qint64(width) * height;
    const qint64 limitBytes = qint64(ImageDecoder::AllocationLimitMb) * 1024 * 1024;
    // The 64-bit products cannot overflow for sides within MaxSide. For example, a 1000x1000
    // canvas with 10 frames needs 1000*1000*4*10 = 40,000,000 bytes, which is compared with
    // AllocationLimitMb mebibytes.
    return pixels <= ImageDecoder::MaxPixels && pixels * 4 * qint64(frames) <= limitBytes;
}

} // namespace

bool WebpAnimation::IsAnimated(const QByteArray& head) {
    // The 21 head bytes cover "RIFF" at offset 0, "WEBPVP8X" at offsets 8 to 15 and the extended
    // header's flags byte at offset 20, whose animation bit is tested.
    return head.size() >= HeadBytes && head.startsWith("RIFF") && head.mid(8, 8) == "WEBPVP8X" &&
           (quint8(head[20]) & kAnimationFlag) != 0;
}

std::optional<WebpAnimation> WebpAnimation::Read(const QByteArray& bytes) {
    if (!IsAnimated(bytes.left(HeadBytes)))
        return std::nullopt;
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
    // The canvas size from the header alone: the decoder allocates a canvas when made.
    WebPBitstreamFeatures features;
    // This first check uses a frame count of 1, because the real count is known only once the
    // decoder exists.
    if (WebPGetFeatures(data, size_t(bytes.size()), &features) != VP8_STATUS_OK ||
        !WithinLimits(features.width, features.height, 1))
        return std::nullopt;

    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options))
        return std::nullopt;
    // Premultiplied BGRA is ARGB32_Premultiplied's layout in memory on little-endian machines.
    options.color_mode = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? MODE_bgrA : MODE_Argb;
    options.use_threads = 0;
    const WebPData webpData{data, size_t(bytes.size())};
    std::unique_ptr<WebPAnimDecoder, DecoderDeleter> decoder(
        WebPAnimDecoderNew(&webpData, &options));
    WebPAnimInfo info;
    // The second check uses the real frame count, because every composed frame is kept.
    if (!decoder || !WebPAnimDecoderGetInfo(decoder.get(), &info) ||
        !WithinLimits(int(info.canvas_width), int(info.canvas_height), info.frame_count))
        return std::nullopt;

    // The frames in the display's colours, from the file's profile (none: sRGB).
    QByteArray icc;
    WebPChunkIterator chunk;
    // Chunk index 1 is the first ICCP chunk, and the iterator is released once its bytes are
    // copied.
    if (WebPDemuxGetChunk(WebPAnimDecoderGetDemuxer(decoder.get()), "ICCP", 1, &chunk)) {
        icc = QByteArray(reinterpret_cast<const char*>(chunk.chunk.bytes),
                         qsizetype(chunk.chunk.size));
        WebPDemuxReleaseChunkIterator(&chunk);
    }
    const int width = int(info.canvas_width);
    const int height = int(info.canvas_height);
    WebpAnimation animation;
    animation.loopCount = int(info.loop_count);
    animation.images.reserve(info.frame_count);
    int previousEnd = 0;
    while (WebPAnimDecoderHasMoreFrames(decoder.get())) {
        uint8_t* pixels = nullptr;
        int end = 0;
        // The returned buffer belongs to the decoder and is overwritten by the next call, so each
        // frame is copied out at once.
        if (!WebPAnimDecoderGetNext(decoder.get(), &pixels, &end))
            return std::nullopt;
        QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
        if (image.isNull())
            return std::nullopt;
        // The decoder's canvas is packed at width*4 bytes per row, and copying through scanLine
        // works whatever the image's own row stride is.
        for (int y = 0; y < height; ++y)
            std::memcpy(image.scanLine(y), pixels + size_t(y) * size_t(width) * 4,
                        size_t(width) * 4);
        ColorConversion::ToDisplay(image, icc);
        animation.images.push_back(std::move(image));
        // The decoder gives each frame's end timestamp, so the delay is the gap from the previous
        // end. For example, timestamps 100, 250 and 400 give delays of 100, 150 and 150 ms; a
        // timestamp that goes backwards gives 0.
        animation.delaysMs.push_back(std::max(end - previousEnd, 0));
        previousEnd = end;
    }
    if (animation.images.empty())
        return std::nullopt;
    return animation;
}
