#pragma once

#include "viewer/Edges.h"
#include "viewer/ViewMetrics.h"

#include <QPoint>
#include <QSize>

// How the large view sizes and places the picture. Ratios are 32-bit floats and every
// float result is truncated toward zero, so the pixel positions are reproducible.

// The fit modes by their stored numbers.
enum FitMode : int {
    FitActualSize = 0,
    FitWindow = 1,
    FitHeight = 2,
    FitWidth = 3,
};

// A stored or requested number as a mode: 0, 2 and 3 as such, anything else fit window.
int FitModeFromNumber(int number);
// The mode a picture is laid out in: an animation always at its own size.
int EffectiveFitMode(int fitMode, bool animated);

// The picture's size as drawn in a mode.
QSize DisplaySize(int mode, QSize image, QSize view);
// Where the canvas goes in a mode. `current` is the canvas's present place and `laidOut` says
// whether this mode has placed it since the mode was chosen: later layouts keep the scroll
// position (within the clamp), the first one starts centred.
Edges LayOutCanvas(int mode, QSize image, QSize view, Edges current, bool laidOut);
// Along each chosen axis on which the canvas is longer than the view, pulls a gap at either end
// back to the view's edge, keeping the canvas's size.
Edges ClampCanvas(Edges canvas, QSize view, bool horizontal, bool vertical);

// Scrolls so that `point`, given in a frame of reference `refWidth` wide, comes to the view's
// centre. `followCursor` gets the axes on which the pan origin should follow the pointer.
Edges CentreCanvas(const ViewMetrics& m, Edges canvas, QPoint point, int refWidth,
                   Qt::Orientations* followCursor);
// One step of panning by the pointer's movement `delta` since the last step.
Edges PanCanvas(const ViewMetrics& m, Edges canvas, QPoint delta, Qt::Orientations* followCursor);
