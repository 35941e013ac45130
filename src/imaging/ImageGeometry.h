#pragma once

#include <QSize>

#include <vector>

// Sizes used when decoding pictures smaller than they are stored.

struct ScaleFactor {
    int num = 1;
    int denom = 1;
};

// The size of `image` fitted into `box` with its aspect ratio kept, rounded up so that a picture
// of this size always covers the fit; never larger than the box, never smaller than 1 x 1.
QSize FitSize(QSize image, QSize box);

// The smallest of `factors` (each at most 1) that scales `image` to at least `target` in both
// directions, rounding up as a DCT-scaling decoder does; 1/1 when none of them is enough.
ScaleFactor SmallestCoveringScale(QSize image, QSize target,
                                  const std::vector<ScaleFactor>& factors);

// `image` scaled by `factor`, each side rounded up.
QSize ScaledSize(QSize image, ScaleFactor factor);
