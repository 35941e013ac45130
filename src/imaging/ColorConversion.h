#pragma once

#include <QByteArray>
#include <QImage>

// Pictures shown in sRGB: an embedded ICC profile is converted through Little CMS (perceptual
// intent, 8 bits per channel); a picture without one is taken as sRGB already. Transforms are
// made once per profile and shared between threads.
class ColorConversion {
public:
    // Converts an RGB32 or ARGB32_Premultiplied picture described by `icc` to sRGB in place.
    // False when nothing was done: no profile, one that is not RGB, one that cannot be read, or
    // one that maps every colour to itself (an sRGB profile).
    static bool ToSrgb(QImage& image, const QByteArray& icc);

    // The colour primaries and white point (CIE xy) and transfer function of a picture that
    // states them instead of carrying a profile (HEIF/AVIF nclx).
    struct Primaries {
        double rx, ry, gx, gy, bx, by, wx, wy;
    };
    enum class Transfer { Srgb, Linear, Gamma22, Gamma28 };
    // An ICC profile for them; empty when Little CMS refuses them.
    static QByteArray RgbProfile(const Primaries& primaries, Transfer transfer);

    // Transforms made so far (for tests of the cache).
    static int CachedTransforms();
};
