/*
 * Draws each tool-bar icon in code. A command id is mapped to one of a few glyphs, and each glyph
 * is painted as antialiased strokes on a transparent 32 by 32 pixmap. The icon holds three tints
 * of that glyph, for the normal, active and disabled states. Icons are cached by command id in a
 * function-local table that lasts as long as the program, so each is drawn once, and ids that
 * share a glyph still get separate entries.
 */
#include "frame/ToolbarIcons.h"

#include "resources/CommandIds.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

enum class Glyph {
    Grid,
    Large,
    Full,
    Play,
    RotateCw,
    RotateCcw,
    Settings,
    Update,
    Exit,
    Back,
    Forward
};

// The list and view forms of one command share a glyph, and any id not named here falls back to
// the grid.
Glyph GlyphFor(int id) {
    switch (id) {
    case ids::ListLargeView:
        return Glyph::Large;
    case ids::ListFullView:
    case ids::ViewFullView:
        return Glyph::Full;
    case ids::ListSlideshow:
    case ids::ViewSlideshow:
        return Glyph::Play;
    case ids::ListRotatePlus90:
    case ids::ViewRotatePlus90:
        return Glyph::RotateCw;
    case ids::ListRotateMinus90:
    case ids::ViewRotateMinus90:
        return Glyph::RotateCcw;
    case ids::ListViewSettings:
    case ids::ViewNextFitMode:
        return Glyph::Settings;
    case ids::Updater:
        return Glyph::Update;
    case ids::Exit:
        return Glyph::Exit;
    case ids::ViewBack:
        return Glyph::Back;
    case ids::ViewForward:
        return Glyph::Forward;
    default:
        return Glyph::Grid;
    }
}

// An open circle whose head sits at the top: pointing right there reads as clockwise.
void DrawArrowArc(QPainter& p, bool clockwise) {
    // Angles are in sixteenths of a degree, counted counter-clockwise from three o'clock. The arc
    // starts at twelve o'clock and sweeps 300 degrees, leaving a 60-degree gap on the side the
    // head points to.
    p.drawArc(QRectF(7, 7, 18, 18), 90 * 16, clockwise ? 300 * 16 : -300 * 16);
    QPainterPath head;
    if (clockwise) {
        head.moveTo(16, 2);
        head.lineTo(23, 7);
        head.lineTo(16, 12);
    } else {
        head.moveTo(16, 2);
        head.lineTo(9, 7);
        head.lineTo(16, 12);
    }
    // The head is filled in the pen's colour, so it matches the arc in every tint.
    p.fillPath(head, p.pen().color());
}

QPixmap Draw(Glyph glyph, QColor ink) {
    QPixmap pm(32, 32);
    // The pixmap is cleared to transparent first, because a new pixmap's contents are undefined.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ink, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    switch (glyph) {
    case Glyph::Grid:
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                p.drawRect(QRectF(5 + x * 12, 5 + y * 12, 9, 9));
        break;
    case Glyph::Large:
        p.drawRect(QRectF(5, 7, 22, 18));
        p.fillRect(QRectF(9, 11, 14, 10), ink.lighter(150));
        break;
    case Glyph::Full:
        p.drawRect(QRectF(4, 4, 24, 24));
        p.drawLine(QPointF(9, 9), QPointF(14, 14));
        p.drawLine(QPointF(23, 23), QPointF(18, 18));
        p.drawPolyline(QPolygonF({{9, 14}, {9, 9}, {14, 9}}));
        p.drawPolyline(QPolygonF({{23, 18}, {23, 23}, {18, 23}}));
        break;
    case Glyph::Play: {
        QPainterPath tri;
        tri.moveTo(10, 6);
        tri.lineTo(25, 16);
        tri.lineTo(10, 26);
        tri.closeSubpath();
        p.fillPath(tri, ink);
        break;
    }
    case Glyph::RotateCw:
        DrawArrowArc(p, true);
        break;
    case Glyph::RotateCcw:
        DrawArrowArc(p, false);
        break;
    case Glyph::Settings:
        for (int i = 0; i < 3; ++i) {
            const qreal y = 8 + i * 8;
            p.drawLine(QPointF(5, y), QPointF(27, y));
            // Each line gets a filled knob, at x 11, 20 and 11 from top to bottom.
            p.setBrush(ink);
            p.drawEllipse(QPointF(i == 1 ? 20 : 11, y), 2.5, 2.5);
        }
        break;
    case Glyph::Update:
        p.drawArc(QRectF(6, 6, 20, 20), 30 * 16, 300 * 16);
        p.drawPolyline(QPolygonF({{26, 6}, {26, 12}, {20, 12}}));
        break;
    case Glyph::Exit:
        p.drawRect(QRectF(6, 5, 13, 22));
        p.drawLine(QPointF(14, 16), QPointF(28, 16));
        p.drawPolyline(QPolygonF({{23, 11}, {28, 16}, {23, 21}}));
        break;
    case Glyph::Back:
        p.drawPolyline(QPolygonF({{20, 6}, {10, 16}, {20, 26}}));
        break;
    case Glyph::Forward:
        p.drawPolyline(QPolygonF({{12, 6}, {22, 16}, {12, 26}}));
        break;
    }
    return pm;
}

} // namespace

QIcon ToolbarIcon(int commandId) {
    // The cache is checked first. On a miss the glyph is drawn in three inks, and the stored icon
    // is returned through the iterator that insert gives back.
    static QHash<int, QIcon> cache;
    auto it = cache.find(commandId);
    if (it != cache.end())
        return *it;
    const Glyph glyph = GlyphFor(commandId);
    QIcon icon;
    icon.addPixmap(Draw(glyph, QColor(40, 80, 140)), QIcon::Normal);
    icon.addPixmap(Draw(glyph, QColor(0, 120, 215)), QIcon::Active);
    icon.addPixmap(Draw(glyph, QColor(170, 170, 170)), QIcon::Disabled);
    return *cache.insert(commandId, icon);
}
