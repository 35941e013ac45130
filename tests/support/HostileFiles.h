#pragma once

// Malformed and hostile files, made at test time: truncated files of each format, small files
// that claim huge pictures, and entries that are no regular files. WriteHostileFolder() puts
// them all into one folder for tests that list, thumbnail and show such a folder.

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QString>
#include <QStringList>
#include <QtEndian>

#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace hostile {

inline QByteArray Le(quint32 v, int bytes) {
    QByteArray b;
    for (int i = 0; i < bytes; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
    return b;
}

inline QByteArray Be(quint32 v, int bytes) {
    QByteArray b;
    for (int i = bytes - 1; i >= 0; --i)
        b.append(char((v >> (8 * i)) & 0xFF));
    return b;
}

inline quint32 Crc32(const QByteArray& data) {
    quint32 crc = 0xFFFFFFFFu;
    for (char ch : data) {
        crc ^= uchar(ch);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline QByteArray PngChunk(const QByteArray& type, const QByteArray& data) {
    return Be(quint32(data.size()), 4) + type + data + Be(Crc32(type + data), 4);
}

// A zlib stream of `count` zero bytes: one literal, then copies of 258 bytes at distance 1
// (13 bits each, fixed Huffman codes). About 6 KB per megabyte.
inline QByteArray ZlibZeros(qint64 count) {
    QByteArray out("\x78\x01", 2);
    quint64 bits = 0;
    int used = 0;
    const auto put = [&](quint32 value, int n) {
        bits |= quint64(value) << used;
        used += n;
        while (used >= 8) {
            out.append(char(bits & 0xFF));
            bits >>= 8;
            used -= 8;
        }
    };
    // Huffman codes go out from their first bit.
    const auto code = [&](quint32 value, int n) {
        quint32 reversed = 0;
        for (int i = 0; i < n; ++i)
            reversed |= ((value >> i) & 1u) << (n - 1 - i);
        put(reversed, n);
    };
    put(1, 1); // final block
    put(1, 2); // fixed codes
    qint64 left = count;
    if (left > 0) {
        code(0x30, 8); // literal 0
        --left;
    }
    for (; left >= 258; left -= 258) {
        code(0xC5, 8); // length 258
        code(0, 5);    // distance 1
    }
    for (; left > 0; --left)
        code(0x30, 8);
    code(0, 7); // end of block
    if (used > 0)
        put(0, 8 - used);
    const quint32 adler = quint32((count % 65521) << 16 | 1);
    return out + Be(adler, 4);
}

// A grey PNG of w x h black pixels that decompresses to w x h bytes: 14000 x 14000 takes
// 1.2 MB on disk and 784 MB as a 32-bit picture. With a palette, every pixel is its one colour.
inline QByteArray PngBomb(int w, int h, std::optional<QRgb> palette = std::nullopt) {
    const QByteArray ihdr = Be(quint32(w), 4) + Be(quint32(h), 4) + char(8) +
                            char(palette ? 3 : 0) + QByteArray("\x00\x00\x00", 3);
    QByteArray plte;
    if (palette)
        plte = PngChunk("PLTE", QByteArray() + char(qRed(*palette)) + char(qGreen(*palette)) +
                                    char(qBlue(*palette)));
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", ihdr) + plte +
           PngChunk("IDAT", ZlibZeros(qint64(h) * (1 + w))) + PngChunk("IEND", {});
}

// A 16-bit RGB PNG of w x h black pixels: 11000 x 11000 takes 4.4 MB on disk, 968 MB at the 64
// bits a pixel such a picture decodes to unless it is taken down to 8 bits a channel.
inline QByteArray DeepPngBomb(int w, int h) {
    const QByteArray ihdr =
        Be(quint32(w), 4) + Be(quint32(h), 4) + char(16) + char(2) + QByteArray("\x00\x00\x00", 3);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", ihdr) +
           PngChunk("IDAT", ZlibZeros(qint64(h) * (1 + qint64(w) * 6))) + PngChunk("IEND", {});
}

// A lossless WebP of w x h pixels of one colour in 34 bytes: each of its prefix codes has a
// single symbol, which takes no bits, so the picture has no data at all. libwebp decodes a
// lossless picture into a buffer of its whole size whatever size it is asked for.
inline QByteArray FlatWebp(int w, int h, QRgb colour) {
    QByteArray bits(1, char(0x2f));
    quint64 pending = 0;
    int used = 0;
    const auto put = [&](quint32 value, int n) {
        pending |= quint64(value) << used;
        used += n;
        for (; used >= 8; used -= 8, pending >>= 8)
            bits.append(char(pending & 0xFF));
    };
    put(quint32(w - 1), 14);
    put(quint32(h - 1), 14);
    put(0, 1); // no alpha
    put(0, 3); // version
    put(0, 1); // no transform
    put(0, 1); // no colour cache
    put(0, 1); // one group of prefix codes
    // Green, red, blue, alpha and distance: simple codes of one 8-bit symbol.
    for (const int symbol : {qGreen(colour), qRed(colour), qBlue(colour), 255, 0}) {
        put(1, 1);
        put(0, 1);
        put(1, 1);
        put(quint32(symbol), 8);
    }
    if (used > 0)
        bits.append(char(pending & 0xFF));
    QByteArray chunk = "VP8L" + Le(quint32(bits.size()), 4) + bits;
    if (bits.size() % 2)
        chunk.append('\0');
    return "RIFF" + Le(quint32(4 + chunk.size()), 4) + "WEBP" + chunk;
}

// A PNG header claiming w x h, with a tiny image stream.
inline QByteArray PngClaiming(quint32 w, quint32 h) {
    const QByteArray ihdr = Be(w, 4) + Be(h, 4) + QByteArray("\x08\x02\x00\x00\x00", 5);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", ihdr) +
           PngChunk("IDAT", QByteArray("\x78\x9c\x63\x00\x00\x00\x01\x00\x01", 9)) +
           PngChunk("IEND", {});
}

// One 1 x 1 frame of colour index 0 at (left, top), with a graphic control block.
inline QByteArray GifDot(int left, int top, int delay = 1, int disposal = 1) {
    QByteArray frame("\x21\xF9\x04", 3);
    frame += char(disposal << 2) + Le(quint32(delay), 2) + QByteArray(2, '\0');
    frame += QByteArray("\x2C", 1) + Le(quint32(left), 2) + Le(quint32(top), 2) + Le(1, 2) +
             Le(1, 2) + QByteArray(1, '\0');
    return frame + QByteArray("\x02\x02\x44\x01\x00", 5);
}

inline QByteArray GifStart(int w, int h) {
    // Global table of two colours: black and white.
    return "GIF89a" + Le(quint32(w), 2) + Le(quint32(h), 2) + QByteArray("\x80\x00\x00", 3) +
           QByteArray("\x00\x00\x00\xFF\xFF\xFF", 6) +
           QByteArray("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
}

// A 65535 x 3000 screen with `frames` dots in a 100 x 50 block near its middle: 115 KB for 5000.
inline QByteArray WideScreenGif(int frames = 5000) {
    QByteArray gif = GifStart(65535, 3000);
    for (int k = 0; k < frames; ++k)
        gif += GifDot(30000 + k % 100, 1500 + (k / 100) % 50);
    return gif + ';';
}

// A zero screen size and one dot far from the origin.
inline QByteArray ZeroScreenGif() {
    return GifStart(0, 0) + GifDot(60000, 3000) + ';';
}

// A GIF whose screen and single frame claim w x h.
inline QByteArray GifClaiming(int w, int h) {
    QByteArray gif = "GIF89a" + Le(quint32(w), 2) + Le(quint32(h), 2) +
                     QByteArray("\x80\x00\x00", 3) + QByteArray(6, '\0');
    gif += QByteArray("\x2c", 1) + Le(0, 2) + Le(0, 2) + Le(quint32(w), 2) + Le(quint32(h), 2) +
           QByteArray(1, '\0');
    return gif + QByteArray("\x02\x02\x44\x01\x00\x3b", 6);
}

// A JPEG header with the given frame marker (C0 baseline Huffman, C9 arithmetic) claiming
// w x h, a scan of a little data and the end marker: about 200 bytes.
inline QByteArray JpegClaiming(int w, int h, uchar frameMarker = 0xC0) {
    QByteArray jpeg("\xFF\xD8", 2);
    jpeg += QByteArray("\xFF", 1) + char(frameMarker) + Be(17, 2) + char(8) + Be(quint32(h), 2) +
            Be(quint32(w), 2) + QByteArray("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 10);
    jpeg += QByteArray("\xFF\xDA", 2) + Be(12, 2) +
            QByteArray("\x03\x01\x00\x02\x11\x03\x11\x00\x3F\x00", 10);
    jpeg += QByteArray(160, '\0');
    return jpeg + QByteArray("\xFF\xD9", 2);
}

// A 24-bit BMP of w x h; a negative h stores the rows top-down. The rows hold `rows` (padded
// rows of 24-bit pixels, as many as given).
inline QByteArray Bmp(int w, int h, const QByteArray& rows = QByteArray(12, '\x7f')) {
    QByteArray bmp = "BM" + Le(quint32(54 + rows.size()), 4) + Le(0, 4) + Le(54, 4);
    bmp += Le(40, 4) + Le(quint32(w), 4) + Le(quint32(h), 4) + Le(1, 2) + Le(24, 2) + Le(0, 4) +
           Le(quint32(rows.size()), 4) + Le(2835, 4) + Le(2835, 4) + Le(0, 4) + Le(0, 4);
    return bmp + rows;
}

inline QByteArray Encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return bytes;
}

inline bool Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Writes every hostile entry into `folder` (created when missing) and returns their names;
// an empty list when something could not be made.
inline QStringList WriteHostileFolder(const QString& folder) {
    if (!QDir().mkpath(folder))
        return {};
    QStringList names;
    const auto put = [&](const QString& name, const QByteArray& bytes) {
        if (!Write(folder + QLatin1Char('/') + name, bytes))
            return false;
        names << name;
        return true;
    };
    bool ok = true;

    // Truncated files of each format, cut in half and after eight bytes.
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    for (const char* format : {"jpeg", "png", "bmp", "gif", "tiff", "webp"}) {
        QByteArray bytes;
        if (QByteArray(format) == "gif")
            bytes = GifStart(64, 48) + GifDot(3, 4) + GifDot(5, 6) + ';';
        else
            bytes = Encoded(picture, format);
        if (bytes.isEmpty())
            continue; // a writer that is not installed
        const QString ext = QString::fromLatin1(format);
        ok = put("half." + ext, bytes.left(bytes.size() / 2)) && ok;
        ok = put("eight." + ext, bytes.left(8)) && ok;
    }
    ok = put("empty.jpg", {}) && ok;

    // Small files claiming large pictures.
    ok = put("wide-screen.gif", WideScreenGif()) && ok;
    ok = put("zero-screen.gif", ZeroScreenGif()) && ok;
    ok = put("arithmetic.jpg", JpegClaiming(14000, 14000, 0xC9)) && ok;
    ok = put("bomb.png", PngBomb(14000, 14000)) && ok;
    ok = put("top-down.bmp", Bmp(14000, -14000)) && ok;
    ok = put("beyond-limits.bmp", Bmp(16000, -15000)) && ok;

    // Huge headers.
    ok = put("huge.png", PngClaiming(100000, 100000)) && ok;
    ok = put("huge.gif", GifClaiming(65535, 65535)) && ok;
    ok = put("huge.bmp", Bmp(100000, 100000)) && ok;
    ok = put("huge.jpg", JpegClaiming(65000, 65000)) && ok;

    // A good picture under a name with a line break.
    ok = put(QStringLiteral("two\nlines.jpg"), Encoded(picture, "jpeg")) && ok;

    // Entries that are no regular files.
    const auto path = [&](const char* name) {
        return QFile::encodeName(folder + QLatin1Char('/') + QLatin1String(name));
    };
    ok = ::mkfifo(path("pipe.jpg").constData(), 0600) == 0 && ok;
    ok = ::symlink("loop.jpg", path("loop.jpg").constData()) == 0 && ok;
    ok = ::symlink("ping.png", path("pong.png").constData()) == 0 && ok;
    ok = ::symlink("pong.png", path("ping.png").constData()) == 0 && ok;
    ok = ::symlink("missing.gif", path("dangling.gif").constData()) == 0 && ok;
    ok = QDir().mkdir(folder + QStringLiteral("/x.jpg")) && ok;
    names << "pipe.jpg"
          << "loop.jpg"
          << "pong.png"
          << "ping.png"
          << "dangling.gif"
          << "x.jpg";
    return ok ? names : QStringList();
}

} // namespace hostile
