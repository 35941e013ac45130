#pragma once

#include "imaging/GifFrame.h"

#include <QImage>
#include <QRect>
#include <QSize>

#include <vector>

// The frames of a GIF and their composition into pictures as a viewer shows them. The picture
// is the logical screen cut down to the part the frames cover (`Area`), so a huge screen with
// small frames costs only what the frames need. Composing frame k from the picture of frame
// k - 1 touches only the frames' rectangles; the whole picture is never copied per frame.
class GifAnimation {
public:
    GifAnimation() = default;
    // `area`, when given, is the part of the screen covered by every frame of the file (a reader
    // may decode only the first few); else it is taken from `frames`.
    GifAnimation(QSize screen, std::vector<GifFrame> frames, int frameCount, int loopCount,
                 QRect area = {});
    GifAnimation(GifAnimation&& other) noexcept;
    GifAnimation& operator=(GifAnimation&& other) noexcept;

    // The logical screen as the file states it; frames are placed on it.
    QSize Screen() const { return m_screen; }
    // The bounding rectangle of the frames inside the screen: what the pictures show.
    QRect Area() const { return m_area; }
    const std::vector<GifFrame>& Frames() const { return m_frames; }
    // Frames in the file, decoded or not (a reader may stop after the first few).
    int FrameCount() const { return m_frameCount; }
    bool IsComplete() const { return int(m_frames.size()) >= m_frameCount; }
    // The NETSCAPE2.0 repeat count: 0 forever, -1 when the file has none.
    int LoopCount() const { return m_loopCount; }

    // Frame k composed over the frames before it, as ARGB32_Premultiplied of Area()'s size; null
    // when k is not a decoded frame or the frames cover nothing. The picture is the caller's to
    // keep: later compositions never change it.
    QImage Composite(int k);

    // Turns every frame by 90 degrees, moving the indices (no colour changes).
    void RotateRight();
    void RotateLeft();

    // The bounding rectangle of the frames' rectangles inside the screen.
    static QRect CoveredArea(QSize screen, const std::vector<GifFrame>& frames);

private:
    void Reset();
    bool Restart();
    bool MakeCanvasWritable();
    void Draw(const GifFrame& frame);
    void Dispose(const GifFrame& frame);
    // The frame's rectangle inside the picture, in the picture's coordinates.
    QRect OnCanvas(const GifFrame& frame) const;

    QSize m_screen;
    QRect m_area;
    std::vector<GifFrame> m_frames;
    int m_frameCount = 0;
    int m_loopCount = -1;

    // Composition state: the canvas after frame m_canvasFrame, and for a frame that restores the
    // previous picture, the part of the canvas under it as it was before. A picture handed out
    // shares the canvas; the next frame is then drawn into the spare canvas (the picture of an
    // earlier frame, m_spareFrame, no longer held by anyone) after bringing the rectangles that
    // changed since up to date.
    QImage m_canvas;
    QImage m_spare;
    QImage m_beforeLast;
    int m_canvasFrame = -1;
    int m_spareFrame = -1;
};
