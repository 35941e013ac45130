#pragma once

#include <QImage>
#include <QWidget>

// The child that covers exactly the drawn picture. It keeps one scaled copy per size, so
// repaints and moves never scale again.
class ImageCanvas : public QWidget {
    Q_OBJECT
public:
    explicit ImageCanvas(QWidget* parent);

    // The picture to draw stretched over the canvas; cacheKey changes drop the scaled copy.
    void SetImage(const QImage& image);
    // Background behind transparent pictures.
    void SetBackground(const QColor& colour) { background = colour; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage source;
    QImage scaled;
    qint64 scaledKey = 0;
    QColor background = Qt::black;
};
