#pragma once

#include <QByteArray>
#include <QString>

// What a file tells beside its pixels that the picture information lists: the EXIF block and
// the colour profile, read from headers and metadata without decoding the picture.
struct PictureMetadata {
    QByteArray exif;     // "Exif\0\0" and a TIFF structure, as in a JPEG's APP1; empty for none
    QByteArray icc;      // the embedded ICC profile; empty for none
    QString profileName; // a colour space stated without a profile (HEIF nclx); else empty
};
