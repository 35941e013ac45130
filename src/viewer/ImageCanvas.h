#pragma once

#include <QFutureWatcher>
#include <QImage>
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>

// The child that covers exactly the drawn picture. Stretched pictures are scaled once per canvas
// size (high quality) and the copy is reused for every repaint and move; only the exposed part
// is ever drawn, so moving a large canvas costs no more than the visible area. The copy has the
// canvas's device pixels, so a high-density screen shows the picture's detail instead of a
// logical-size copy scaled up.
class ImageCanvas : public QWidget {
    Q_OBJECT
public:
    explicit ImageCanvas(QWidget* parent);

    // The picture to draw; a new cacheKey drops the scaled copy.
    void SetImage(const QImage& image);
    const QImage& Image() const { return source; }
    // Background behind transparent pictures and around an unscaled one.
    void SetBackground(const QColor& colour) { background = colour; }
    // Shows transparent pictures over a light checkerboard instead of the background, so that
    // what is transparent can be told from what is white.
    void SetCheckerboard(bool on) { checkerboard = on; }
    // Draws the picture at its own size from the top-left corner instead of stretching it.
    void SetUnscaled(bool on);
    // Draws enlarged pictures with a square per picture pixel instead of smoothing them.
    void SetPixelated(bool on);
    bool IsPixelated() const { return pixelated; }
    // While the test answers true the canvas shows its background only.
    void SetBlankWhile(std::function<bool()> test) { blankWhile = std::move(test); }
    // A rectangle outlined in red over the picture; an invalid rectangle draws none.
    void SetMark(const QRect& rect);
    QRect Mark() const { return mark; }
    // The colour shown at a point of the canvas; invalid outside it.
    QColor ColourAt(QPoint point) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool Blank() const { return blankWhile && blankWhile(); }
    // The image drawn at the canvas's top-left: the source, or its copy at the canvas's device
    // size (carrying the device pixel ratio).
    const QImage& Drawn();
    // The canvas's size in device pixels.
    QSize DeviceSize() const;

    // Whether a scaled copy of the whole canvas is worth keeping, and whether it is there; a large
    // one is made off the UI thread while the exposed part is drawn straight from the source.
    bool CopyWanted() const;
    bool CopyReady() const;
    void StartCopy();
    // Draws the exposed part straight from the source, transformed by the painter.
    void DrawDirect(QPainter& p, const QRect& exposed, bool smooth);

    QImage source;
    QImage fastSource; // the source in a format the painter copies without converting
    QImage scaled;
    qint64 scaledKey = 0;
    bool unscaled = false;
    bool pixelated = false;
    QFutureWatcher<QImage>* copying = nullptr; // a scaled copy on its way
    QSize copyingSize;
    qint64 copyingKey = 0;
    std::shared_ptr<std::atomic<quint64>> copyTicket = std::make_shared<std::atomic<quint64>>(0);
    QRect mark;
    QColor background = Qt::black;
    bool checkerboard = false;
    std::function<bool()> blankWhile;
};
