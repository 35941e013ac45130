/*
 * Counts and decodes pages of TIFF files through Qt's tiff image plugin, after IsTiff confirms a
 * little- or big-endian TIFF header with a peek.
 */
#include "imaging/TiffPages.h"
#include "platform/NativeFiles.h"

#include "imaging/ColorConversion.h"
#include "imaging/ImageDecoder.h"

#include <QColorSpace>
#include <QFile>
#include <QImageReader>

namespace {

bool IsTiff(QFile& file) {
    const QByteArray head = file.peek(4);
    return head == QByteArray("II*\0", 4) || head == QByteArray("MM\0*", 4);
}

} // namespace

int TiffPageCount(const QString& path) {
    QFile file;
    if (!OpenPath(file, path, QIODevice::ReadOnly))
        return 0;
    if (!IsTiff(file))
        return 0;
    QImageReader reader(&file, "tiff");
    // A TIFF whose page count the plugin cannot report counts as one page.
    return std::max(reader.imageCount(), 1);
}

QImage DecodeTiffPage(const QString& path, int page) {
    ImageDecoder::EnsureLimits();
    QFile file;
    // jumpToImage needs seeking, so a sequential device is refused.
    if (page < 0 || !OpenPath(file, path, QIODevice::ReadOnly) || file.isSequential() ||
        !IsTiff(file))
        return {};
    QImageReader reader(&file, "tiff");
    reader.setAutoTransform(true);
    // The size is checked from the header before read allocates any pixels.
    if (!reader.jumpToImage(page) || !ImageDecoder::IsSaneSize(reader.size()))
        return {};
    QImage image = reader.read();
    if (image.isNull())
        return {};
    image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                            : QImage::Format_RGB32);
    ColorConversion::ToDisplay(image, image.colorSpace().iccProfile());
    return image;
}
