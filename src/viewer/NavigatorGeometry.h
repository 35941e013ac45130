#pragma once

#include "viewer/Edges.h"
#include "viewer/NavigatorView.h"

#include <QPoint>
#include <QRect>
#include <QSize>

// Placement and contents of the navigation window. Integer divisions truncate toward zero.

// The first position: at the large view's bottom-right. `view` is the view's rectangle on the
// screen, `navigator` the navigation window's size.
QPoint NavigatorFirstPosition(const QRect& view, QSize navigator);
// The position used when the view is laid out again at once after leaving the full view: at
// the view's top-right.
QPoint NavigatorAlternativePosition(const QRect& view, QSize navigator);

// Where the reduced picture goes in a navigation window of size `client`: below the 20-pixel
// drag strip with a 5-pixel border; an animation fills the whole window less 5 pixels a side.
Edges NavigatorCanvas(QSize image, QSize client, bool animated);

// The red rectangle over a reduced picture `item` pixels large: the part of the picture that the
// large view shows. Null when there is nothing to navigate.
QRect NavigatorMark(QSize item, const NavigatorView& v);
