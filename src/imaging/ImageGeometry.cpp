/*
 * Computes sizes for fitted and reduced decodes. FitSize compares aspect ratios by
 * cross-multiplying in 64 bits, ScaledSize rounds each side up, and SmallestCoveringScale runs
 * each factor through ScaledSize and keeps the smallest result that still covers the target.
 */
#include "imaging/ImageGeometry.h"

#include <algorithm>

QSize FitSize(QSize image, QSize box) {
    if (image.isEmpty() || box.isEmpty())
        return {};
    // Compare the ratios in integers: image.w / image.h against box.w / box.h.
    const qint64 lhs = qint64(image.width()) * box.height();
    const qint64 rhs = qint64(box.width()) * image.height();
    // Example: image 400x200 in box 100x100 gives lhs 40000 against rhs 20000, so the width fills:
    // h = (20000 + 399) / 400 = 50, giving 100x50.
    if (lhs >= rhs) {
        // Relatively wider: the width fills the box.
        const qint64 h = (qint64(image.height()) * box.width() + image.width() - 1) / image.width();
        return {box.width(), int(std::clamp<qint64>(h, 1, box.height()))};
    }
    const qint64 w = (qint64(image.width()) * box.height() + image.height() - 1) / image.height();
    return {int(std::clamp<qint64>(w, 1, box.width())), box.height()};
}

QSize ScaledSize(QSize image, ScaleFactor factor) {
    auto scale = [&](int side) {
        // Ceiling division: side 1001 at 1/8 gives (1001 + 7) / 8 = 126.
        return int((qint64(side) * factor.num + factor.denom - 1) / factor.denom);
    };
    return {scale(image.width()), scale(image.height())};
}

ScaleFactor SmallestCoveringScale(QSize image, QSize target,
                                  const std::vector<ScaleFactor>& factors) {
    ScaleFactor best;
    // Starting from the full area means only a strictly smaller cover replaces the default 1/1.
    qint64 bestArea = qint64(image.width()) * image.height();
    for (const ScaleFactor& f : factors) {
        // Factors that are not positive or that would enlarge are skipped.
        if (f.num <= 0 || f.denom <= 0 || f.num > f.denom)
            continue;
        const QSize s = ScaledSize(image, f);
        const qint64 area = qint64(s.width()) * s.height();
        if (s.width() >= target.width() && s.height() >= target.height() && area < bestArea) {
            best = f;
            bestArea = area;
        }
    }
    return best;
}
