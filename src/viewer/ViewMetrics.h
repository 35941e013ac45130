#pragma once

#include <QSize>

// What re-centring and panning need to know about the view besides the canvas itself.
struct ViewMetrics {
    QSize view;    // the view's client size
    QSize display; // the picture's size as drawn
    QSize natural; // the picture's own size (an animation's frame size)
    bool actualLaidOut = false;
    bool fitWidthLaidOut = false;
    bool fitHeightLaidOut = false;
};
