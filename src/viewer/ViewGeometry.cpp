/*
 * Sizes and places the large view's canvas. DisplaySize gives the drawn size in a fit mode.
 * LayOutCanvas first centres the canvas through FirstPlace; later layouts in the same mode keep
 * the scroll position, scaled to the new size, and ClampCanvas closes any gaps. CentreCanvas and
 * PanCanvas move a canvas that is already placed, within limits chosen by the ViewMetrics flag of
 * the mode that laid it out.
 */
#include "viewer/ViewGeometry.h"

namespace {

float Ratio(int numerator, int denominator) {
    return float(numerator) / float(denominator);
}

// Any zero or negative side makes DisplaySize and LayOutCanvas give empty results, which also
// keeps every ratio's denominator above zero.
bool Usable(QSize image, QSize view) {
    return image.width() > 0 && image.height() > 0 && view.width() > 0 && view.height() > 0;
}

// The first place of the canvas in each mode. Along an axis on which the picture is longer
// than the view it starts centred too; the clamp keeps that in range.
Edges FirstPlace(int mode, QSize image, QSize view) {
    const int w = view.width();
    const int h = view.height();
    const QSize d = DisplaySize(mode, image, view);
    // Negative when the picture is wider than the view: 1000 drawn in 800 gives x = -100, an equal
    // overhang on each side.
    const int x = (w - d.width()) / 2;
    const int y = (h - d.height()) / 2;
    switch (mode) {
    case FitHeight:
        return {x, 0, x + d.width(), h};
    case FitWidth:
        return {0, y, w, y + d.height()};
    default:
        return {x, y, x + d.width(), y + d.height()};
    }
}

// The scroll position of one axis scaled from the old to the new extent of the other axis.
int Scaled(int edge, int newExtent, int oldExtent) {
    // Widened to 64 bits so the product cannot overflow before the division. Example: edge -300,
    // old extent 600, new extent 1200 gives -600.
    return int(qint64(newExtent) * edge / oldExtent);
}

} // namespace

int FitModeFromNumber(int number) {
    // 1 and every unknown number become fit window.
    return (number == FitActualSize || number == FitHeight || number == FitWidth) ? number
                                                                                  : FitWindow;
}

int EffectiveFitMode(int fitMode, bool animated) {
    return animated ? FitActualSize : FitModeFromNumber(fitMode);
}

QSize DisplaySize(int mode, QSize image, QSize view) {
    if (!Usable(image, view))
        return {};
    const int w = view.width();
    const int h = view.height();
    const int W = image.width();
    const int H = image.height();
    const float imgRatio = Ratio(H, W);
    const float winRatio = Ratio(h, w);
    switch (mode) {
    case FitActualSize:
        return image;
    case FitHeight:
        // The width is scaled by the ratio of view height to picture height: a 400x300 picture in
        // an 800x600 view gives 600/300*400 = 800.
        return {int(float(h) / float(H) * float(W)), h};
    case FitWidth:
        if (imgRatio < winRatio)
            return {w, int(float(w) * imgRatio)};
        return {w, int(float(w) / float(W) * float(H))};
    default:
        // Fit window: a picture proportionally taller than the view fills its height. Example:
        // 1000x2000 (ratio 2) in 800x600 (ratio 0.75) gives 300x600.
        if (imgRatio > winRatio)
            return {int(float(h) / imgRatio), h};
        return {w, int(float(w) * imgRatio)};
    }
}

Edges LayOutCanvas(int mode, QSize image, QSize view, Edges current, bool laidOut) {
    if (!Usable(image, view))
        return {};
    // Normalised before FirstPlace, so an unknown number is laid out as fit window and returned
    // centred, with no scroll position kept.
    mode = FitModeFromNumber(mode);
    const Edges r = FirstPlace(mode, image, view);
    if (mode == FitWindow)
        return r;

    const int w = view.width();
    const int h = view.height();
    // The first layout in a mode starts from the centred place; later ones start from where the
    // canvas is now, so the scroll position survives a resize.
    Edges c = laidOut ? current : r;

    switch (mode) {
    case FitHeight:
        if (c.IsZeroSize())
            c = r;
        // Whether the picture fits across is decided by its drawn width, not by the ratios: a
        // picture of the view's own proportions fits and is centred, never kept at an offset.
        if (r.Width() <= w || c.Height() == 0) {
            c.left = r.left;
            c.right = r.right;
        } else {
            // The horizontal scroll is scaled by the change in height, because in fit height the
            // drawn width grows with it; the zero-height test above keeps Scaled from dividing by
            // zero.
            const int oldHeight = c.Height();
            c.left = Scaled(c.left, r.Height(), oldHeight);
            c.right = Scaled(c.right, r.Height(), oldHeight);
        }
        c.top = r.top;
        c.bottom = r.bottom;
        return ClampCanvas(c, view, true, false);
    case FitWidth:
        if (c.IsZeroSize())
            c = r;
        if (r.Height() <= h || c.Width() == 0) {
            c.top = r.top;
            c.bottom = r.bottom;
        } else {
            const int oldWidth = c.Width();
            c.top = Scaled(c.top, r.Width(), oldWidth);
            c.bottom = Scaled(c.bottom, r.Width(), oldWidth);
        }
        c.left = r.left;
        c.right = r.right;
        return ClampCanvas(c, view, false, true);
    default: // actual size
        // A picture that fits is centred; so is a canvas narrower than the view (none yet).
        if (r.Width() <= w || c.Width() < w) {
            c.left = r.left;
            c.right = r.right;
        }
        if (r.Height() <= h || c.Height() < h) {
            c.top = r.top;
            c.bottom = r.bottom;
        }
        return ClampCanvas(c, view, true, true);
    }
}

// Each shift moves the canvas without resizing it. After a shift to left = 0, right equals the
// canvas width, which is more than w, so at most one shift applies per axis. Example: view 800,
// canvas 50..1050 becomes 0..1000.
Edges ClampCanvas(Edges c, QSize view, bool horizontal, bool vertical) {
    const int w = view.width();
    const int h = view.height();
    if (horizontal && c.Width() > w) {
        if (c.left > 0)
            c = c.Translated(-c.left, 0);
        if (c.right < w)
            c = c.Translated(w - c.right, 0);
    }
    if (vertical && c.Height() > h) {
        if (c.top > 0)
            c = c.Translated(0, -c.top);
        if (c.bottom < h)
            c = c.Translated(0, h - c.bottom);
    }
    return c;
}

namespace {

// The actual-size limits: one pixel past the leading edge, flush with the trailing one.
void HoldActual(int& lead, int& trail, int natural, int extent) {
    // Both edges are set from the natural size, not from the current length. Example: natural
    // 1000, extent 800: a lead of 20 gives -1..1000; a trail of 700 gives -200..800.
    if (lead >= 0) {
        lead = -1;
        trail = natural;
    }
    if (trail <= extent) {
        lead = extent - natural;
        trail = extent;
    }
}

} // namespace

Edges CentreCanvas(const ViewMetrics& m, Edges canvas, QPoint point, int refWidth,
                   Qt::Orientations* followCursor) {
    Qt::Orientations follow;
    // A refWidth of zero or less leaves the canvas unchanged and reports no axis to follow.
    if (refWidth > 0) {
        const int w = m.view.width();
        const int h = m.view.height();
        const int dW = m.display.width();
        const int dH = m.display.height();
        const int W = m.natural.width();
        const int H = m.natural.height();
        // k maps the point from the reference frame to canvas pixels: a canvas 2000 wide, refWidth
        // 500 and x = 100 give ax = 400.
        const float k = float(canvas.Width()) / float(refWidth);
        const int ax = int(float(point.x()) * k);
        const int ay = int(float(point.y()) * k);
        const int hw = w / 2;
        const int hh = h / 2;

        if (w < dW && h < dH) {
            int left = hw - ax, right = dW - ax + hw;
            int top = hh - ay, bottom = dH - ay + hh;
            HoldActual(top, bottom, H, h);
            HoldActual(left, right, W, w);
            canvas = {left, top, right, bottom};
        } else if (w < canvas.Width()) {
            int left = hw - ax, right = dW - ax + hw;
            if (m.actualLaidOut) {
                HoldActual(left, right, W, w);
            } else if (m.fitHeightLaidOut) {
                // The fit-height limits keep the canvas's width and leave a one-pixel overhang:
                // with w = 800, left 10 and right 1210 become -1..1199.
                if (left >= 0) {
                    right = right - left - 1;
                    left = -1;
                }
                if (right <= w) {
                    left = left + (w - right) + 1;
                    right = w + 1;
                }
            }
            canvas.left = left;
            canvas.right = right;
            follow = Qt::Horizontal;
        } else if (h < canvas.Height()) {
            int top = hh - ay, bottom = dH - ay + hh;
            if (m.actualLaidOut) {
                HoldActual(top, bottom, H, h);
            } else if (m.fitWidthLaidOut) {
                if (top >= 0) {
                    bottom = bottom - top - 1;
                    top = -1;
                }
                if (bottom <= h) {
                    top = top + (h - bottom) + 1;
                    bottom = h;
                }
            }
            canvas.top = top;
            canvas.bottom = bottom;
            follow = Qt::Vertical;
        }
    }
    if (followCursor)
        *followCursor = follow;
    return canvas;
}

Edges PanCanvas(const ViewMetrics& m, Edges canvas, QPoint delta, Qt::Orientations* followCursor) {
    const int w = m.view.width();
    const int h = m.view.height();
    const int dW = m.display.width();
    const int dH = m.display.height();
    const int W = m.natural.width();
    const int H = m.natural.height();
    Qt::Orientations follow;

    // Both axes are longer than the view: the move is free, then each axis is held to the
    // actual-size limits taken from the natural size.
    if (canvas.Width() > w && canvas.Height() > h) {
        canvas = canvas.Translated(delta.x(), delta.y());
        HoldActual(canvas.top, canvas.bottom, H, h);
        HoldActual(canvas.left, canvas.right, W, w);
        follow = Qt::Horizontal | Qt::Vertical;
    } else if (canvas.Width() > w) {
        int left = canvas.left + delta.x();
        // The width is rebuilt from the display size, not from the canvas. Example: dW 1200, w
        // 800, left -350, delta -100 give left -450 and right 750; under fit height that becomes
        // -399..801.
        int right = left + dW;
        if (m.actualLaidOut) {
            HoldActual(left, right, W, w);
        } else if (m.fitHeightLaidOut) {
            if (left >= 0) {
                left = -1;
                right = -1 + dW;
            }
            if (right <= w) {
                right = w + 1;
                left = right - dW;
            }
        }
        canvas.left = left;
        canvas.right = right;
        follow = Qt::Horizontal;
    } else if (canvas.Height() > h) {
        int top = canvas.top + delta.y();
        int bottom = top + dH;
        if (m.actualLaidOut) {
            HoldActual(top, bottom, H, h);
        } else if (m.fitWidthLaidOut) {
            if (top >= 0) {
                top = -1;
                bottom = -1 + dH;
            }
            // Fit width ends the canvas flush with the bottom edge: h 600, dH 1000 and a bottom of
            // 550 give -400..600.
            if (bottom <= h) {
                bottom = h;
                top = bottom - dH;
            }
        }
        canvas.top = top;
        canvas.bottom = bottom;
        follow = Qt::Vertical;
    }
    if (followCursor)
        *followCursor = follow;
    return canvas;
}
