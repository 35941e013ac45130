#pragma once

#include <QByteArray>
#include <QRgb>
#include <QSize>
#include <QtEndian>

#include <vector>

namespace fixtures {

// A little-endian TIFF of one uncompressed RGB page of `size` per colour, each page filled with
// its colour.
inline QByteArray MultiPageTiff(QSize size, const std::vector<QRgb>& pageColours) {
    auto le16 = [](quint16 v) {
        QByteArray b(2, 0);
        qToLittleEndian(v, b.data());
        return b;
    };
    auto le32 = [](quint32 v) {
        QByteArray b(4, 0);
        qToLittleEndian(v, b.data());
        return b;
    };
    const quint32 pageBytes = quint32(size.width() * size.height() * 3);
    QByteArray file = QByteArray("II*\0", 4) + le32(8 + quint32(pageColours.size()) * pageBytes);
    for (const QRgb colour : pageColours)
        for (quint32 i = 0; i < pageBytes / 3; ++i)
            file.append(char(qRed(colour)))
                .append(char(qGreen(colour)))
                .append(char(qBlue(colour)));
    // Every directory: 10 entries of 12 bytes, the next directory's offset, then the three
    // bits-per-sample values.
    const quint32 directoryBytes = 2 + 10 * 12 + 4 + 6;
    for (size_t page = 0; page < pageColours.size(); ++page) {
        const quint32 at = quint32(file.size());
        const quint32 next = page + 1 < pageColours.size() ? at + directoryBytes : 0;
        auto entry = [&](quint16 tag, quint16 type, quint32 value) {
            return le16(tag) + le16(type) + le32(1) +
                   (type == 3 ? le16(quint16(value)) + le16(0) : le32(value));
        };
        QByteArray dir = le16(10);
        dir += entry(256, 4, quint32(size.width()));
        dir += entry(257, 4, quint32(size.height()));
        dir += le16(258) + le16(3) + le32(3) + le32(at + 2 + 10 * 12 + 4);
        dir += entry(259, 3, 1);                             // no compression
        dir += entry(262, 3, 2);                             // RGB
        dir += entry(273, 4, quint32(8 + page * pageBytes)); // the strip
        dir += entry(277, 3, 3);                             // samples per pixel
        dir += entry(278, 4, quint32(size.height()));        // one strip
        dir += entry(279, 4, pageBytes);                     // its bytes
        dir += entry(284, 3, 1);                             // chunky
        dir += le32(next) + le16(8) + le16(8) + le16(8);
        file += dir;
    }
    return file;
}

} // namespace fixtures
