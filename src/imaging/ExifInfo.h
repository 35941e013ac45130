#pragma once

#include <QByteArray>

// The parts of a JPEG's EXIF block that the viewer uses, read with libexif.
struct ExifInfo {
    int orientation = 1;  // 1 to 8; 1 when absent or out of range
    QByteArray thumbnail; // the embedded JPEG thumbnail, empty when there is none

    // `app1` is the APP1 payload starting with "Exif\0\0"; anything else gives the defaults.
    static ExifInfo Parse(const QByteArray& app1);
};
