/*
 * Maps the full view's stored background number to its colour.
 */
#include "viewer/FullViewBackground.h"

QColor FullViewBackground(int number) {
    switch (number) {
    case 1:
        return QColor(128, 128, 128);
    case 2:
        return Qt::black;
    default:
        return Qt::white;
    }
}
