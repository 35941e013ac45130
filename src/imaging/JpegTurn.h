#pragma once

#include <QByteArray>
#include <QImage>

// Turning a JPEG by 90 degrees as it is seen: its EXIF orientation and the turn are applied to
// the pixels together and the orientation tag becomes 1, so every program shows the same turn.
// The EXIF block is kept, with its pixel dimensions set to the new size and its thumbnail
// turned too (removed when it cannot be). Other metadata segments (ICC profile, XMP, comments)
// are kept as they are.

struct JpegTurn {
    QByteArray jpeg;       // the turned file; empty when the picture could not be turned
    bool lossless = false; // the coefficients were moved, not decoded and encoded again
};

// Lossless through TurboJPEG's transform when it can turn the whole picture without trimming
// partial blocks; otherwise the picture is decoded, turned and encoded at quality 95.
JpegTurn TurnJpeg(const QByteArray& jpeg, bool clockwise);

// Quality of the encode when a lossless turn is not possible.
constexpr int TurnedJpegQuality = 95;

// The TurboJPEG transform (TJXOP_*) that takes pixels stored with `orientation` to the picture
// seen turned by 90 degrees, stored upright.
int JpegTurnTransform(int orientation, bool clockwise);
// The same transform applied to decoded pixels.
QImage ApplyJpegTransform(const QImage& image, int transform);
