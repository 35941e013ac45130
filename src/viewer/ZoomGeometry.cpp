#include "viewer/ZoomGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kStepsPerDoubling = 3;
// A scale this close to a step counts as that step, so that 100 % steps on to the next one.
constexpr double kSameStep = 1.01;

double Step(int k) {
    return std::pow(2.0, double(k) / kStepsPerDoubling);
}

// Centres an axis that fits; otherwise pulls a gap at either end back to the view's edge.
void Settle(int& lead, int& trail, int extent) {
    const int length = trail - lead;
    if (length <= extent) {
        lead = (extent - length) / 2;
        trail = lead + length;
        return;
    }
    if (lead > 0) {
        lead = 0;
        trail = length;
    }
    if (trail < extent) {
        trail = extent;
        lead = extent - length;
    }
}

} // namespace

double NextZoomStep(double current, bool in) {
    const int lowest = int(std::lround(std::log2(kMinZoom) * kStepsPerDoubling));
    const int highest = int(std::lround(std::log2(kMaxZoom) * kStepsPerDoubling));
    if (!(current > 0))
        return 1.0;
    if (in) {
        for (int k = lowest; k <= highest; ++k)
            if (Step(k) > current * kSameStep)
                return Step(k);
    } else {
        for (int k = highest; k >= lowest; --k)
            if (Step(k) < current / kSameStep)
                return Step(k);
    }
    return current;
}

QSize ZoomedSize(QSize natural, double zoom) {
    if (natural.isEmpty())
        return {};
    return {std::max(1, int(std::lround(natural.width() * zoom))),
            std::max(1, int(std::lround(natural.height() * zoom)))};
}

Edges ZoomCanvas(Edges canvas, QSize natural, QSize view, double zoom, QPointF anchor) {
    const QSize size = ZoomedSize(natural, zoom);
    if (size.isEmpty() || view.isEmpty())
        return {};
    // The picture point under the anchor, as a fraction of the picture; a canvas of no size yet
    // is taken as centred.
    double fx = 0.5, fy = 0.5;
    if (canvas.Width() > 0 && canvas.Height() > 0) {
        fx = (anchor.x() - canvas.left) / canvas.Width();
        fy = (anchor.y() - canvas.top) / canvas.Height();
    }
    Edges e;
    e.left = int(std::lround(anchor.x() - fx * size.width()));
    e.top = int(std::lround(anchor.y() - fy * size.height()));
    e.right = e.left + size.width();
    e.bottom = e.top + size.height();
    Settle(e.left, e.right, view.width());
    Settle(e.top, e.bottom, view.height());
    return e;
}

QString ZoomText(double zoom) {
    return QStringLiteral("%1%").arg(std::lround(zoom * 100.0));
}
