#pragma once

#include <QList>
#include <QRect>
#include <QSize>

// Where a window stored as `saved` goes on the screens now attached (their available areas, the
// primary first): on the screen it overlaps most, or the primary when it overlaps none, no
// larger than that screen and wholly on it. Null when nothing usable was stored or there is no
// screen: the window keeps its first size then.
QRect RestoredWindowRect(const QRect& saved, const QList<QRect>& screens, QSize minimum);
