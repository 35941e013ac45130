#pragma once

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QRgb>

// One frame of a GIF as stored: palette indices over a rectangle of the logical screen.
struct GifFrame {
    // Disposal methods of the graphic control extension.
    enum Disposal { Unspecified = 0, Keep = 1, RestoreBackground = 2, RestorePrevious = 3 };

    QRect rect;          // inside the logical screen; may be empty
    QList<QRgb> palette; // its own colour table or the file's global one
    QByteArray indices;  // rect.width() * rect.height() bytes, row by row
    int delay = 0;       // in hundredths of a second
    int disposal = Unspecified;
    int transparent = -1; // the index drawn as transparent, -1 for none
};
