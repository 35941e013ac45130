#pragma once

#include "imaging/GifAnimation.h"

#include <QByteArray>
#include <QImage>

#include <optional>

class QIODevice;

// GIF reading and writing through giflib, keeping the indexed frames with their palettes,
// delays, disposal and transparency.
class GifCodec {
public:
    // Decoded indices and palettes a file may hold in memory; a file claiming more is read only
    // up to that point.
#ifndef VIMO_FUZZ_LIMITS
    static constexpr qint64 MaxDecodedBytes = 1024LL * 1024 * 1024;
#else
    static constexpr qint64 MaxDecodedBytes = 8LL * 1024 * 1024;
#endif

    static bool HasSignature(const QByteArray& head);

    // Decodes the first `decodeFrames` frames (all when negative) and counts the others. A file
    // cut short keeps the frames read before the cut (the last one partly); nullopt when not even
    // one frame header could be read, or the part of the screen the frames cover is beyond the
    // decoder's limits. A zero screen reaches as far as the frames do.
    static std::optional<GifAnimation> Read(const QByteArray& bytes, int decodeFrames = -1);

    // Writes every decoded frame with its delay, disposal and transparency, and the repeat count.
    static bool Write(const GifAnimation& animation, QIODevice& device);

    // A one-frame animation of a still picture, reduced to at most 256 colours (one of them
    // transparent when the picture has transparent pixels).
    static GifAnimation FromImage(const QImage& image);
};
