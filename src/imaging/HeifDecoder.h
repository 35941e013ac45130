#pragma once

#include "imaging/PictureMetadata.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// HEIF pictures (HEIC from phones, AVIF) through libheif: the primary image, turned and
// mirrored as the file says, its colour profile (ICC or nclx) converted to sRGB. A sequence
// shows its primary image.
class HeifDecoder {
public:
    // An ISO media file whose brands name a still-image format libheif reads.
    static bool HasSignature(const QByteArray& head);

    // The upright size of the primary image; invalid when not readable or beyond the limits.
    // `bitsPerPixel`, when given, receives the stored depth of all channels.
    static QSize Size(const QString& path, int* bitsPerPixel = nullptr);

    // The primary image, upright, in RGB32 (ARGB32_Premultiplied with alpha). With a valid
    // `fitBox`, an embedded thumbnail that covers the picture fitted into it is taken instead
    // when there is one. `naturalSize` receives the primary image's upright size.
    static QImage Decode(const QString& path, QSize fitBox = {}, QSize* naturalSize = nullptr);

    // The primary image's EXIF item and colour profile (an nclx one by its primaries' name).
    static PictureMetadata Metadata(const QString& path);
};
