// HEIF and AVIF through libheif, with the limits: the header's size, the whole picture and a cell.
#include "FuzzSupport.h"

#include "imaging/HeifDecoder.h"
#include "imaging/ImageDecoder.h"

VIMO_FUZZ_INIT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = fuzz::WriteScratch(QStringLiteral("heif"), fuzz::Bytes(data, size));
    int bits = 0;
    // Size reads the dimensions and bit depth from the header. An invalid QSize means none were
    // found, and only a valid size is held to the limits.
    const QSize natural = HeifDecoder::Size(path, &bits);
    if (natural.isValid() && !ImageDecoder::IsSaneSize(natural))
        fuzz::Fail("the size told is within the limits");
    QSize told;
    // An empty target size asks for the whole picture, whose reported size must equal the decoded
    // one.
    const QImage full = HeifDecoder::Decode(path, {}, &told);
    if (!full.isNull() && !ImageDecoder::IsSaneSize(full.size()))
        fuzz::Fail("a decoded picture is within the limits");
    if (!full.isNull() && told != full.size())
        fuzz::Fail("a whole picture tells its own size");
    // A 94x94 cell: told then gives the picture's own size, which need not match the cell but must
    // be valid.
    const QImage cell = HeifDecoder::Decode(path, QSize(94, 94), &told);
    if (!cell.isNull() && !ImageDecoder::IsSaneSize(cell.size()))
        fuzz::Fail("a cell is within the limits");
    if (!cell.isNull() && !told.isValid())
        fuzz::Fail("a cell tells the picture's size");
    return 0;
}
