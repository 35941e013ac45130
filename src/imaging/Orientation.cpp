/*
 * Maps EXIF orientations 2 to 8 onto Qt mirrors and quarter turns, so that stored pixels come out
 * upright. SwapsSides and OrientedSize agree with ApplyOrientation on which values (5 to 8) swap
 * width and height.
 */
#include "imaging/Orientation.h"

#include <QTransform>

bool SwapsSides(int orientation) {
    return orientation >= 5 && orientation <= 8;
}

QSize OrientedSize(QSize stored, int orientation) {
    return SwapsSides(orientation) ? stored.transposed() : stored;
}

QImage ApplyOrientation(const QImage& stored, int orientation) {
    if (stored.isNull())
        return stored;
    // Turning clockwise by 90 maps (x, y) to (h - 1 - y, x); the mirrors complete 5 and 7.
    const QTransform cw90 = QTransform().rotate(90);
    switch (orientation) {
    case 2:
        return stored.mirrored(true, false);
    case 3:
        return stored.mirrored(true, true);
    case 4:
        return stored.mirrored(false, true);
    case 5:
        // Orientation 5 is a transpose: a clockwise quarter turn followed by a horizontal mirror.
        return stored.transformed(cw90).mirrored(true, false);
    case 6:
        return stored.transformed(cw90);
    case 7:
        return stored.transformed(cw90).mirrored(false, true);
    case 8:
        // A 270-degree turn, that is, a quarter turn counterclockwise.
        return stored.transformed(QTransform().rotate(270));
    default:
        return stored;
    }
}
