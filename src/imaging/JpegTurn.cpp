#include "imaging/JpegTurn.h"

#include "imaging/ExifInfo.h"
#include "imaging/ExifRewrite.h"
#include "imaging/ImageDecoder.h"
#include "imaging/JpegHeader.h"
#include "imaging/Orientation.h"
#include "imaging/TurboJpeg.h"

#include <QTransform>

#include <array>
#include <new>
#include <turbojpeg.h>
#include <utility>
#include <vector>

namespace {

// The eight transforms as matrices on centred pixel coordinates (x right, y down).
struct Matrix {
    int a, b, c, d; // (x, y) -> (a x + b y, c x + d y)
    Matrix operator*(const Matrix& o) const {
        return {a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c, c * o.b + d * o.d};
    }
    bool operator==(const Matrix&) const = default;
};

const std::array<Matrix, TJ_NUMXOP>& Matrices() {
    static const std::array<Matrix, TJ_NUMXOP> m = [] {
        std::array<Matrix, TJ_NUMXOP> t{};
        t[TJXOP_NONE] = {1, 0, 0, 1};
        t[TJXOP_HFLIP] = {-1, 0, 0, 1};
        t[TJXOP_VFLIP] = {1, 0, 0, -1};
        t[TJXOP_TRANSPOSE] = {0, 1, 1, 0};
        t[TJXOP_TRANSVERSE] = {0, -1, -1, 0};
        t[TJXOP_ROT90] = {0, -1, 1, 0};
        t[TJXOP_ROT180] = {-1, 0, 0, -1};
        t[TJXOP_ROT270] = {0, 1, -1, 0};
        return t;
    }();
    return m;
}

// The transform that stands a picture stored with this EXIF orientation upright.
int UprightTransform(int orientation) {
    switch (orientation) {
    case 2:
        return TJXOP_HFLIP;
    case 3:
        return TJXOP_ROT180;
    case 4:
        return TJXOP_VFLIP;
    case 5:
        return TJXOP_TRANSPOSE;
    case 6:
        return TJXOP_ROT90;
    case 7:
        return TJXOP_TRANSVERSE;
    case 8:
        return TJXOP_ROT270;
    default:
        return TJXOP_NONE;
    }
}

bool SwapsSidesOp(int op) {
    return op == TJXOP_TRANSPOSE || op == TJXOP_TRANSVERSE || op == TJXOP_ROT90 ||
           op == TJXOP_ROT270;
}

// One marker segment in front of the frame: APPn or COM.
struct Segment {
    uchar marker = 0;
    QByteArray payload;
    qsizetype at = 0;   // where its marker starts in the stream
    qsizetype size = 0; // marker, length and payload
};

// Reads a JPEG stream's leading APPn and COM segments; `restAt` is where the first other
// marker starts. False when it does not start like a JPEG.
bool ReadHead(const QByteArray& jpeg, std::vector<Segment>& head, qsizetype& restAt) {
    if (jpeg.size() < 4 || uchar(jpeg[0]) != 0xFF || uchar(jpeg[1]) != 0xD8)
        return false;
    qsizetype pos = 2;
    while (pos + 4 <= jpeg.size()) {
        if (uchar(jpeg[pos]) != 0xFF)
            return false;
        const uchar marker = uchar(jpeg[pos + 1]);
        if (marker == 0xFF) {
            ++pos; // fill byte
            continue;
        }
        if (!((marker >= 0xE0 && marker <= 0xEF) || marker == 0xFE))
            break;
        const int length = (uchar(jpeg[pos + 2]) << 8) | uchar(jpeg[pos + 3]);
        if (length < 2 || pos + 2 + length > jpeg.size())
            return false;
        head.push_back({marker, jpeg.mid(pos + 4, length - 2), pos, 2 + length});
        pos += 2 + length;
    }
    restAt = pos;
    return pos < jpeg.size();
}

QByteArray SegmentBytes(uchar marker, const QByteArray& payload) {
    const int length = int(payload.size()) + 2;
    QByteArray bytes;
    bytes.reserve(length + 2);
    bytes += char(0xFF);
    bytes += char(marker);
    bytes += char(length >> 8);
    bytes += char(length & 0xFF);
    return bytes + payload;
}

bool IsExif(const Segment& s) {
    return s.marker == 0xE1 && s.payload.startsWith(QByteArray("Exif\0\0", 6));
}

// The segments that describe the coding itself, which a new encode writes for itself.
bool IsCodingSegment(const Segment& s) {
    return (s.marker == 0xE0 && s.payload.startsWith(QByteArray("JFIF\0", 5))) ||
           (s.marker == 0xEE && s.payload.startsWith("Adobe"));
}

// A transformed stream that carries every segment of its original already: only the EXIF
// block changes, in place (dropped when `exif` is empty).
QByteArray WithExif(QByteArray turned, const QByteArray& exif) {
    std::vector<Segment> head;
    qsizetype restAt = 0;
    if (!ReadHead(turned, head, restAt))
        return {};
    qsizetype insertAt = 2;
    for (const Segment& s : head) {
        if (IsExif(s)) {
            if (exif.isEmpty())
                turned.remove(s.at, s.size);
            else
                turned.replace(s.at, s.size, SegmentBytes(0xE1, exif));
            return turned;
        }
        if (IsCodingSegment(s) && s.at == insertAt)
            insertAt = s.at + s.size;
    }
    if (!exif.isEmpty())
        turned.insert(insertAt, SegmentBytes(0xE1, exif));
    return turned;
}

class TjHandle {
public:
    explicit TjHandle(tjhandle h) : m_handle(h) {}
    ~TjHandle() {
        if (m_handle)
            tjDestroy(m_handle);
    }
    TjHandle(const TjHandle&) = delete;
    TjHandle& operator=(const TjHandle&) = delete;
    tjhandle get() const { return m_handle; }

private:
    tjhandle m_handle;
};

// The subsampling of the turned stream: a quarter turn swaps the sides of the sampling block.
int TurnedSubsampling(int subsampling, bool swapsSides) {
    if (swapsSides && subsampling == TJSAMP_422)
        return TJSAMP_440;
    if (swapsSides && subsampling == TJSAMP_440)
        return TJSAMP_422;
    return subsampling;
}

// The transformed stream; empty when the transform cannot turn the whole picture (or, with
// `trim`, the picture without its partial blocks at the edges the turn moves).
QByteArray LosslessTransform(const QByteArray& jpeg, int op, QSize size, int subsampling,
                             bool trim = false) {
    TjHandle handle(tjInitTransform());
    if (!handle.get())
        return {};
    tjtransform transform{};
    transform.op = op;
    transform.options = trim ? TJXOPT_TRIM : TJXOPT_PERFECT;
    const auto* source = reinterpret_cast<const unsigned char*>(jpeg.constData());
    const auto sourceSize = static_cast<unsigned long>(jpeg.size());

    // Written straight into a buffer of the turned picture's worst-case size (with room for
    // every copied segment): faster than the library's own growing buffer, and no copy
    // afterwards.
    const bool swapsSides = SwapsSidesOp(op);
    const QSize turnedSize = swapsSides ? size.transposed() : size;
    const unsigned long worst = tjBufSize(turnedSize.width(), turnedSize.height(),
                                          TurnedSubsampling(subsampling, swapsSides));
    if (worst != static_cast<unsigned long>(-1)) {
        try {
            QByteArray turned(qsizetype(worst + sourceSize), Qt::Uninitialized);
            auto* out = reinterpret_cast<unsigned char*>(turned.data());
            unsigned long outSize = static_cast<unsigned long>(turned.size());
            if (tjTransform(handle.get(), source, sourceSize, 1, &out, &outSize, &transform,
                            TJFLAG_LIMITSCANS | TJFLAG_NOREALLOC) == 0) {
                turned.resize(qsizetype(outSize));
                return turned;
            }
        } catch (const std::bad_alloc&) {
            // Not that much memory: the growing buffer needs only what the turn really takes.
        }
    }
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    QByteArray turned;
    if (tjTransform(handle.get(), source, sourceSize, 1, &out, &outSize, &transform,
                    TJFLAG_LIMITSCANS) == 0 &&
        out)
        turned = QByteArray(reinterpret_cast<const char*>(out), qsizetype(outSize));
    tjFree(out);
    return turned;
}

} // namespace

int JpegTurnTransform(int orientation, bool clockwise) {
    const auto& m = Matrices();
    const Matrix total =
        m[clockwise ? TJXOP_ROT90 : TJXOP_ROT270] * m[UprightTransform(orientation)];
    for (int op = 0; op < TJ_NUMXOP; ++op)
        if (m[op] == total)
            return op;
    return TJXOP_NONE; // unreachable: the eight form a group
}

int OrientationOfTransform(int transform) {
    for (int orientation = 1; orientation <= 8; ++orientation)
        if (UprightTransform(orientation) == transform)
            return orientation;
    return 1;
}

QImage ApplyJpegTransform(const QImage& image, int transform) {
    switch (transform) {
    case TJXOP_HFLIP:
        return image.mirrored(true, false);
    case TJXOP_VFLIP:
        return image.mirrored(false, true);
    case TJXOP_TRANSPOSE:
        return image.transformed(QTransform().rotate(90)).mirrored(true, false);
    case TJXOP_TRANSVERSE:
        return image.transformed(QTransform().rotate(90)).mirrored(false, true);
    case TJXOP_ROT90:
        return image.transformed(QTransform().rotate(90));
    case TJXOP_ROT180:
        return image.mirrored(true, true);
    case TJXOP_ROT270:
        return image.transformed(QTransform().rotate(270));
    default:
        return image;
    }
}

JpegTurn TurnJpeg(const QByteArray& jpeg, bool clockwise) {
    JpegTurn result;
    std::vector<Segment> head;
    qsizetype restAt = 0;
    if (!ReadHead(jpeg, head, restAt) || !JpegHeader::WorthDecoding(jpeg))
        return result;
    QByteArray exifBlock;
    for (const Segment& s : head)
        if (IsExif(s)) {
            exifBlock = s.payload;
            break;
        }
    const int orientation = ExifInfo::Parse(exifBlock).orientation;
    const int op = JpegTurnTransform(orientation, clockwise);
    const TurboJpeg::Header header = TurboJpeg::ReadHeader(jpeg);
    // Beyond the decoder's limits nothing is allocated for it.
    if (!ImageDecoder::IsSaneSize(header.size))
        return result;
    const QSize turnedSize = SwapsSidesOp(op) ? header.size.transposed() : header.size;
    QByteArray exif;
    if (!exifBlock.isEmpty()) {
        exif = ExifForTransformedPicture(
            exifBlock, turnedSize, [op](const QImage& t) { return ApplyJpegTransform(t, op); });
        // A block libexif cannot rewrite is kept only where it turns nothing itself.
        if (exif.isEmpty() && orientation == 1)
            exif = exifBlock;
    }

    if (QByteArray turned = LosslessTransform(jpeg, op, header.size, header.subsampling);
        !turned.isEmpty()) {
        result.jpeg = WithExif(std::move(turned), exif);
        result.lossless = !result.jpeg.isEmpty();
        return result;
    }
    // Partial blocks at an edge the turn would bring to the top or left: the pixels stay, and
    // the orientation tag turns them as every viewer and thumbnailer reads it. An encode again
    // would soften the picture with every turn. A stream that does not transform even without
    // those blocks (broken, or too large for the memory there is) is no picture to turn.
    if (LosslessTransform(jpeg, op, header.size, header.subsampling, true).isEmpty())
        return result;
    const QByteArray tagged = ExifWithOrientation(exifBlock, OrientationOfTransform(op));
    if (tagged.isEmpty())
        return result;
    result.jpeg = WithExif(jpeg, tagged);
    result.lossless = !result.jpeg.isEmpty();
    result.byOrientation = result.lossless;
    return result;
}
