#include "worker/ThumbnailCell.h"

#include "imaging/ColorConversion.h"
#include "imaging/ImageDecoder.h"
#include "worker/ThumbnailCache.h"

#include <QPainter>
#include <QPixmap>

namespace {

constexpr int Inset = 3;
constexpr int SmallSide = 15;

} // namespace

void DrawWhiteBorder(QPainter& painter, const QRect& cell) {
    QPen pen(Qt::white, 2);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(cell));
}

CellFit FitIntoCell(QSize picture, QSize cell) {
    if (picture.isEmpty() || cell.isEmpty())
        return {};
    const float W = float(cell.width());
    const float H = float(cell.height());
    const float box = H / W;
    const float ratio = float(picture.height()) / float(picture.width());
    CellFit fit;
    if (ratio > box) {
        fit.w = int(H / ratio);
        fit.x = (cell.width() - fit.w) / 2;
        fit.y = 0;
        fit.h = cell.height();
    } else {
        fit.x = 0;
        fit.w = cell.width();
        fit.h = int(W * ratio);
        fit.y = (cell.height() - fit.h) / 2;
    }
    return fit;
}

QRect ThumbnailRect(const CellFit& fit) {
    if (fit.w < SmallSide || fit.h < SmallSide)
        return {fit.x, fit.y, fit.w, fit.h};
    return {fit.x + Inset, fit.y + Inset, fit.w - 2 * Inset, fit.h - 2 * Inset};
}

QSize DeviceSize(QSize logical, qreal ratio) {
    return {qRound(logical.width() * ratio), qRound(logical.height() * ratio)};
}

QImage RenderImageCell(const QImage& picture, QSize natural, QSize cell, qreal ratio) {
    if (ratio <= 0)
        ratio = 1.0;
    QImage out(DeviceSize(cell, ratio), QImage::Format_RGB888);
    out.setDevicePixelRatio(ratio);
    out.fill(Qt::white);
    // Laid out in logical pixels; the painter maps them to the device pixels.
    QPainter painter(&out);
    if (!picture.isNull()) {
        const QSize size = natural.isValid() ? natural : picture.size();
        const QRect target = ThumbnailRect(FitIntoCell(size, cell));
        const QSize device = DeviceSize(target.size(), ratio);
        if (!device.isEmpty()) {
            // Smooth scaling is only right in 32 bits (a 1-bit picture would come out black and
            // white).
            QImage source = picture;
            if (source.format() != QImage::Format_RGB32 &&
                source.format() != QImage::Format_ARGB32_Premultiplied)
                source.convertTo(source.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                          : QImage::Format_RGB32);
            const QImage scaled =
                source.size() == device
                    ? source
                    : source.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            painter.drawImage(QRectF(target), scaled);
        }
    }
    DrawWhiteBorder(painter, QRect(QPoint(), cell));
    return out;
}

QImage MakeThumbnailCell(const QString& path, QSize cell, const ThumbnailCache* cache,
                         qreal ratio) {
    QSize natural;
    ThumbnailSource source;
    const bool cached = cache && ThumbnailCache::Describe(path, source);
    // The picture is read and decoded for the cell's device pixels.
    const QSize pixels = DeviceSize(cell, ratio > 0 ? ratio : 1.0);
    // The desktop's cache holds sRGB, whatever this display's profile: cells are made in sRGB
    // and only then turned into the display's colours.
    auto shown = [](QImage cellImage) {
        if (ColorConversion::DisplayIsSrgb())
            return cellImage;
        const QImage::Format stored = cellImage.format();
        cellImage.convertTo(QImage::Format_RGB32);
        ColorConversion::ToDisplay(cellImage, {});
        cellImage.convertTo(stored);
        return cellImage;
    };
    if (cached) {
        const QImage picture = cache->Read(path, source, pixels, &natural);
        if (!picture.isNull())
            return shown(RenderImageCell(picture, natural, cell, ratio));
    }
    // Decoded large enough for a shared entry too; a DCT-scaled photo rarely needs more for it.
    // Cells of a dense screen want more than a normal entry has: they keep a large one as well.
    const bool large = qMax(pixels.width(), pixels.height()) > ThumbnailCache::NormalSide;
    const int side = large ? ThumbnailCache::LargeSide : ThumbnailCache::NormalSide;
    const QSize box = cached ? pixels.expandedTo(QSize(side, side)) : pixels;
    QImage picture;
    {
        const ColorConversion::SrgbTarget srgb;
        picture = ImageDecoder::DecodeThumbnail(path, box, &natural);
    }
    if (cached && !picture.isNull()) {
        cache->Write(path, source, picture, natural, ThumbnailCache::NormalSide);
        if (large)
            cache->Write(path, source, picture, natural, ThumbnailCache::LargeSide);
    }
    return shown(RenderImageCell(picture, natural, cell, ratio));
}
