#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QImage>
#include <QSize>

#include <optional>

// PNGs read through libpng at 8 bits per channel, row by row: a picture fitted into a box is
// made smaller while its rows arrive (an interlaced one is read whole first), so a 16-bit
// picture never takes 64 bits a pixel and a fitted one never takes its full size.
class PngDecoder {
public:
    static bool HasSignature(const QByteArray& head);

    // The picture as RGB32, or ARGB32_Premultiplied when it has alpha: fitted into `fitBox` when
    // that is valid and smaller than the picture, else whole. `storedSize` receives the size
    // from the header and `icc` the embedded profile. A null image when the file is damaged or
    // beyond the decoder's limits; nullopt when it is no PNG.
    static std::optional<QImage> Read(QIODevice& device, QSize fitBox, QSize* storedSize,
                                      QByteArray* icc);
};
