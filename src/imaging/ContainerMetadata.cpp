#include "imaging/ContainerMetadata.h"

#include "imaging/ExifBlock.h"

#include <QIODevice>
#include <QtEndian>

#include <zlib.h>

namespace {

// More is no real profile or EXIF block; a hostile chunk is not read.
constexpr quint32 kMaxChunkBytes = 4 << 20;
constexpr int kMaxChunks = 10000;

// A zlib stream inflated, empty when it is damaged or inflates beyond `limit`.
QByteArray Inflate(const QByteArray& compressed, qsizetype limit) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return {};
    QByteArray out;
    char buffer[16384];
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.constData()));
    stream.avail_in = uInt(compressed.size());
    int result = Z_OK;
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        result = inflate(&stream, Z_NO_FLUSH);
        out.append(buffer, qsizetype(sizeof buffer - stream.avail_out));
        if (out.size() > limit || (result == Z_OK && stream.avail_in == 0 && stream.avail_out))
            result = Z_DATA_ERROR;
    }
    inflateEnd(&stream);
    return result == Z_STREAM_END ? out : QByteArray();
}

} // namespace

PictureMetadata PngMetadata(QIODevice& device) {
    PictureMetadata m;
    if (!device.seek(0) || device.read(8) != QByteArray("\x89PNG\r\n\x1a\n", 8))
        return m;
    qint64 at = 8;
    // A chunk that claims to run past the end ends the walk without a seek beyond it.
    for (int n = 0; n < kMaxChunks && at + 8 <= device.size() && device.seek(at); ++n) {
        const QByteArray head = device.read(8);
        if (head.size() < 8)
            break;
        const quint32 length = qFromBigEndian<quint32>(head.constData());
        const QByteArray type = head.mid(4, 4);
        if (type == "IEND")
            break;
        if ((type == "eXIf" || type == "iCCP") && length <= kMaxChunkBytes) {
            const QByteArray data = device.read(length);
            if (data.size() != qsizetype(length))
                break;
            if (type == "eXIf" && m.exif.isEmpty()) {
                m.exif = ExifOfTiffStructure(data);
            } else if (type == "iCCP" && m.icc.isEmpty()) {
                // A name of 1 to 79 bytes, its end, the compression method (0: zlib), the data.
                const qsizetype end = data.indexOf('\0');
                if (end >= 1 && end + 2 <= data.size() && data[end + 1] == 0)
                    m.icc = Inflate(data.mid(end + 2), kMaxChunkBytes);
            }
        }
        at += 12 + qint64(length);
    }
    return m;
}

PictureMetadata WebpMetadata(QIODevice& device) {
    PictureMetadata m;
    if (!device.seek(0))
        return m;
    const QByteArray riff = device.read(12);
    if (riff.size() < 12 || !riff.startsWith("RIFF") || riff.mid(8, 4) != "WEBP")
        return m;
    qint64 at = 12;
    for (int n = 0; n < kMaxChunks && at + 8 <= device.size() && device.seek(at); ++n) {
        const QByteArray head = device.read(8);
        if (head.size() < 8)
            break;
        const quint32 length = qFromLittleEndian<quint32>(head.constData() + 4);
        const QByteArray type = head.left(4);
        if ((type == "EXIF" || type == "ICCP") && length <= kMaxChunkBytes) {
            const QByteArray data = device.read(length);
            if (data.size() != qsizetype(length))
                break;
            if (type == "EXIF")
                m.exif = ExifOfTiffStructure(data);
            else
                m.icc = data;
        }
        // Chunks are padded to an even size.
        at += 8 + qint64(length) + (length % 2);
    }
    return m;
}
