#pragma once

#include <QByteArray>
#include <QSize>

class QIODevice;

// What the markers in front of a JPEG's frame header tell: the stored size, the number of
// colour components and the EXIF block. Reading stops at the frame header, so the entropy-coded
// data is never touched.
struct JpegHeader {
    QSize size;
    int components = 0;
    int frameMarker = 0; // C0 to CF: the coding process
    QByteArray exif;     // the first APP1 payload that starts with "Exif\0\0"
    QByteArray icc;      // the ICC profile of the APP2 chunks, when all of them are there

    // Decoders take one to four colour components (grey, YCbCr, CMYK).
    bool IsValid() const { return !size.isEmpty() && components >= 1 && components <= 4; }

    // The first bytes of a JPEG stream (SOI and the next marker's lead byte).
    static bool HasSignature(const QByteArray& head);

    // Reads from the device's current position, which should be the start of the file.
    static JpegHeader Read(QIODevice& device);

    // Decoders spend a pass over the whole picture on every scan, so a small file with
    // thousands of empty scans keeps them busy for minutes; real files have a few dozen at most.
    static constexpr int MaxScans = 500;

    // The number of scans (SOS markers) in a whole JPEG stream, counted up to `limit` + 1.
    static int CountScans(const QByteArray& jpeg, int limit = MaxScans);

    // False for a whole JPEG stream whose decoding would cost far more than its bytes can
    // hold: too many scans, or less than a bit for every block, whatever the entropy coding
    // (a few hundred bytes claiming hundreds of megapixels), or an end before the frame header.
    static bool WorthDecoding(const QByteArray& jpeg);
    // The stream ends before its frame header, so it holds no picture. A decoder would still read
    // on: skipping a segment that claims 64 KB past the end takes it thousands of refills.
    static bool EndsBeforeTheFrame(const QByteArray& jpeg);
};
