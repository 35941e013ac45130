#include "options/DialogUnits.h"

#include <QFontMetrics>

QSize DialogBaseUnits(const QFontMetrics& metrics) {
    // The average width the way the dialog manager measures it: the 52 letters, rounded.
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return {(letters / 26 + 1) / 2, metrics.height()};
}

QRect DialogRect(const QRect& units, const QSize& base) {
    // Each edge is converted on its own, so neighbouring controls keep touching.
    auto x = [&](int u) { return u * base.width() / 4; };
    auto y = [&](int u) { return u * base.height() / 8; };
    const int left = x(units.x());
    const int top = y(units.y());
    return QRect(QPoint(left, top),
                 QPoint(x(units.x() + units.width()) - 1, y(units.y() + units.height()) - 1));
}
