// JPEG XL through libjxl, with the limits: the header's size, the whole picture and a cell.
#include "FuzzSupport.h"

#include "imaging/ImageDecoder.h"
#include "imaging/JpegXlDecoder.h"

VIMO_FUZZ_INIT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = fuzz::WriteScratch(QStringLiteral("jpegxl"), fuzz::Bytes(data, size));
    int bits = 0;
    // Only a size the header actually reports is held to the limits.
    const QSize natural = JpegXlDecoder::Size(path, &bits);
    if (natural.isValid() && !ImageDecoder::IsSaneSize(natural))
        fuzz::Fail("the size told is within the limits");
    QSize told;
    // With no target size the whole picture is decoded, and told must equal its size.
    const QImage full = JpegXlDecoder::Decode(path, {}, &told);
    if (!full.isNull() && !ImageDecoder::IsSaneSize(full.size()))
        fuzz::Fail("a decoded picture is within the limits");
    if (!full.isNull() && told != full.size())
        fuzz::Fail("a whole picture tells its own size");
    // A 16x16 cell only has to stay within the limits.
    const QImage cell = JpegXlDecoder::Decode(path, QSize(16, 16), &told);
    if (!cell.isNull() && !ImageDecoder::IsSaneSize(cell.size()))
        fuzz::Fail("a cell is within the limits");
    return 0;
}
