/*
 * Pure geometry for the navigator: its two window positions relative to the large view, the canvas
 * edges within its client area, and the red mark scaled from the view's offsets.
 */
#include "viewer/NavigatorGeometry.h"

#include <algorithm>

QPoint NavigatorFirstPosition(const QRect& view, QSize navigator) {
    const int nw = navigator.width();
    const int nh = navigator.height();
    const int right = view.x() + view.width();
    const int bottom = view.y() + view.height();
    // With a 126 x 147 navigator the window's left edge lies 138 pixels left of the view's right
    // edge, and its top 161 pixels above the view's bottom.
    return {right - (nw + nw / 10), bottom - (nh + nh / 10)};
}

QPoint NavigatorAlternativePosition(const QRect& view, QSize navigator) {
    const int nw = navigator.width();
    const int nh = navigator.height();
    // For the same size it sits 151 pixels in from the right and 36 pixels below the view's top.
    return {view.x() + view.width() - (nw * 6) / 5, view.y() + nh / 4};
}

Edges NavigatorCanvas(QSize image, QSize client, bool animated) {
    // A still picture leaves 10 pixels across and 20 down: 5 at each side, 15 at the top and 5 at
    // the bottom.
    const int boxW = animated ? client.width() : client.width() - 10;
    const int boxH = animated ? client.height() : client.height() - 20;
    if (image.width() <= 0 || image.height() <= 0 || boxW <= 0 || boxH <= 0)
        return {};
    const float boxRatio = float(boxH) / float(boxW);
    const float imgRatio = float(image.height()) / float(image.width());
    int x = 0, y = 0, tw = 0, th = 0;
    // A picture taller in proportion than the box fills its height; otherwise it fills its width.
    // For example, 4000 x 3000 in a 116 x 127 box gives 116 x 87 with y 20, or edges {5, 35, 121,
    // 122}.
    if (imgRatio > boxRatio) {
        th = boxH;
        tw = int(float(boxH) / imgRatio);
        x = (boxW - tw) / 2;
    } else {
        tw = boxW;
        th = int(float(boxW) * imgRatio);
        y = (boxH - th) / 2;
    }
    if (animated)
        return {x + 5, y + 5, x + tw - 5, y + th - 5};
    return {x + 5, y + 15, x + tw + 5, y + th + 15};
}

QRect NavigatorMark(QSize item, const NavigatorView& v) {
    if (v.imageWidth == 0 || item.isEmpty())
        return {};
    // One scale, taken from the width, serves both axes, since the canvas keeps the picture's
    // proportions.
    const float s = float(item.width()) / float(v.imageWidth);
    int markX = int(float(v.offsetX) * s);
    int markY = int(float(v.offsetY) * s);
    int markWidth = int(float(v.imageWidth > v.viewWidth ? v.viewWidth : v.imageWidth) * s);
    int markHeight = int(float(v.imageHeight > v.viewHeight ? v.viewHeight : v.imageHeight) * s);
    // A mark as wide or as tall as the item is made one pixel smaller on that axis.
    if (markWidth >= item.width())
        --markWidth;
    if (markHeight >= item.height())
        --markHeight;
    // Negative offsets are clamped to the item's top-left corner.
    markX = std::max(markX, 0);
    markY = std::max(markY, 0);
    return QRect(markX, markY, markWidth, markHeight);
}
