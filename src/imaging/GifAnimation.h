#pragma once

#include "imaging/GifFrame.h"

#include <QCache>
#include <QImage>
#include <QSize>

#include <vector>

// The frames of a GIF and their composition into full pictures as a viewer shows them. Only the
// indexed frames are kept; composed pictures are made on demand and kept in a cache of bounded
// size, so long animations with large frames stay cheap in memory. Playing the frames in order
// composes each from the one before.
class GifAnimation {
public:
    static constexpr qsizetype CacheBytes = 64 * 1024 * 1024;

    GifAnimation() = default;
    GifAnimation(QSize screen, std::vector<GifFrame> frames, int frameCount, int loopCount);
    GifAnimation(GifAnimation&& other) noexcept;
    GifAnimation& operator=(GifAnimation&& other) noexcept;

    QSize Screen() const { return m_screen; }
    const std::vector<GifFrame>& Frames() const { return m_frames; }
    // Frames in the file, decoded or not (a reader may stop after the first few).
    int FrameCount() const { return m_frameCount; }
    bool IsComplete() const { return int(m_frames.size()) >= m_frameCount; }
    // The NETSCAPE2.0 repeat count: 0 forever, -1 when the file has none.
    int LoopCount() const { return m_loopCount; }

    // Frame k composed over the frames before it, as ARGB32_Premultiplied of the screen's size;
    // null when k is not a decoded frame.
    QImage Composite(int k);

    // Turns every frame by 90 degrees, moving the indices (no colour changes).
    void RotateRight();
    void RotateLeft();

private:
    void Reset();
    void Draw(const GifFrame& frame);
    void Dispose(const GifFrame& frame);
    QRect OnScreen(const GifFrame& frame) const;

    QSize m_screen;
    std::vector<GifFrame> m_frames;
    int m_frameCount = 0;
    int m_loopCount = -1;

    // Composition state: the canvas after frame m_canvasFrame, and for frames that restore the
    // previous picture, the part of the canvas under the frame as it was before.
    QImage m_canvas;
    QImage m_beforeLast;
    int m_canvasFrame = -1;
    QCache<int, QImage> m_cache{CacheBytes};
};
