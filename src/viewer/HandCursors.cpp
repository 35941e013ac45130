/*
 * Paints the two panning cursors at run time, on 32 x 32 pixmaps, and pairs each with its hot
 * spot.
 */
#include "viewer/HandCursors.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// A white hand with a black outline on a transparent 32 x 32 square.
QPixmap DrawHand(bool closed) {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    // With antialiasing off, the cursor holds only black, white and transparent pixels.
    p.setRenderHint(QPainter::Antialiasing, false);

    QPainterPath hand;
    // Winding fill followed by simplified merges the overlapping rounded rectangles into one
    // outline, so the pen traces only the hand's outer edge.
    hand.setFillRule(Qt::WindingFill);
    // Closing the hand lowers every fingertip: the second finger's top goes from 2 to 8.
    const int fingerTop[] = {closed ? 9 : 4, closed ? 8 : 2, closed ? 8 : 3, closed ? 9 : 5};
    for (int i = 0; i < 4; ++i)
        hand.addRoundedRect(QRectF(8 + 4 * i, fingerTop[i], 4, 16), 2, 2);
    hand.addRoundedRect(QRectF(8, 12, 16, 15), 4, 4);
    if (closed)
        hand.addRoundedRect(QRectF(5, 13, 6, 6), 2, 2);
    else
        hand.addRoundedRect(QRectF(3, 13, 7, 4), 2, 2);
    hand = hand.simplified();

    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawPath(hand);
    // The gaps between the fingers.
    for (int i = 1; i < 4; ++i)
        p.drawLine(8 + 4 * i, fingerTop[i] + 3, 8 + 4 * i, closed ? 12 : 14);
    return pixmap;
}

} // namespace

QCursor OpenHandCursor() {
    return QCursor(DrawHand(false), 14, 5);
}

QCursor ClosedHandCursor() {
    return QCursor(DrawHand(true), 14, 8);
}
