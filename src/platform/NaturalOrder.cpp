#include "platform/NaturalOrder.h"

#include <QCollator>
#include <QLocale>

int NaturalCompare(const QString& a, const QString& b) {
    // Collators are costly to build and not to be shared between threads.
    thread_local const QCollator collator = [] {
        QCollator c{QLocale(QLocale::Korean, QLocale::SouthKorea)};
        c.setNumericMode(true);
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    const int order = collator.compare(a, b);
    if (order != 0)
        return order < 0 ? -1 : 1;
    const int plain = a.compare(b);
    return plain < 0 ? -1 : (plain > 0 ? 1 : 0);
}
