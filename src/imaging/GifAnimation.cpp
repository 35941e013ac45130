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

// Frames the spare canvas may lag behind before it is brought up to date by one whole copy
// rather than rectangle by rectangle.
constexpr int kMaxCatchUpFrames = 64;

void CopyRect(const QImage& from, QImage& to, const QRect& area) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        std::memcpy(reinterpret_cast<QRgb*>(to.scanLine(y)) + area.left(),
                    reinterpret_cast<const QRgb*>(from.constScanLine(y)) + area.left(),
                    size_t(area.width()) * sizeof(QRgb));
}

} // namespace

GifAnimation::GifAnimation(QSize screen, std::vector<GifFrame> frames, int frameCount,
                           int loopCount, QRect area)
    : m_screen(screen), m_frames(std::move(frames)),
      m_frameCount(std::max(frameCount, int(m_frames.size()))), m_loopCount(loopCount) {
    m_area = area.isNull() ? CoveredArea(m_screen, m_frames) : area & QRect(QPoint(0, 0), m_screen);
}

GifAnimation::GifAnimation(GifAnimation&& other) noexcept {
    *this = std::move(other);
}

GifAnimation& GifAnimation::operator=(GifAnimation&& other) noexcept {
    m_screen = other.m_screen;
    m_area = other.m_area;
    m_frames = std::move(other.m_frames);
    m_frameCount = other.m_frameCount;
    m_loopCount = other.m_loopCount;
    Reset();
    other.Reset();
    return *this;
}

QRect GifAnimation::CoveredArea(QSize screen, const std::vector<GifFrame>& frames) {
    const QRect whole(QPoint(0, 0), screen);
    QRect area;
    for (const GifFrame& f : frames)
        area |= f.rect & whole;
    return area;
}

void GifAnimation::Reset() {
    m_canvas = QImage();
    m_spare = QImage();
    m_beforeLast = QImage();
    m_canvasFrame = -1;
    m_spareFrame = -1;
}

QRect GifAnimation::OnCanvas(const GifFrame& frame) const {
    return (frame.rect & m_area).translated(-m_area.topLeft());
}

void GifAnimation::Draw(const GifFrame& frame) {
    const QRect area = OnCanvas(frame);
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
    const int left = area.left() + m_area.left() - frame.rect.left();
    const int top = area.top() + m_area.top() - frame.rect.top();
    for (int y = 0; y < area.height(); ++y) {
        const uchar* src = indices + qsizetype(top + y) * frame.rect.width() + left;
        auto* dst = reinterpret_cast<QRgb*>(m_canvas.scanLine(area.top() + y)) + area.left();
        for (int x = 0; x < area.width(); ++x) {
            const QRgb c = colours[src[x]];
            if (c)
                dst[x] = c;
        }
    }
}

void GifAnimation::Dispose(const GifFrame& frame) {
    const QRect area = OnCanvas(frame);
    if (area.isEmpty())
        return;
    if (frame.disposal == GifFrame::RestoreBackground) {
        // Viewers clear to transparent rather than to the background colour.
        for (int y = area.top(); y <= area.bottom(); ++y)
            std::fill_n(reinterpret_cast<QRgb*>(m_canvas.scanLine(y)) + area.left(), area.width(),
                        QRgb(0));
    } else if (frame.disposal == GifFrame::RestorePrevious && !m_beforeLast.isNull()) {
        if (m_beforeLast.size() != area.size())
            return;
        for (int y = 0; y < area.height(); ++y)
            std::memcpy(reinterpret_cast<QRgb*>(m_canvas.scanLine(area.top() + y)) + area.left(),
                        m_beforeLast.constScanLine(y), size_t(area.width()) * sizeof(QRgb));
    }
}

// A cleared canvas before frame 0, in a buffer nobody else holds.
bool GifAnimation::Restart() {
    if (m_canvas.isNull() || !m_canvas.isDetached()) {
        if (!m_spare.isNull() && m_spare.isDetached()) {
            std::swap(m_canvas, m_spare);
            m_spareFrame = m_canvasFrame;
        } else {
            if (!m_canvas.isNull()) {
                m_spare = m_canvas;
                m_spareFrame = m_canvasFrame;
            }
            m_canvas = QImage(m_area.size(), QImage::Format_ARGB32_Premultiplied);
            if (m_canvas.isNull()) {
                Reset();
                return false;
            }
        }
    }
    m_canvas.fill(0);
    m_beforeLast = QImage();
    m_canvasFrame = -1;
    return true;
}

// Makes the canvas one that drawing does not copy: when a picture handed out still holds it,
// drawing goes on in the spare canvas, brought up to the same state first.
bool GifAnimation::MakeCanvasWritable() {
    if (m_canvas.isDetached())
        return true;
    if (m_spare.isNull() || !m_spare.isDetached()) {
        // Both held: this costs one copy, and from then on the two take turns.
        QImage copy = m_canvas.copy();
        if (copy.isNull())
            return false;
        m_spare = m_canvas;
        m_spareFrame = m_canvasFrame;
        m_canvas = copy;
        return true;
    }
    const int from = m_spareFrame;
    if (from < 0 || from > m_canvasFrame || m_canvasFrame - from > kMaxCatchUpFrames) {
        std::memcpy(m_spare.bits(), m_canvas.constBits(), size_t(m_canvas.sizeInBytes()));
    } else {
        // Only the rectangles of the frames since then differ (their drawing and disposal).
        for (int f = from; f <= m_canvasFrame; ++f)
            CopyRect(m_canvas, m_spare, OnCanvas(m_frames[f]));
    }
    std::swap(m_canvas, m_spare);
    m_spareFrame = m_canvasFrame;
    return true;
}

QImage GifAnimation::Composite(int k) {
    if (k < 0 || k >= int(m_frames.size()) || m_area.isEmpty())
        return {};
    if (k == m_canvasFrame && !m_canvas.isNull())
        return m_canvas;
    if (m_canvasFrame < 0 || m_canvasFrame > k || m_canvas.isNull()) {
        if (!Restart())
            return {};
    } else if (!MakeCanvasWritable()) {
        return {};
    }
    while (m_canvasFrame < k) {
        if (m_canvasFrame >= 0)
            Dispose(m_frames[m_canvasFrame]);
        const GifFrame& next = m_frames[++m_canvasFrame];
        // Only the frame's area changes, so only that is kept.
        const QRect area = OnCanvas(next);
        m_beforeLast = next.disposal == GifFrame::RestorePrevious && !area.isEmpty()
                           ? m_canvas.copy(area)
                           : QImage();
        Draw(next);
    }
    // Shared with the canvas; drawing the next frame leaves it as it is.
    return m_canvas;
}

void GifAnimation::RotateRight() {
    for (GifFrame& f : m_frames) {
        const QRect r = f.rect;
        f.indices = RotateRaster(f.indices, r.width(), r.height(), true);
        // (x, y) goes to (H - 1 - y, x).
        f.rect = QRect(m_screen.height() - (r.top() + r.height()), r.left(), r.height(), r.width());
    }
    const QRect a = m_area;
    if (!a.isEmpty())
        m_area = QRect(m_screen.height() - (a.top() + a.height()), a.left(), a.height(), a.width());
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
    const QRect a = m_area;
    if (!a.isEmpty())
        m_area = QRect(a.top(), m_screen.width() - (a.left() + a.width()), a.height(), a.width());
    m_screen.transpose();
    Reset();
}
