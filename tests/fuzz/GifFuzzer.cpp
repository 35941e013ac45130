// GIFs through CxImage as the display loads them (every frame, composed in turn), as rotation
// loads them (first frame, the rest on demand), and saved again.
#include "FuzzSupport.h"

#include "imaging/CxImage.h"
#include "imaging/GifCodec.h"
#include "imaging/ImageDecoder.h"

VIMO_FUZZ_INIT

namespace {
constexpr int kMaxFramesShown = 64;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = fuzz::Bytes(data, size);
    // The content decides: without the signature, the input is made a GIF's.
    const QByteArray gif = GifCodec::HasSignature(bytes) ? bytes : "GIF89a" + bytes;
    const QString path = fuzz::WriteScratch(QStringLiteral("input.gif"), gif);

    CxImage shown;
    shown.SetRetreiveAllFrames(true);
    shown.SetFrame(0);
    if (shown.Load(path, CxImage::Gif)) {
        const int frames = shown.GetNumFrames();
        for (int k = 0; k < std::min(frames, kMaxFramesShown); ++k) {
            if (CxImage* frame = shown.GetFrame(k))
                shown.Copy(*frame, true, true, true);
            shown.SetFrame(k);
            const QImage image = shown.Image();
            if (!image.isNull() && image.size() != QSize(shown.GetWidth(), shown.GetHeight()))
                fuzz::Fail("every frame has the picture's size");
            if (!image.isNull() && !ImageDecoder::IsSaneSize(image.size()))
                fuzz::Fail("a frame is within the limits");
        }
    }

    CxImage turned;
    if (turned.Load(path, CxImage::Gif)) {
        turned.RotateRight();
        const QString saved = fuzz::ScratchPath(QStringLiteral("saved.gif"));
        if (turned.Save(saved, CxImage::Gif)) {
            CxImage again;
            if (!again.Load(saved, CxImage::Gif))
                fuzz::Fail("a saved GIF loads");
        }
    }
    return 0;
}
