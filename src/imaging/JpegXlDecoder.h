#pragma once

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
    // the file cannot be decoded or is beyond the limits.
    static QImage Decode(const QString& path, QSize* naturalSize = nullptr);
};
