// The lossless JPEG turn and the EXIF rewrites it makes. The input keeps the EXIF block apart
// from the rest of the file, so mutations land inside a well-framed APP1 segment instead of
// breaking its length:
//   byte 0       bit 0: clockwise; bits 1-3: an orientation for the tag rewrite
//   bytes 1-2    length of the EXIF block (big-endian, cut to what follows)
//   EXIF block   the TIFF data after "Exif\0\0"
//   the rest     the JPEG after its SOI marker, without the EXIF segment
// The custom mutator changes one part at a time and frames the result again.
#include "FuzzSupport.h"

#include "imaging/ExifInfo.h"
#include "imaging/ExifRewrite.h"
#include "imaging/JpegHeader.h"
#include "imaging/JpegTurn.h"
#include "imaging/TurboJpeg.h"

#include <QBuffer>

#include <algorithm>
#include <cstring>
#include <random>
#include <turbojpeg.h>

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

struct Parts {
    uint8_t flags = 0;
    QByteArray exif; // without "Exif\0\0"
    QByteArray rest;
};

Parts Split(const uint8_t* data, size_t size) {
    Parts parts;
    if (size == 0)
        return parts;
    parts.flags = data[0];
    size_t pos = 1;
    size_t length = 0;
    if (size >= 3) {
        length = std::min<size_t>((size_t(data[1]) << 8) | data[2], size - 3);
        pos = 3;
    }
    parts.exif = QByteArray(reinterpret_cast<const char*>(data + pos), qsizetype(length));
    pos += length;
    parts.rest = QByteArray(reinterpret_cast<const char*>(data + pos), qsizetype(size - pos));
    return parts;
}

QByteArray Join(const Parts& parts) {
    const qsizetype length = std::min<qsizetype>(parts.exif.size(), 0xFFFF);
    QByteArray bytes;
    bytes += char(parts.flags);
    bytes += char(length >> 8);
    bytes += char(length & 0xFF);
    return bytes + parts.exif.left(length) + parts.rest;
}

QByteArray ExifBlock(const Parts& parts) {
    return parts.exif.isEmpty() ? QByteArray() : QByteArray("Exif\0\0", 6) + parts.exif;
}

// SOI, the EXIF segment when there is one that fits, then the rest.
QByteArray Jpeg(const Parts& parts) {
    QByteArray jpeg("\xFF\xD8", 2);
    const QByteArray block = ExifBlock(parts);
    if (!block.isEmpty() && block.size() <= MaxExifBlockBytes) {
        const int length = int(block.size()) + 2;
        jpeg += QByteArray("\xFF\xE1", 2) + char(length >> 8) + char(length & 0xFF) + block;
    }
    return jpeg + parts.rest;
}

QByteArray ExifOf(const QByteArray& jpeg) {
    QBuffer buffer;
    buffer.setData(jpeg);
    buffer.open(QIODevice::ReadOnly);
    return JpegHeader::Read(buffer).exif;
}

bool SwapsSides(int op) {
    return op == TJXOP_TRANSPOSE || op == TJXOP_TRANSVERSE || op == TJXOP_ROT90 ||
           op == TJXOP_ROT270;
}

} // namespace

VIMO_FUZZ_INIT

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize,
                                          unsigned int seed) {
    Parts parts = Split(data, size);
    std::minstd_rand random(seed);
    const auto mutate = [&](QByteArray& part, size_t room) {
        const size_t old = size_t(part.size());
        part.resize(qsizetype(std::max<size_t>(room, old)));
        const size_t now =
            LLVMFuzzerMutate(reinterpret_cast<uint8_t*>(part.data()), old, size_t(part.size()));
        part.resize(qsizetype(now));
    };
    const size_t used = 3 + size_t(parts.exif.size()) + size_t(parts.rest.size());
    const size_t spare = maxSize > used ? maxSize - used : 0;
    switch (random() % 4) {
    case 0:
        parts.flags = uint8_t(random());
        break;
    case 1:
    case 2:
        mutate(parts.exif, std::min<size_t>(size_t(parts.exif.size()) + spare, 0xFFFF - 6));
        break;
    default:
        mutate(parts.rest, size_t(parts.rest.size()) + spare);
        break;
    }
    const QByteArray joined = Join(parts).left(qsizetype(maxSize));
    std::memcpy(data, joined.constData(), size_t(joined.size()));
    return size_t(joined.size());
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Parts parts = Split(data, size);
    const bool clockwise = parts.flags & 1;
    const int orientation = 1 + (parts.flags >> 1) % 8;
    const QByteArray block = ExifBlock(parts);

    // The tag rewrite alone: the orientation asked for, in a block a segment holds.
    const QByteArray tagged = ExifWithOrientation(block, orientation);
    if (!tagged.isEmpty()) {
        if (tagged.size() > MaxExifBlockBytes)
            fuzz::Fail("a tagged block fits a segment");
        if (ExifInfo::Parse(tagged).orientation != orientation)
            fuzz::Fail("the tagged block reads back with its orientation");
    }
    // The rewrite for turned pixels: upright, and within a segment.
    const QByteArray rewritten = ExifForTransformedPicture(
        block, QSize(17, 9), [](const QImage& t) { return ApplyJpegTransform(t, 5); });
    if (!rewritten.isEmpty()) {
        if (rewritten.size() > MaxExifBlockBytes)
            fuzz::Fail("a rewritten block fits a segment");
        if (ExifInfo::Parse(rewritten).orientation != 1)
            fuzz::Fail("a rewritten block is upright");
    }

    // The turn of the whole file.
    const QByteArray jpeg = Jpeg(parts);
    const JpegTurn turn = TurnJpeg(jpeg, clockwise);
    if (turn.jpeg.isEmpty())
        return 0;
    if (!turn.lossless)
        fuzz::Fail("a turn is lossless");
    const TurboJpeg::Header before = TurboJpeg::ReadHeader(jpeg);
    const TurboJpeg::Header after = TurboJpeg::ReadHeader(turn.jpeg);
    const int op = JpegTurnTransform(ExifInfo::Parse(ExifOf(jpeg)).orientation, clockwise);
    const int shown = ExifInfo::Parse(ExifOf(turn.jpeg)).orientation;
    if (turn.byOrientation) {
        // The stored pixels stay; the tag turns them.
        if (after.size != before.size)
            fuzz::Fail("a turn by the tag keeps the stored size");
        if (shown != OrientationOfTransform(op))
            fuzz::Fail("a turn by the tag sets the turn's orientation");
    } else {
        if (after.size != (SwapsSides(op) ? before.size.transposed() : before.size))
            fuzz::Fail("a turned picture has the turned size");
        if (shown != 1)
            fuzz::Fail("a turned picture is stored upright");
    }
    return 0;
}
