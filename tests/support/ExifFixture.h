/*
 * Builds EXIF blocks with libexif and splices them into freshly encoded JPEG and PNG images, so
 * tests can read metadata back from files made in memory. ExifBuilder collects entries into one
 * ExifData through chained calls, one per tag, and Block then serialises it. JpegWithExif and
 * PngWithExif take that block and insert it right after the image's start marker or header chunk.
 */
#pragma once

// EXIF blocks made with libexif for the tests, and JPEGs that carry them.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QtEndian>
#include <cstdlib>
#include <cstring>
#include <libexif/exif-data.h>
#include <zlib.h>

namespace fixtures {

class ExifBuilder {
public:
    // Intel order is little-endian, and the setters below write their values in the same order.
    ExifBuilder() : data(exif_data_new()) {
        exif_data_set_byte_order(data, EXIF_BYTE_ORDER_INTEL);
        // Turned off so that libexif leaves the entries as added instead of adjusting them to the
        // specification.
        exif_data_unset_option(data, EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    }
    ~ExifBuilder() { exif_data_unref(data); }
    ExifBuilder(const ExifBuilder&) = delete;
    ExifBuilder& operator=(const ExifBuilder&) = delete;

    ExifBuilder& Ascii(ExifIfd ifd, int tag, const char* text) {
        // The size counts the closing NUL, which EXIF ASCII values carry: "ab" is 3 bytes and 3
        // components.
        const size_t size = strlen(text) + 1;
        ExifEntry* e = Add(ifd, tag, EXIF_FORMAT_ASCII, unsigned(size), size);
        memcpy(e->data, text, size);
        return *this;
    }
    ExifBuilder& Short(ExifIfd ifd, int tag, int value) {
        ExifEntry* e = Add(ifd, tag, EXIF_FORMAT_SHORT, 1, 2);
        exif_set_short(e->data, EXIF_BYTE_ORDER_INTEL, ExifShort(value));
        return *this;
    }
    // Rationals given as numerator, denominator pairs.
    ExifBuilder& Rationals(ExifIfd ifd, int tag,
                           std::initializer_list<std::pair<int, int>> values) {
        ExifEntry* e =
            Add(ifd, tag, EXIF_FORMAT_RATIONAL, unsigned(values.size()), 8 * values.size());
        int i = 0;
        for (const auto& [n, d] : values)
            exif_set_rational(e->data + 8 * i++, EXIF_BYTE_ORDER_INTEL,
                              ExifRational{ExifLong(n), ExifLong(d)});
        return *this;
    }
    // The APP1 payload, starting with "Exif\0\0".
    QByteArray Block() const {
        unsigned char* out = nullptr;
        unsigned int length = 0;
        // libexif allocates out for the serialised bytes, which are copied into block before out
        // is freed.
        exif_data_save_data(data, &out, &length);
        QByteArray block(reinterpret_cast<const char*>(out), int(length));
        free(out);
        return block;
    }

private:
    ExifEntry* Add(ExifIfd ifd, int tag, ExifFormat format, unsigned components, size_t size) {
        ExifEntry* e = exif_entry_new();
        e->tag = ExifTag(tag);
        e->format = format;
        e->components = components;
        e->size = unsigned(size);
        e->data = static_cast<unsigned char*>(calloc(1, size));
        // The content takes its own reference to the entry, so dropping ours leaves it owned by
        // data, and the returned pointer stays usable while the builder lives.
        exif_content_add_entry(data->ifd[ifd], e);
        exif_entry_unref(e);
        return e;
    }
    ExifData* data;
};

// A JPEG of the picture with the EXIF block right after its start.
inline QByteArray JpegWithExif(const QImage& image, const QByteArray& block) {
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    // The APP1 length counts its own two bytes plus the payload, big-endian: a 100-byte block
    // gives 102, stored as 0x00 0x66.
    const int length = int(block.size()) + 2;
    QByteArray segment("\xFF\xE1", 2);
    segment += char(length >> 8);
    segment += char(length & 0xFF);
    // The first two bytes are the JPEG start marker, and the new segment goes right after them.
    return jpeg.left(2) + segment + block + jpeg.mid(2);
}

// A PNG of the picture with the EXIF block (without its "Exif\0\0") in an eXIf chunk right
// after the header chunk.
inline QByteArray PngWithExif(const QImage& image, const QByteArray& block) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    const QByteArray body = "eXIf" + block.mid(6);
    QByteArray chunk(4, '\0');
    // A PNG chunk's length covers only its data, not the 4-byte type that body begins with.
    qToBigEndian(quint32(body.size() - 4), chunk.data());
    QByteArray crc(4, '\0');
    qToBigEndian(
        quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))),
        crc.data());
    chunk += body + crc;
    // This is 8 signature bytes, then the header chunk: 4 length, 4 type, 13 data and 4 CRC bytes,
    // 25 in all.
    const qsizetype afterHeader = 8 + 25;
    return png.left(afterHeader) + chunk + png.mid(afterHeader);
}

} // namespace fixtures
