// The listing's probe and the header-only queries on any file.
#include "FuzzSupport.h"

#include "imaging/ImageDecoder.h"

VIMO_FUZZ_INIT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = fuzz::WriteScratch(QStringLiteral("probe"), fuzz::Bytes(data, size));
    const bool image = ImageDecoder::Probe(path);
    const QSize natural = ImageDecoder::NaturalSize(path);
    if (natural.isValid() && !ImageDecoder::IsSaneSize(natural))
        fuzz::Fail("a size beyond the limits is never reported");
    const int bpp = ImageDecoder::BitsPerPixel(path);
    // 128: a JPEG XL picture of 32-bit float samples with alpha.
    if (bpp < 0 || bpp > 128)
        fuzz::Fail("bits per pixel are a depth");
    Q_UNUSED(image);
    return 0;
}
