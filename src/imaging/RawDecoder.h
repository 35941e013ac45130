#pragma once

#include "imaging/PictureMetadata.h"

#include <QImage>
#include <QSize>
#include <QString>

// Camera RAW files through LibRaw. Cells and fitted views use the preview JPEG the camera
// embedded (quick, already in the camera's colours); the whole picture is the preview when the
// preview is full size, else LibRaw's development of the sensor data (sRGB, 8 bits).
class RawDecoder {
public:
    // The picture's upright size: the preview's when it is full size, else the developed
    // picture's. Invalid when not a RAW file LibRaw reads or beyond the limits.
    static QSize Size(const QString& path);

    // The whole picture, upright, in RGB32; null when it cannot be decoded or is beyond the
    // limits. `naturalSize` receives its size.
    static QImage Decode(const QString& path, QSize* naturalSize = nullptr);

    // An upright picture covering the picture fitted into `fitBox` when the preview is large
    // enough, else the preview as it is; without a usable preview, a half-size development.
    static QImage DecodeThumbnail(const QString& path, QSize fitBox, QSize* naturalSize = nullptr);

    // The camera, lens, exposure, date and GPS position LibRaw read from the file's metadata,
    // as an EXIF block. No profile: the picture is shown developed to sRGB or as the preview.
    static PictureMetadata Metadata(const QString& path);
};
