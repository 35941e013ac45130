#pragma once

#include <QRect>

// A rectangle by its four edges, right and bottom exclusive. The view's layouts, clamps and pans
// assign edges one by one; QRect's inclusive right() would put every formula one pixel off.
struct Edges {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr bool IsZeroSize() const { return Width() == 0 && Height() == 0; }
    constexpr Edges Translated(int dx, int dy) const {
        return {left + dx, top + dy, right + dx, bottom + dy};
    }
    QRect ToRect() const { return QRect(left, top, Width(), Height()); }
    static Edges FromRect(const QRect& r) {
        return {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
    }
    friend constexpr bool operator==(const Edges&, const Edges&) = default;
};
