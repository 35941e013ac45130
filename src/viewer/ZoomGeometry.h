#pragma once

#include "viewer/Edges.h"

#include <QPointF>
#include <QSize>
#include <QString>

// Free zoom of the large and full views: a geometric series of scales from 1/8 to 32 times,
// three steps to each doubling, so that 50 %, 100 %, 200 % and 400 % are among them.

inline constexpr double kMinZoom = 0.125;
inline constexpr double kMaxZoom = 32.0;
// Beyond this scale the picture's pixels are drawn as squares, to be inspected one by one.
inline constexpr double kPixelatedZoom = 4.0;

// The next step of the series above (`in`) or below the scale shown now, which may lie between
// steps (a fit mode's scale). At either end of the series the scale stays where it is.
double NextZoomStep(double current, bool in);

// The picture's size drawn at a scale; at least one pixel each way.
QSize ZoomedSize(QSize natural, double zoom);

// Where the canvas goes when the picture is drawn at `zoom`: the picture point under `anchor`
// (view coordinates) stays under it. Along an axis on which the picture is longer than the view
// no gap is left at either end; along one on which it fits it is centred.
Edges ZoomCanvas(Edges canvas, QSize natural, QSize view, double zoom, QPointF anchor);

// The status bar's figure: "100%".
QString ZoomText(double zoom);
