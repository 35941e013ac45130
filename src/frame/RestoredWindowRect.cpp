/*
 * Picks the screen sharing the most area with the saved rectangle, keeping the first screen when
 * none overlaps. It then sizes the window to at least its minimum but no larger than that screen,
 * and slides it inside.
 */
#include "frame/RestoredWindowRect.h"

#include <algorithm>

QRect RestoredWindowRect(const QRect& saved, const QList<QRect>& screens, QSize minimum) {
    if (saved.width() <= 0 || saved.height() <= 0 || screens.isEmpty())
        return {};
    QRect screen = screens.first();
    qint64 bestArea = 0;
    for (const QRect& candidate : screens) {
        const QRect common = candidate.intersected(saved);
        // The area is held in 64 bits because the product of two large ints could overflow int.
        const qint64 area = qint64(common.width()) * common.height();
        if (area > bestArea) {
            bestArea = area;
            screen = candidate;
        }
    }
    if (screen.isEmpty())
        return {};
    // A screen smaller than the window's minimum still gets the whole window on it where it can.
    const int width = std::min(std::max(saved.width(), minimum.width()), screen.width());
    const int height = std::min(std::max(saved.height(), minimum.height()), screen.height());
    // Example: on a screen from 0 to 1920 wide, a window 800 wide saved at left 1500 is moved to
    // 1120.
    const int left =
        std::clamp(saved.left(), screen.left(), screen.left() + screen.width() - width);
    const int top = std::clamp(saved.top(), screen.top(), screen.top() + screen.height() - height);
    return {left, top, width, height};
}
