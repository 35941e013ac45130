/*
 * Builds test inputs in memory: plain pictures and their encodings, EXIF APP1 payloads spliced
 * into JPEG streams, a fixed three-frame GIF animation, reference colour conversions through
 * Little CMS, and little-endian TIFF/DNG files assembled from tag records. The tiff helpers turn
 * values into Tag records whose value bytes are already little-endian. Directory lays tags out
 * with their out-of-line values after them. MakeDng measures every directory with placeholder
 * offsets before writing the real layout. No helper keeps state between calls.
 */
#include "ImagingFixtures.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QPainter>

#include <libexif/exif-data.h>

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <lcms2.h>

QImage TwoColourImage(int w, int h, QColor left, QColor right) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(right);
    // The left colour is painted over the right-colour fill, so with an odd width the extra column
    // goes right: w = 5 gives columns 0-1 left and 2-4 right. The QPainter is a temporary,
    // destroyed at the end of this statement, so painting has ended before the image is returned.
    QPainter(&image).fillRect(0, 0, w / 2, h, left);
    return image;
}

QByteArray EncodeImage(const QImage& image, const char* format, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // The format name picks Qt's writer plugin, and the quality value is passed through unchanged.
    writer.setQuality(quality);
    writer.write(image);
    return bytes;
}

QByteArray MakeExifApp1(int orientation, const QByteArray& thumbnailJpeg) {
    ExifData* data = exif_data_new();
    exif_data_set_byte_order(data, EXIF_BYTE_ORDER_INTEL);
    ExifEntry* entry = exif_entry_new();
    // The entry joins IFD 0 before it is initialised, because libexif only initialises an entry
    // that has a parent. The directory then holds its own reference, so dropping ours keeps the
    // entry alive.
    exif_content_add_entry(data->ifd[EXIF_IFD_0], entry);
    exif_entry_initialize(entry, EXIF_TAG_ORIENTATION);
    exif_set_short(entry->data, EXIF_BYTE_ORDER_INTEL, ExifShort(orientation));
    exif_entry_unref(entry);
    if (!thumbnailJpeg.isEmpty()) {
        // The thumbnail is copied into a malloc'd buffer that ExifData owns from here and releases
        // in exif_data_unref.
        data->data = static_cast<unsigned char*>(std::malloc(size_t(thumbnailJpeg.size())));
        std::memcpy(data->data, thumbnailJpeg.constData(), size_t(thumbnailJpeg.size()));
        data->size = unsigned(thumbnailJpeg.size());
    }
    unsigned char* out = nullptr;
    unsigned int length = 0;
    // libexif allocates the output buffer, which is copied into the QByteArray before being freed.
    exif_data_save_data(data, &out, &length);
    QByteArray payload(reinterpret_cast<const char*>(out), int(length));
    std::free(out);
    exif_data_unref(data);
    return payload;
}

QByteArray InsertApp1(const QByteArray& jpeg, const QByteArray& payload) {
    // The big-endian length counts its own two bytes plus the payload: 1000 payload bytes give
    // 1002, written as 0x03 0xEA.
    const int length = int(payload.size()) + 2;
    QByteArray segment;
    segment.append(char(0xFF)).append(char(0xE1));
    segment.append(char(length >> 8)).append(char(length & 0xFF));
    segment.append(payload);
    // The first two bytes are the SOI marker, so the segment goes right after them, ahead of every
    // other segment.
    return jpeg.left(2) + segment + jpeg.mid(2);
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // True only when the file opened and every byte was written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as empty, the same as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

GifAnimation ThreeFrameAnimation() {
    const QList<QRgb> palette = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(0, 0, 0)};
    std::vector<GifFrame> frames(3);
    frames[0].rect = QRect(0, 0, 40, 30);
    frames[0].palette = palette;
    frames[0].indices = QByteArray(40 * 30, char(0));
    frames[0].delay = 10;
    frames[0].disposal = GifFrame::Keep;

    frames[1].rect = QRect(5, 5, 10, 10);
    frames[1].palette = palette;
    frames[1].indices = QByteArray(10 * 10, char(1));
    // Row 5, column 5 of the square placed at (5, 5) is screen pixel (10, 10). Index 3 is also the
    // transparent index, so this pixel is the hole.
    frames[1].indices[5 * 10 + 5] = char(3);
    frames[1].transparent = 3;
    frames[1].delay = 20;
    frames[1].disposal = GifFrame::RestoreBackground;

    frames[2].rect = QRect(30, 20, 4, 4);
    frames[2].palette = palette;
    frames[2].indices = QByteArray(4 * 4, char(2));
    // Frame 2 sets no disposal and keeps GifFrame's default.
    frames[2].delay = 30;
    return GifAnimation(QSize(40, 30), std::move(frames), 3, 0);
}

bool SameColour(QRgb a, QRgb b, int tolerance) {
    // Each colour channel may differ by up to the tolerance, but alpha must match exactly.
    return std::abs(qRed(a) - qRed(b)) <= tolerance &&
           std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance && qAlpha(a) == qAlpha(b);
}

QImage LcmsConvert(const QByteArray& from, const QByteArray& to, const QImage& picture) {
    // An empty profile stands for Little CMS's built-in sRGB.
    cmsHPROFILE in = from.isEmpty()
                         ? cmsCreate_sRGBProfile()
                         : cmsOpenProfileFromMem(from.constData(), cmsUInt32Number(from.size()));
    cmsHPROFILE out = to.isEmpty()
                          ? cmsCreate_sRGBProfile()
                          : cmsOpenProfileFromMem(to.constData(), cmsUInt32Number(to.size()));
    // In floating point: its 8-bit paths interpolate tables, a few levels off near black on
    // displays of a gamma curve.
    cmsHTRANSFORM t = cmsCreateTransform(in, TYPE_RGB_FLT, out, TYPE_RGB_FLT, INTENT_PERCEPTUAL, 0);
    // Each row goes to floats in 0..1, through the transform in place (input and output share one
    // format), and back to levels. For example, 0.5 becomes lround(127.5) = 128, and results
    // outside 0..1 are clamped to 0 or 255.
    QImage converted = picture.convertToFormat(QImage::Format_RGB32);
    std::vector<float> row;
    for (int y = 0; y < converted.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(converted.scanLine(y));
        row.resize(size_t(converted.width()) * 3);
        for (int x = 0; x < converted.width(); ++x) {
            row[3 * x] = qRed(line[x]) / 255.0f;
            row[3 * x + 1] = qGreen(line[x]) / 255.0f;
            row[3 * x + 2] = qBlue(line[x]) / 255.0f;
        }
        cmsDoTransform(t, row.data(), row.data(), cmsUInt32Number(converted.width()));
        auto level = [](float v) { return std::clamp(int(std::lround(v * 255.0f)), 0, 255); };
        for (int x = 0; x < converted.width(); ++x)
            line[x] = qRgb(level(row[3 * x]), level(row[3 * x + 1]), level(row[3 * x + 2]));
    }
    // The transform is deleted before the profiles it was built from are closed.
    cmsDeleteTransform(t);
    cmsCloseProfile(in);
    cmsCloseProfile(out);
    return converted;
}

QRgb LcmsConvert(const QByteArray& from, const QByteArray& to, QRgb rgb) {
    QImage pixel(1, 1, QImage::Format_RGB32);
    pixel.setPixel(0, 0, rgb);
    // Alpha is forced to 255 so the result compares equal to qRgb values.
    return LcmsConvert(from, to, pixel).pixel(0, 0) | 0xFF000000u;
}

namespace tiff {

namespace {

QByteArray Le16(quint16 v) {
    QByteArray b(2, 0);
    qToLittleEndian(v, b.data());
    return b;
}
QByteArray Le32(quint32 v) {
    QByteArray b(4, 0);
    qToLittleEndian(v, b.data());
    return b;
}
} // namespace

Tag Short(quint16 tag, std::initializer_list<quint16> values) {
    QByteArray b;
    for (quint16 v : values)
        b += Le16(v);
    // The count is the number of values, not bytes: two values give count 2 and four bytes.
    return {tag, 3, quint32(values.size()), b};
}
Tag Long(quint16 tag, std::initializer_list<quint32> values) {
    QByteArray b;
    for (quint32 v : values)
        b += Le32(v);
    return {tag, 4, quint32(values.size()), b};
}
Tag Ascii(quint16 tag, const char* text) {
    // The count includes the terminating NUL: "ab" gives three bytes and count 3.
    const QByteArray b = QByteArray(text) + '\0';
    return {tag, 2, quint32(b.size()), b};
}
Tag Bytes(quint16 tag, std::initializer_list<quint8> values) {
    QByteArray b;
    for (quint8 v : values)
        b += char(v);
    return {tag, 1, quint32(values.size()), b};
}
Tag SRationals(quint16 tag, std::initializer_list<double> values) {
    QByteArray b;
    for (double v : values)
        b += Le32(quint32(qint32(v * 10000))) + Le32(10000);
    return {tag, 10, quint32(values.size()), b};
}

// One directory written at `at`, its long values after it; `next` is the following directory.
QByteArray Directory(std::vector<Tag> tags, quint32 at, quint32 next) {
    // Entries are written in ascending tag order whatever order the caller gives, as the TIFF
    // format requires.
    std::sort(tags.begin(), tags.end(), [](const Tag& a, const Tag& b) { return a.tag < b.tag; });
    QByteArray dir = Le16(quint16(tags.size()));
    QByteArray extra;
    // Out-of-line values start after the 2-byte count, the 12-byte entries and the 4-byte next
    // offset: three tags at 8 put them at 8 + 2 + 36 + 4 = 50.
    const quint32 extraAt = at + 2 + 12 * quint32(tags.size()) + 4;
    for (const Tag& t : tags) {
        dir += Le16(t.tag) + Le16(t.type) + Le32(t.count);
        // Values of four bytes or fewer sit in the entry itself, zero-padded on the right.
        if (t.value.size() <= 4) {
            dir += t.value + QByteArray(4 - t.value.size(), 0);
        } else {
            dir += Le32(extraAt + quint32(extra.size()));
            extra += t.value;
            // Each out-of-line value is padded to an even length so the next one starts on a word
            // boundary.
            if (extra.size() % 2)
                extra += '\0';
        }
    }
    // The result's size depends only on the number of tags and their value lengths, never on `at`
    // or `next`; MakeDng relies on this.
    return dir + Le32(next) + extra;
}

namespace {

// The sensor's value at (x, y) of an RGGB mosaic whose halves show two colours.
quint16 Mosaic(const DngLayout& s, int x, int y) {
    // Columns left of the middle show `left`, the rest `right`. Even rows alternate red and green
    // samples, odd rows green and blue.
    const QRgb c = x < s.raw.width() / 2 ? s.left : s.right;
    const int channel =
        (y % 2 == 0) ? (x % 2 == 0 ? qRed(c) : qGreen(c)) : (x % 2 == 0 ? qGreen(c) : qBlue(c));
    // A level maps to 1000 + 200 x level: 0 gives 1000 and 255 gives 52000, which fits in 16 bits.
    return quint16(channel * 200 + 1000);
}

} // namespace

// A DNG as cameras write them: the first directory a reduced-size JPEG preview, a sub-directory
// the colour filter array data, uncompressed 16 bits.
QByteArray MakeDng(const DngLayout& s) {
    // Samples are stored row after row, two little-endian bytes each.
    QByteArray sensor;
    for (int y = 0; y < s.raw.height(); ++y)
        for (int x = 0; x < s.raw.width(); ++x)
            sensor += Le16(Mosaic(s, x, y));
    // Only the dimensions written in the header come from claimedRaw. The sample data and its byte
    // count always follow raw.
    const QSize claimed = s.claimedRaw.isValid() ? s.claimedRaw : s.raw;
    // Builds the first directory's tags from the sub-directory and preview offsets. The preview
    // entries exist only when a preview is given, and `shot` appends the caller's fields.
    auto first = [&](quint32 subAt, quint32 previewAt) {
        std::vector<Tag> tags = {
            Long(0x00FE, {1}),
            Short(0x0112, {quint16(s.orientation)}),
            Ascii(0x010F, "Vimo"),
            Ascii(0x0110, s.model.constData()),
            Long(0x014A, {subAt}),
            Bytes(0xC612, {1, 4, 0, 0}),
            Bytes(0xC613, {1, 1, 0, 0}),
            Ascii(0xC614, "Vimo Test Camera"),
            // Camera colours are linear sRGB: the inverse of sRGB's matrix to XYZ.
            SRationals(0xC621, {3.2406, -1.5372, -0.4986, -0.9689, 1.8758, 0.0415, 0.0557, -0.2040,
                                1.0570}),
            Short(0xC65A, {21}),
            SRationals(0xC628, {1, 1, 1}),
        };
        tags.insert(tags.end(), s.shot.begin(), s.shot.end());
        if (!s.preview.isEmpty()) {
            tags.push_back(Long(0x0100, {quint32(s.previewSize.width())}));
            tags.push_back(Long(0x0101, {quint32(s.previewSize.height())}));
            tags.push_back(Short(0x0102, {8, 8, 8}));
            tags.push_back(Short(0x0103, {s.previewCompression}));
            tags.push_back(Short(0x0106, {6}));
            tags.push_back(Long(0x0111, {previewAt}));
            tags.push_back(Short(0x0115, {3}));
            tags.push_back(Long(0x0116, {quint32(s.previewSize.height())}));
            tags.push_back(Long(0x0117, {quint32(s.preview.size())}));
        }
        return tags;
    };
    // Builds the sub-directory's tags, which point at the sensor data by its offset and byte
    // count.
    auto sub = [&](quint32 sensorAt) {
        return std::vector<Tag>{
            Long(0x00FE, {0}),
            Long(0x0100, {quint32(claimed.width())}),
            Long(0x0101, {quint32(claimed.height())}),
            Short(0x0102, {16}),
            Short(0x0103, {1}),
            Short(0x0106, {32803}),
            Long(0x0111, {sensorAt}),
            Short(0x0115, {1}),
            Long(0x0116, {quint32(s.raw.height())}),
            Long(0x0117, {quint32(sensor.size())}),
            Short(0x011C, {1}),
            Short(0x828D, {2, 2}),
            Bytes(0x828E, {0, 1, 1, 2}),
            Long(0xC61D, {65535}),
        };
    };
    // Sizes first (they do not depend on the offsets), then the real layout.
    const quint32 subAt = 8 + quint32(Directory(first(0, 0), 8).size());
    // Placeholder offsets of 0 give the same directory sizes, since each offset is a single inline
    // LONG. The preview follows the sub-directory, and the sensor data follows the preview.
    const quint32 previewAt = subAt + quint32(Directory(sub(0), subAt).size());
    // An odd-length preview gets one pad byte: a 1001-byte preview puts the sensor data 1002 bytes
    // after the preview's start.
    const quint32 sensorAt = previewAt + quint32(s.preview.size() + s.preview.size() % 2);
    // Writes the little-endian TIFF header followed by the first directory's offset, 8, which is
    // where the first directory is then written.
    QByteArray file = QByteArray("II*\0", 4) + Le32(8);
    file += Directory(first(subAt, previewAt), 8);
    file += Directory(sub(sensorAt), subAt);
    // This pad byte is the one already counted in sensorAt.
    file += s.preview + QByteArray(s.preview.size() % 2, 0);
    file += sensor;
    return file;
}

} // namespace tiff
