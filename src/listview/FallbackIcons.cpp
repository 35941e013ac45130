/*
 * Draws a folder, a folder with an up arrow, an image and a page as icons, entirely in code. Each
 * drawing works on a 32-unit grid, and MakeIcon runs it once per pixmap size to collect one QIcon.
 * Nothing is cached: every call to a public function draws all its pixmaps anew.
 */
#include "listview/FallbackIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace {

// Every icon is drawn on a 32-unit grid and scaled to the pixmap's size.
using Drawing = std::function<void(QPainter&)>;

QIcon MakeIcon(const Drawing& draw) {
    QIcon icon;
    // At 16 pixels the scale is 16 / 32 = 0.5, so the grid point 29.5 lands at 14.75; one drawing
    // yields all five sizes.
    for (int side : {16, 24, 32, 48, 64}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(side / 32.0, side / 32.0);
        draw(painter);
        // The painter has to be finished with the pixmap before the icon takes it.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

void DrawFolder(QPainter& p) {
    const QColor edge(176, 120, 24);
    p.setPen(QPen(edge, 1));
    QPainterPath back;
    // Half-unit coordinates put the 1-unit pen on pixel centres at 32 pixels, so an edge covers
    // one pixel instead of blurring over two.
    back.moveTo(2.5, 26.5);
    back.lineTo(2.5, 6.5);
    back.lineTo(12, 6.5);
    back.lineTo(14.5, 9);
    back.lineTo(29.5, 9);
    back.lineTo(29.5, 26.5);
    back.closeSubpath();
    p.setBrush(QColor(232, 168, 56));
    p.drawPath(back);
    // The front is drawn after the back and covers its lower part, so only the tab and the top
    // strip of the back stay visible.
    QPainterPath front;
    front.addRoundedRect(QRectF(2.5, 11.5, 27, 15), 1.5, 1.5);
    QLinearGradient shade(0, 11, 0, 27);
    shade.setColorAt(0, QColor(255, 214, 110));
    shade.setColorAt(1, QColor(246, 188, 72));
    p.setBrush(shade);
    p.drawPath(front);
}

void DrawParent(QPainter& p) {
    // The folder comes first so that the arrow lies on top of it.
    DrawFolder(p);
    QPainterPath arrow;
    arrow.moveTo(16, 12.5);
    arrow.lineTo(22.5, 19);
    arrow.lineTo(18.5, 19);
    arrow.lineTo(18.5, 25);
    arrow.lineTo(13.5, 25);
    arrow.lineTo(13.5, 19);
    arrow.lineTo(9.5, 19);
    arrow.closeSubpath();
    p.setPen(QPen(QColor(20, 90, 40), 1));
    p.setBrush(QColor(60, 170, 80));
    p.drawPath(arrow);
}

void DrawImage(QPainter& p) {
    const QRectF frame(3.5, 6.5, 25, 20);
    p.setPen(QPen(QColor(110, 110, 110), 1));
    p.setBrush(Qt::white);
    p.drawRect(frame);
    // The picture is the frame inset by 2 on each side, from (5.5, 8.5) to (26.5, 24.5).
    const QRectF picture = frame.adjusted(2, 2, -2, -2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(130, 190, 240));
    p.drawRect(picture);
    p.setBrush(QColor(250, 210, 60));
    p.drawEllipse(QPointF(21.5, 12.5), 2.2, 2.2);
    QPainterPath hills;
    hills.moveTo(picture.left(), picture.bottom());
    hills.lineTo(picture.left(), 20);
    hills.lineTo(11, 14);
    hills.lineTo(17, 20);
    hills.lineTo(20, 17.5);
    hills.lineTo(picture.right(), 21.5);
    hills.lineTo(picture.right(), picture.bottom());
    hills.closeSubpath();
    p.setBrush(QColor(70, 150, 70));
    p.drawPath(hills);
}

void DrawFile(QPainter& p) {
    QPainterPath page;
    page.moveTo(7.5, 3.5);
    page.lineTo(19.5, 3.5);
    page.lineTo(25.5, 9.5);
    page.lineTo(25.5, 28.5);
    page.lineTo(7.5, 28.5);
    page.closeSubpath();
    p.setPen(QPen(QColor(110, 110, 110), 1));
    p.setBrush(Qt::white);
    p.drawPath(page);
    QPainterPath fold;
    fold.moveTo(19.5, 3.5);
    fold.lineTo(19.5, 9.5);
    fold.lineTo(25.5, 9.5);
    p.setBrush(QColor(225, 225, 225));
    p.drawPath(fold);
    p.setPen(QPen(QColor(170, 170, 170), 1));
    for (double y : {14.5, 18.5, 22.5})
        p.drawLine(QPointF(10.5, y), QPointF(22.5, y));
}

} // namespace

namespace FallbackIcons {
QIcon Folder() {
    return MakeIcon(DrawFolder);
}
QIcon Parent() {
    return MakeIcon(DrawParent);
}
QIcon Image() {
    return MakeIcon(DrawImage);
}
QIcon File() {
    return MakeIcon(DrawFile);
}
} // namespace FallbackIcons
