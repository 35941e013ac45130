#pragma once

#include <QRect>
#include <QSize>

// Where the preview pane draws a picture: fitted to the pane, small pictures enlarged, in
// 32-bit float ratios with truncation; a GIF inset by 5 pixels on every side.
QRect PreviewCanvasRect(QSize image, QSize pane, bool gif);
