// The JPEG header reader, the scan counter and the EXIF reader on any bytes; the EXIF block
// both as given and inside a JPEG's APP1 segment.
#include "FuzzSupport.h"

#include "imaging/ExifInfo.h"
#include "imaging/JpegHeader.h"
#include "imaging/TurboJpeg.h"

#include <QBuffer>

VIMO_FUZZ_INIT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = fuzz::Bytes(data, size);

    const ExifInfo info = ExifInfo::Parse("Exif" + QByteArray(2, '\0') + bytes);
    if (info.orientation < 1 || info.orientation > 8)
        fuzz::Fail("orientation is 1 to 8");
    if (!info.thumbnail.isEmpty())
        TurboJpeg::ReadHeader(info.thumbnail);
    ExifInfo::Parse(bytes);

    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const JpegHeader header = JpegHeader::Read(buffer);
    if (!header.exif.isEmpty())
        ExifInfo::Parse(header.exif);
    JpegHeader::CountScans(bytes);
    JpegHeader::WorthDecoding(bytes);
    TurboJpeg::ReadHeader(bytes);
    return 0;
}
