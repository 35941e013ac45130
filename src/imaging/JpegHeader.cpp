#include "imaging/JpegHeader.h"

#include <cstring>
#include <vector>

#include <QBuffer>
#include <QIODevice>

namespace {

bool ReadByte(QIODevice& d, uchar& b) {
    char c;
    if (!d.getChar(&c))
        return false;
    b = uchar(c);
    return true;
}

bool ReadWord(QIODevice& d, int& w) {
    uchar hi, lo;
    if (!ReadByte(d, hi) || !ReadByte(d, lo))
        return false;
    w = (hi << 8) | lo;
    return true;
}

bool Skip(QIODevice& d, qint64 n) {
    return d.skip(n) == n;
}

bool IsFrameHeader(uchar marker) {
    // SOF0..SOF15 except DHT (C4), JPG (C8) and DAC (CC).
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// APP2 segments carry an ICC profile in numbered chunks after this tag.
constexpr char kIccTag[] = "ICC_PROFILE";
constexpr qsizetype kIccTagBytes = sizeof kIccTag; // with its terminating zero

// The profile when every chunk arrived; a profile with a chunk missing is no profile.
QByteArray JoinIccChunks(const std::vector<QByteArray>& chunks) {
    QByteArray icc;
    for (const QByteArray& chunk : chunks) {
        if (chunk.isEmpty())
            return {};
        icc += chunk;
    }
    return icc;
}

} // namespace

bool JpegHeader::HasSignature(const QByteArray& head) {
    return head.size() >= 3 && uchar(head[0]) == 0xFF && uchar(head[1]) == 0xD8 &&
           uchar(head[2]) == 0xFF;
}

JpegHeader JpegHeader::Read(QIODevice& device) {
    JpegHeader header;
    std::vector<QByteArray> iccChunks;
    uchar b0, b1;
    if (!ReadByte(device, b0) || !ReadByte(device, b1) || b0 != 0xFF || b1 != 0xD8)
        return header;
    for (;;) {
        uchar marker;
        // Markers may be preceded by any number of fill bytes.
        do {
            if (!ReadByte(device, marker))
                return header;
        } while (marker != 0xFF);
        do {
            if (!ReadByte(device, marker))
                return header;
        } while (marker == 0xFF);
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue; // standalone markers carry no length
        if (marker == 0xD9 || marker == 0xDA)
            return header; // image end or scan start before any frame header
        int length;
        if (!ReadWord(device, length) || length < 2)
            return header;
        const int payload = length - 2;
        if (IsFrameHeader(marker)) {
            uchar precision, count;
            int height, width;
            if (!ReadByte(device, precision) || !ReadWord(device, height) ||
                !ReadWord(device, width) || !ReadByte(device, count))
                return header;
            header.size = QSize(width, height);
            header.components = count;
            header.frameMarker = marker;
            header.icc = JoinIccChunks(iccChunks);
            return header;
        }
        if (marker == 0xE2 && payload > kIccTagBytes + 2) {
            QByteArray data = device.read(payload);
            if (data.size() != payload)
                return header;
            if (data.startsWith(QByteArrayView(kIccTag, kIccTagBytes))) {
                const int seq = uchar(data[kIccTagBytes]);
                const int count = uchar(data[kIccTagBytes + 1]);
                if (seq >= 1 && seq <= count) {
                    if (iccChunks.size() != size_t(count))
                        iccChunks.assign(size_t(count), QByteArray());
                    iccChunks[size_t(seq - 1)] = data.mid(kIccTagBytes + 2);
                }
            }
            continue;
        }
        if (marker == 0xE1 && header.exif.isEmpty() && payload >= 6) {
            QByteArray data = device.read(payload);
            if (data.size() != payload)
                return header;
            if (data.startsWith(QByteArrayView("Exif\0\0", 6)))
                header.exif = std::move(data);
            continue;
        }
        if (!Skip(device, payload))
            return header;
    }
}

int JpegHeader::CountScans(const QByteArray& jpeg, int limit) {
    const auto* p = reinterpret_cast<const uchar*>(jpeg.constData());
    const qsizetype n = jpeg.size();
    int scans = 0;
    qsizetype i = 2; // after SOI
    while (i + 1 < n && scans <= limit) {
        if (p[i] != 0xFF) {
            // Entropy-coded data: jump to the next marker byte (this runs over whole photos).
            const void* next = std::memchr(p + i, 0xFF, size_t(n - i));
            i = next ? static_cast<const uchar*>(next) - p : n;
            continue;
        }
        const uchar marker = p[i + 1];
        if (marker == 0xFF) {
            ++i; // a fill byte
            continue;
        }
        if (marker == 0x00 || marker == 0x01 || marker == 0xD8 ||
            (marker >= 0xD0 && marker <= 0xD7)) {
            i += 2; // a stuffed zero or a marker without length
            continue;
        }
        if (marker == 0xD9 || i + 3 >= n)
            break;
        if (marker == 0xDA)
            ++scans;
        // Segments are skipped whole, so bytes inside an APP payload are not taken for markers.
        i += 2 + ((p[i + 2] << 8) | p[i + 3]);
    }
    return scans;
}

bool JpegHeader::EndsBeforeTheFrame(const QByteArray& jpeg) {
    const auto* p = reinterpret_cast<const uchar*>(jpeg.constData());
    const qsizetype n = jpeg.size();
    qsizetype i = 2; // after SOI
    while (i + 1 < n) {
        if (p[i] != 0xFF) {
            // Stray bytes where a marker belongs: decoders look for the next one.
            const void* next = std::memchr(p + i, 0xFF, size_t(n - i));
            if (!next)
                return true;
            i = static_cast<const uchar*>(next) - p;
            continue;
        }
        const uchar marker = p[i + 1];
        if (marker == 0xFF) {
            ++i;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
            i += 2;
            continue;
        }
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame || marker == 0xDA || marker == 0xD9 || marker == 0x00)
            return false;
        if (i + 3 >= n)
            return true;
        i += 2 + ((p[i + 2] << 8) | p[i + 3]);
    }
    return true;
}

bool JpegHeader::WorthDecoding(const QByteArray& jpeg) {
    if (EndsBeforeTheFrame(jpeg) || CountScans(jpeg) > MaxScans)
        return false;
    QBuffer buffer;
    buffer.setData(jpeg);
    buffer.open(QIODevice::ReadOnly);
    const JpegHeader header = Read(buffer);
    // Huffman codes are at least one bit long, and a complete picture codes every block of each
    // component; the one sampled fully across has a block for every 8 x 32 pixels at worst.
    // Arithmetic coding can spend less than a bit on a block, but real pictures do not: the same
    // rule keeps a few hundred bytes from claiming a huge one.
    constexpr qint64 kMaxPixelsPerByte = 8 * 8 * 32;
    return !header.IsValid() ||
           qint64(header.size.width()) * header.size.height() <= jpeg.size() * kMaxPixelsPerByte;
}
