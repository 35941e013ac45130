#include "viewer/ImageCanvas.h"

#include "resources/CommandIds.h"

#include <QPaintEvent>
#include <QPainter>

namespace {

// Formats the raster painter copies to the screen without a per-pixel conversion.
QImage Drawable(const QImage& image) {
    switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return image;
    default:
        return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                             : QImage::Format_RGB32);
    }
}

// The picture at another size, high quality. Reductions by more than the oversampling factor
// first take every n-th pixel down to that many samples per target pixel and average those: a
// 24-megapixel photo becomes a navigator thumbnail in a few milliseconds instead of tens.
QImage Reduced(const QImage& source, QSize target) {
    constexpr int kOversampling = 8;
    const QSize sampled = target * kOversampling;
    if (source.width() > sampled.width() && source.height() > sampled.height())
        return source.scaled(sampled, Qt::IgnoreAspectRatio, Qt::FastTransformation)
            .scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return source.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QColor Over(QColor colour, const QColor& background) {
    const int a = colour.alpha();
    if (a == 255)
        return colour;
    auto mix = [a](int fg, int bg) { return (fg * a + bg * (255 - a) + 127) / 255; };
    return QColor(mix(colour.red(), background.red()), mix(colour.green(), background.green()),
                  mix(colour.blue(), background.blue()));
}

} // namespace

ImageCanvas::ImageCanvas(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("id%1").arg(ids::CanvasControl));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ImageCanvas::SetImage(const QImage& image) {
    if (image.cacheKey() == source.cacheKey() && !image.isNull() == !source.isNull())
        return;
    source = image;
    fastSource = QImage();
    scaled = QImage();
    update();
}

void ImageCanvas::SetUnscaled(bool on) {
    if (unscaled == on)
        return;
    unscaled = on;
    update();
}

void ImageCanvas::SetMark(const QRect& rect) {
    if (mark == rect)
        return;
    mark = rect;
    update();
}

const QImage& ImageCanvas::Drawn() {
    if (unscaled || source.size() == size()) {
        if (fastSource.isNull())
            fastSource = Drawable(source);
        return fastSource;
    }
    if (scaled.size() != size() || scaledKey != source.cacheKey()) {
        scaled = Drawable(Reduced(source, size()));
        scaledKey = source.cacheKey();
    }
    return scaled;
}

void ImageCanvas::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    const QRect exposed = event->rect();
    p.fillRect(exposed, background);
    if (Blank())
        return;
    if (!source.isNull() && !size().isEmpty()) {
        const QImage& image = Drawn();
        const QRect part = exposed & image.rect();
        if (!part.isEmpty())
            p.drawImage(part.topLeft(), image, part);
    }
    if (mark.isValid()) {
        p.setPen(QPen(QColor(255, 0, 0), 1.0));
        p.setBrush(Qt::NoBrush);
        p.drawRect(mark);
    }
}

QColor ImageCanvas::ColourAt(QPoint point) const {
    if (!rect().contains(point))
        return {};
    if (Blank() || source.isNull())
        return background;
    QColor colour;
    if (unscaled || source.size() == size()) {
        if (!source.rect().contains(point))
            return background;
        colour = source.pixelColor(point);
    } else if (scaled.size() == size() && scaledKey == source.cacheKey()) {
        colour = scaled.pixelColor(point);
    } else {
        colour = source.pixelColor(int(qint64(point.x()) * source.width() / width()),
                                   int(qint64(point.y()) * source.height() / height()));
    }
    return Over(colour, background);
}
