#pragma once

#include <QCursor>

// The panning cursors of the large view, 32 x 32, black and white: an open hand (hot spot
// (14, 5)) over a picture that can be dragged and a closed, grabbing hand (hot spot (14, 8))
// while it is dragged.
QCursor OpenHandCursor();
QCursor ClosedHandCursor();
