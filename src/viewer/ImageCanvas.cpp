#include "viewer/ImageCanvas.h"

#include "resources/CommandIds.h"

#include <QPainter>

ImageCanvas::ImageCanvas(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("id%1").arg(ids::CanvasControl));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ImageCanvas::SetImage(const QImage& image) {
    if (image.cacheKey() == source.cacheKey() && !image.isNull() == !source.isNull())
        return;
    source = image;
    scaled = QImage();
    update();
}

void ImageCanvas::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), background);
    if (source.isNull() || width() <= 0 || height() <= 0)
        return;
    if (scaled.size() != size() || scaledKey != source.cacheKey()) {
        scaled = source.size() == size()
                     ? source
                     : source.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        scaledKey = source.cacheKey();
    }
    p.drawImage(0, 0, scaled);
}
