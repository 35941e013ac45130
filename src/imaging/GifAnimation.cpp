#include "imaging/GifAnimation.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Turns a w x h raster clockwise (or counter-clockwise) into an h x w one.
QByteArray RotateRaster(const QByteArray& src, int w, int h, bool clockwise) {
    QByteArray dst(src.size(), Qt::Uninitialized);
    const auto* s = reinterpret_cast<const uchar*>(src.constData());
    auto* d = reinterpret_cast<uchar*>(dst.data());
    // Destination is h wide and w high.
    for (int y = 0; y < h; ++y) {
        const uchar* row = s + qsizetype(y) * w;
        for (int x = 0; x < w; ++x) {
            const int dx = clockwise ? h - 1 - y : y;
            const int dy = clockwise ? x : w - 1 - x;
            d[qsizetype(dy) * h + dx] = row[x];
        }
    }
    return dst;
}

} // namespace

GifAnimation::GifAnimation(QSize screen, std::vector<GifFrame> frames, int frameCount,
                           int loopCount)
    : m_screen(screen), m_frames(std::move(frames)),
      m_frameCount(std::max(frameCount, int(m_frames.size()))), m_loopCount(loopCount) {}

GifAnimation::GifAnimation(GifAnimation&& other) noexcept {
    *this = std::move(other);
}

GifAnimation& GifAnimation::operator=(GifAnimation&& other) noexcept {
    m_screen = other.m_screen;
    m_frames = std::move(other.m_frames);
    m_frameCount = other.m_frameCount;
    m_loopCount = other.m_loopCount;
    Reset();
    other.Reset();
    return *this;
}

void GifAnimation::Reset() {
    m_canvas = QImage();
    m_beforeLast = QImage();
    m_canvasFrame = -1;
    m_cache.clear();
}

QRect GifAnimation::OnScreen(const GifFrame& frame) const {
    return frame.rect & QRect(QPoint(0, 0), m_screen);
}

void GifAnimation::Draw(const GifFrame& frame) {
    const QRect area = OnScreen(frame);
    if (area.isEmpty() ||
        frame.indices.size() < qsizetype(frame.rect.width()) * frame.rect.height())
        return;
    // Opaque colours by index; transparent and out-of-table indices leave the canvas alone.
    std::array<QRgb, 256> colours{};
    for (int i = 0; i < std::min<qsizetype>(256, frame.palette.size()); ++i)
        colours[i] = frame.palette[i] | 0xff000000u;
    if (frame.transparent >= 0 && frame.transparent < 256)
        colours[frame.transparent] = 0;
    const auto* indices = reinterpret_cast<const uchar*>(frame.indices.constData());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const uchar* src = indices + qsizetype(y - frame.rect.top()) * frame.rect.width() +
                           (area.left() - frame.rect.left());
        auto* dst = reinterpret_cast<QRgb*>(m_canvas.scanLine(y)) + area.left();
        for (int x = 0; x < area.width(); ++x) {
            const QRgb c = colours[src[x]];
            if (c)
                dst[x] = c;
        }
    }
}

void GifAnimation::Dispose(const GifFrame& frame) {
    if (frame.disposal == GifFrame::RestoreBackground) {
        // Viewers clear to transparent rather than to the background colour.
        const QRect area = OnScreen(frame);
        for (int y = area.top(); y <= area.bottom(); ++y)
            std::fill_n(reinterpret_cast<QRgb*>(m_canvas.scanLine(y)) + area.left(), area.width(),
                        QRgb(0));
    } else if (frame.disposal == GifFrame::RestorePrevious && !m_beforeLast.isNull()) {
        const QRect area = OnScreen(frame);
        if (m_beforeLast.size() != area.size())
            return;
        for (int y = 0; y < area.height(); ++y)
            std::memcpy(reinterpret_cast<QRgb*>(m_canvas.scanLine(area.top() + y)) + area.left(),
                        m_beforeLast.constScanLine(y), size_t(area.width()) * sizeof(QRgb));
    }
}

QImage GifAnimation::Composite(int k) {
    if (k < 0 || k >= int(m_frames.size()) || m_screen.isEmpty())
        return {};
    if (const QImage* cached = m_cache.object(k))
        return *cached;
    if (m_canvasFrame < 0 || m_canvasFrame > k || m_canvas.isNull()) {
        m_canvas = QImage(m_screen, QImage::Format_ARGB32_Premultiplied);
        if (m_canvas.isNull())
            return {};
        m_canvas.fill(0);
        m_beforeLast = QImage();
        m_canvasFrame = -1;
    }
    while (m_canvasFrame < k) {
        if (m_canvasFrame >= 0)
            Dispose(m_frames[m_canvasFrame]);
        const GifFrame& next = m_frames[++m_canvasFrame];
        // Only the frame's area changes, so only that is kept; a copy of the whole canvas per
        // frame makes small frames on a large screen slow and doubles the memory.
        const QRect area = OnScreen(next);
        m_beforeLast = next.disposal == GifFrame::RestorePrevious && !area.isEmpty()
                           ? m_canvas.copy(area)
                           : QImage();
        Draw(next);
    }
    // Shared with the canvas until the canvas moves on to the next frame.
    m_cache.insert(k, new QImage(m_canvas), m_canvas.sizeInBytes());
    return m_canvas;
}

void GifAnimation::RotateRight() {
    for (GifFrame& f : m_frames) {
        const QRect r = f.rect;
        f.indices = RotateRaster(f.indices, r.width(), r.height(), true);
        // (x, y) goes to (H - 1 - y, x).
        f.rect = QRect(m_screen.height() - (r.top() + r.height()), r.left(), r.height(), r.width());
    }
    m_screen.transpose();
    Reset();
}

void GifAnimation::RotateLeft() {
    for (GifFrame& f : m_frames) {
        const QRect r = f.rect;
        f.indices = RotateRaster(f.indices, r.width(), r.height(), false);
        // (x, y) goes to (y, W - 1 - x).
        f.rect = QRect(r.top(), m_screen.width() - (r.left() + r.width()), r.height(), r.width());
    }
    m_screen.transpose();
    Reset();
}
