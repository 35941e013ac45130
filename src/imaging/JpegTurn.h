#pragma once

#include <QByteArray>
#include <QImage>

// Turning a JPEG by 90 degrees as it is seen, without decoding it. Where the picture's blocks
// allow it, its EXIF orientation and the turn are applied to the stored coefficients together
// and the orientation tag becomes 1, so every program shows the same turn; the EXIF block is
// kept, with its pixel dimensions set to the new size and its thumbnail turned too (removed when
// it cannot be). Otherwise only the orientation tag changes. Other metadata segments (ICC
// profile, XMP, comments) are kept as they are.

struct JpegTurn {
    QByteArray jpeg;            // the turned file; empty when the picture could not be turned
    bool lossless = false;      // never decoded and encoded again
    bool byOrientation = false; // the pixels stayed; the orientation tag turns them
};

// Through TurboJPEG's transform when it can turn the whole picture without trimming partial
// blocks; otherwise the stored pixels stay and the EXIF orientation tag turns them (a picture
// whose EXIF block cannot be rewritten is not turned). Never encoded again.
JpegTurn TurnJpeg(const QByteArray& jpeg, bool clockwise);

// The TurboJPEG transform (TJXOP_*) that takes pixels stored with `orientation` to the picture
// seen turned by 90 degrees, stored upright.
int JpegTurnTransform(int orientation, bool clockwise);
// The EXIF orientation of pixels stored as they are, seen through `transform`.
int OrientationOfTransform(int transform);
// The same transform applied to decoded pixels.
QImage ApplyJpegTransform(const QImage& image, int transform);
