#pragma once

#include "imaging/PictureMetadata.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// JPEG XL pictures through libjxl: the first frame, turned as the file says, in sRGB (libjxl
// renders to it where the picture allows, Little CMS converts an original profile kept).
class JpegXlDecoder {
public:
    // A bare codestream or the container format.
    static bool HasSignature(const QByteArray& head);

    // The upright size from the header; invalid when not readable or beyond the limits.
    // `bitsPerPixel`, when given, receives the stored depth of all channels.
    static QSize Size(const QString& path, int* bitsPerPixel = nullptr);

    // The whole first frame, upright, in RGB32 (ARGB32_Premultiplied with alpha); null when
    // the file cannot be decoded or is beyond the limits. With a valid `fitBox` at most an
    // eighth of the picture, the picture's progressive 1:8 pass may be all that is decoded
    // (full size, softer). `naturalSize` receives the picture's upright size.
    static QImage Decode(const QString& path, QSize fitBox = {}, QSize* naturalSize = nullptr);

    // The Exif box and the original colour profile; no frame is decoded.
    static PictureMetadata Metadata(const QString& path);
};
