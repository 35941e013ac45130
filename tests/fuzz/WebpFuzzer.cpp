// Animated WebPs through the demuxer with the limits, and the metadata chunks of any WebP.
#include "FuzzSupport.h"

#include "imaging/ContainerMetadata.h"
#include "imaging/ImageDecoder.h"
#include "imaging/WebpAnimation.h"

#include <QBuffer>

VIMO_FUZZ_INIT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = fuzz::Bytes(data, size);
    // The limit checks run only when the demuxer returns an animation; an empty optional is an
    // accepted outcome for any input.
    if (const std::optional<WebpAnimation> animation = WebpAnimation::Read(bytes)) {
        // Emptiness is tested first so that front() below always has a frame to read; a count of
        // delays unequal to the count of frames fails the same check.
        if (animation->images.empty() || animation->images.size() != animation->delaysMs.size())
            fuzz::Fail("every frame has its delay");
        // The first frame's size stands for the canvas, and each later frame must match it, so one
        // check on it bounds them all.
        const QSize canvas = animation->images.front().size();
        if (!ImageDecoder::IsSaneSize(canvas))
            fuzz::Fail("the canvas is within the limits");
        for (size_t i = 0; i < animation->images.size(); ++i) {
            if (animation->images[i].size() != canvas)
                fuzz::Fail("every frame covers the canvas");
            if (animation->images[i].format() != QImage::Format_ARGB32_Premultiplied)
                fuzz::Fail("frames are premultiplied");
            if (animation->delaysMs[i] < 0)
                fuzz::Fail("no delay is negative");
        }
    }
    // The metadata reader runs on every input, WebP or not, from an in-memory buffer over the same
    // bytes.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const PictureMetadata metadata = WebpMetadata(buffer);
    // An empty EXIF block passes; only a non-empty one must carry the six-byte JPEG-style prefix.
    if (!metadata.exif.isEmpty() && !metadata.exif.startsWith(QByteArray("Exif\0\0", 6)))
        fuzz::Fail("an EXIF block starts as a JPEG's does");
    return 0;
}
