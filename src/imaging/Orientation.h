#pragma once

#include <QImage>
#include <QSize>

// EXIF orientation (tag 0x0112): 1 is upright; 2 to 8 say how the stored pixels must be
// mirrored and turned to stand upright. Other values count as 1.

bool SwapsSides(int orientation);

// The upright size of a picture stored with `stored` pixels.
QSize OrientedSize(QSize stored, int orientation);

// The stored pixels turned upright.
QImage ApplyOrientation(const QImage& stored, int orientation);
