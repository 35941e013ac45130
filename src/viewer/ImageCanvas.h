#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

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
    // Draws the picture at its own size from the top-left corner instead of stretching it.
    void SetUnscaled(bool on);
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

    QImage source;
    QImage fastSource; // the source in a format the painter copies without converting
    QImage scaled;
    qint64 scaledKey = 0;
    bool unscaled = false;
    QRect mark;
    QColor background = Qt::black;
    std::function<bool()> blankWhile;
};
