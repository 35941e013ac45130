/*
 * Scales the picture to the pane: if it is proportionally taller, its height fills the pane,
 * otherwise its width does, and the other side is centred.
 */
#include "viewer/PreviewGeometry.h"

QRect PreviewCanvasRect(QSize image, QSize pane, bool gif) {
    if (image.isEmpty() || pane.isEmpty())
        return {};
    const int w = pane.width();
    const int h = pane.height();
    const float imgRatio = float(image.height()) / float(image.width());
    const float winRatio = float(h) / float(w);
    int x = 0, y = 0, dw = 0, dh = 0;
    if (imgRatio > winRatio) {
        dh = h;
        dw = int(float(h) / imgRatio);
        x = (w - dw) / 2;
    } else {
        dw = w;
        dh = int(float(w) * imgRatio);
        y = (h - dh) / 2;
    }
    // A QRect built from two corners includes both of them, so the -1 leaves exactly 5 pixels on
    // each side.
    if (gif)
        return QRect(QPoint(x + 5, y + 5), QPoint(x + dw - 5 - 1, y + dh - 5 - 1));
    return QRect(x, y, dw, dh);
}
