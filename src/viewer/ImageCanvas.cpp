#include "viewer/ImageCanvas.h"

#include "resources/CommandIds.h"

#include <QPaintEvent>
#include <QPainter>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// A scaled copy of the whole canvas is kept up to this many device pixels; a larger canvas (a
// zoomed picture) is drawn part by part straight from the source.
constexpr qint64 kMaxCopyPixels = 16 * 1024 * 1024;
// A source this small is scaled on the UI thread at once; a larger one off it, meanwhile the
// exposed part is drawn straight from the source.
constexpr qint64 kQuickCopyPixels = 1024 * 1024;

qint64 Area(QSize size) {
    return qint64(size.width()) * size.height();
}

// Smooth copies are made one at a time, on a thread of their own: the UI thread keeps a core.
QThreadPool& CopyPool() {
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(1);
        p->setThreadPriority(QThread::LowPriority);
        return p;
    }();
    return *pool;
}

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

// Squares of white and light grey, as picture editors show transparency.
const QBrush& CheckerBrush() {
    static const QBrush brush = [] {
        constexpr int kSquare = 8;
        QImage tile(2 * kSquare, 2 * kSquare, QImage::Format_RGB32);
        tile.fill(QColor(255, 255, 255));
        const QColor grey(204, 204, 204);
        for (int y = 0; y < tile.height(); ++y)
            for (int x = 0; x < tile.width(); ++x)
                if ((x / kSquare + y / kSquare) % 2)
                    tile.setPixelColor(x, y, grey);
        return QBrush(tile);
    }();
    return brush;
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

void ImageCanvas::SetPixelated(bool on) {
    if (pixelated == on)
        return;
    pixelated = on;
    update();
}

void ImageCanvas::SetMark(const QRect& rect) {
    if (mark == rect)
        return;
    mark = rect;
    update();
}

QSize ImageCanvas::DeviceSize() const {
    const qreal ratio = devicePixelRatioF();
    return {qRound(width() * ratio), qRound(height() * ratio)};
}

const QImage& ImageCanvas::Drawn() {
    // A picture shown at its own size keeps a logical pixel per picture pixel, as the layout has
    // it: there is no more detail to show.
    if (unscaled || source.size() == size()) {
        if (fastSource.isNull())
            fastSource = Drawable(source);
        return fastSource;
    }
    const QSize device = DeviceSize();
    if (scaled.size() != device || scaledKey != source.cacheKey()) {
        scaled = Drawable(source.size() == device ? source : Reduced(source, device));
        scaled.setDevicePixelRatio(devicePixelRatioF());
        scaledKey = source.cacheKey();
    }
    return scaled;
}

bool ImageCanvas::CopyWanted() const {
    return !pixelated && Area(DeviceSize()) <= kMaxCopyPixels;
}

bool ImageCanvas::CopyReady() const {
    return scaled.size() == DeviceSize() && scaledKey == source.cacheKey();
}

void ImageCanvas::StartCopy() {
    const QSize device = DeviceSize();
    const qint64 key = source.cacheKey();
    if (copying && copyingSize == device && copyingKey == key)
        return;
    if (copying) {
        // Overtaken: it ends on its own and is dropped.
        copying->disconnect(this);
        connect(copying, &QFutureWatcherBase::finished, copying, &QObject::deleteLater);
    }
    auto* watcher = new QFutureWatcher<QImage>(this);
    copying = watcher;
    copyingSize = device;
    copyingKey = key;
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        if (watcher != copying)
            return;
        copying = nullptr;
        watcher->deleteLater();
        if (copyingKey != source.cacheKey() || copyingSize != DeviceSize() ||
            watcher->result().isNull())
            return;
        scaled = watcher->result();
        scaledKey = copyingKey;
        update();
    });
    const QImage from = source;
    const qreal ratio = devicePixelRatioF();
    const quint64 ticket = ++*copyTicket;
    watcher->setFuture(
        QtConcurrent::run(&CopyPool(), [from, device, ratio, ticket, latest = copyTicket] {
            // Overtaken before it started (the next zoom step): not made at all.
            if (latest->load() != ticket)
                return QImage();
            QImage copy = Drawable(Reduced(from, device));
            copy.setDevicePixelRatio(ratio);
            return copy;
        }));
}

void ImageCanvas::DrawDirect(QPainter& p, const QRect& exposed, bool smooth) {
    if (fastSource.isNull())
        fastSource = Drawable(source);
    const QRectF part = QRectF(exposed) & QRectF(rect());
    if (part.isEmpty())
        return;
    const double sx = double(source.width()) / width();
    const double sy = double(source.height()) / height();
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    p.drawImage(part, fastSource,
                QRectF(part.left() * sx, part.top() * sy, part.width() * sx, part.height() * sy));
    p.restore();
}

void ImageCanvas::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    const QRect exposed = event->rect();
    p.fillRect(exposed, background);
    if (Blank())
        return;
    if (checkerboard && source.hasAlphaChannel()) {
        const QRect behind =
            unscaled ? QRect(QPoint(), source.deviceIndependentSize().toSize()) : rect();
        p.fillRect(exposed & behind, CheckerBrush());
    }
    const bool stretched = !source.isNull() && !unscaled && source.size() != size();
    const bool direct =
        stretched && (!CopyWanted() || (!CopyReady() && Area(source.size()) > kQuickCopyPixels));
    if (direct && !size().isEmpty()) {
        // Drawn from what is there at once: quickly when a smooth copy follows (it is worth
        // keeping), smoothly when the picture is drawn this way for good (zoomed in).
        const bool copyFollows = CopyWanted();
        if (copyFollows)
            StartCopy();
        DrawDirect(p, exposed, !copyFollows && !pixelated);
    } else if (!source.isNull() && !size().isEmpty()) {
        const QImage& image = Drawn();
        // The exposed part in the image's own pixels, which may be device pixels.
        const qreal ratio = image.devicePixelRatio();
        const QRectF logical(QPointF(0, 0), image.deviceIndependentSize());
        const QRectF part = QRectF(exposed) & logical;
        if (!part.isEmpty())
            p.drawImage(part, image, QRectF(part.topLeft() * ratio, part.size() * ratio));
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
    const qreal ratio = devicePixelRatioF();
    if (unscaled || source.size() == size()) {
        if (!source.rect().contains(point))
            return background;
        colour = source.pixelColor(point);
    } else if (scaled.size() == DeviceSize() && scaledKey == source.cacheKey()) {
        const QPoint pixel(int(point.x() * ratio), int(point.y() * ratio));
        colour = scaled.pixelColor(pixel);
    } else {
        colour = source.pixelColor(int(qint64(point.x()) * source.width() / width()),
                                   int(qint64(point.y()) * source.height() / height()));
    }
    return Over(colour, background);
}
