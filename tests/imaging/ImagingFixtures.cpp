#include "ImagingFixtures.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QPainter>

#include <libexif/exif-data.h>

#include <cstdlib>
#include <cstring>

QImage TwoColourImage(int w, int h, QColor left, QColor right) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(right);
    QPainter(&image).fillRect(0, 0, w / 2, h, left);
    return image;
}

QByteArray EncodeImage(const QImage& image, const char* format, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.write(image);
    return bytes;
}

QByteArray MakeExifApp1(int orientation, const QByteArray& thumbnailJpeg) {
    ExifData* data = exif_data_new();
    exif_data_set_byte_order(data, EXIF_BYTE_ORDER_INTEL);
    ExifEntry* entry = exif_entry_new();
    exif_content_add_entry(data->ifd[EXIF_IFD_0], entry);
    exif_entry_initialize(entry, EXIF_TAG_ORIENTATION);
    exif_set_short(entry->data, EXIF_BYTE_ORDER_INTEL, ExifShort(orientation));
    exif_entry_unref(entry);
    if (!thumbnailJpeg.isEmpty()) {
        data->data = static_cast<unsigned char*>(std::malloc(size_t(thumbnailJpeg.size())));
        std::memcpy(data->data, thumbnailJpeg.constData(), size_t(thumbnailJpeg.size()));
        data->size = unsigned(thumbnailJpeg.size());
    }
    unsigned char* out = nullptr;
    unsigned int length = 0;
    exif_data_save_data(data, &out, &length);
    QByteArray payload(reinterpret_cast<const char*>(out), int(length));
    std::free(out);
    exif_data_unref(data);
    return payload;
}

QByteArray InsertApp1(const QByteArray& jpeg, const QByteArray& payload) {
    const int length = int(payload.size()) + 2;
    QByteArray segment;
    segment.append(char(0xFF)).append(char(0xE1));
    segment.append(char(length >> 8)).append(char(length & 0xFF));
    segment.append(payload);
    return jpeg.left(2) + segment + jpeg.mid(2);
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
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
    frames[1].indices[5 * 10 + 5] = char(3);
    frames[1].transparent = 3;
    frames[1].delay = 20;
    frames[1].disposal = GifFrame::RestoreBackground;

    frames[2].rect = QRect(30, 20, 4, 4);
    frames[2].palette = palette;
    frames[2].indices = QByteArray(4 * 4, char(2));
    frames[2].delay = 30;
    return GifAnimation(QSize(40, 30), std::move(frames), 3, 0);
}

bool SameColour(QRgb a, QRgb b, int tolerance) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance &&
           std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance && qAlpha(a) == qAlpha(b);
}
