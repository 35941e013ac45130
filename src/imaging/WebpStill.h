#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <optional>

// Still WebPs read through libwebp straight into the shown pixel format: a picture fitted into a
// box is scaled by the decoder while it decodes (a lossy one then never takes its full size; a
// lossless one takes it only inside the decoder), and a whole one is written in place.
class WebpStill {
public:
    // The picture as RGB32, or ARGB32_Premultiplied when it has alpha: fitted into `fitBox` when
    // that is valid and smaller than the picture, else whole. `storedSize` receives the size
    // from the header and `icc` the embedded profile. A null image when the file is damaged or
    // beyond the decoder's limits; nullopt when it is no still WebP (an animation, or no WebP).
    static std::optional<QImage> Read(const QByteArray& bytes, QSize fitBox, QSize* storedSize,
                                      QByteArray* icc);
};
