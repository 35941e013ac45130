// The still decoder with its limits: the full decode and the thumbnail of any file.
#include "FuzzSupport.h"

#include "imaging/ImageDecoder.h"

// Defines LLVMFuzzerInitialize, so the application object and the scratch folder exist before the
// first input.
VIMO_FUZZ_INIT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Each input overwrites the same scratch file.
    const QString path = fuzz::WriteScratch(QStringLiteral("decode"), fuzz::Bytes(data, size));
    const QImage full = ImageDecoder::Decode(path);
    if (!full.isNull() && !ImageDecoder::IsSaneSize(full.size()))
        fuzz::Fail("a decoded picture is within the limits");
    QSize natural;
    const QImage thumbnail = ImageDecoder::DecodeThumbnail(path, QSize(94, 94), &natural);
    if (!thumbnail.isNull() && !ImageDecoder::IsSaneSize(thumbnail.size()))
        fuzz::Fail("a thumbnail is within the limits");
    // natural receives the whole picture's size, which must be valid whenever a thumbnail came
    // back.
    if (!thumbnail.isNull() && !natural.isValid())
        fuzz::Fail("a thumbnail tells the picture's size");
    return 0;
}
