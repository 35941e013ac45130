#include "frame/RecentFileText.h"

#include <QFontMetrics>

QString RecentFileText(int number, const QString& path, const QFontMetrics& metrics, int maxWidth) {
    QString shown = metrics.elidedText(path, Qt::ElideMiddle, maxWidth);
    // A menu takes "&" for a mnemonic; "&&" is a plain one.
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return QStringLiteral("&%1 %2").arg(number).arg(shown);
}
