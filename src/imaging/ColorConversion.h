#pragma once

#include "imaging/DecodedRows.h"

#include <QByteArray>
#include <QImage>

#include <memory>

class DisplayProfileSource;

// Pictures shown in the display's colours: sRGB, or the display's own profile where it has one.
// An embedded ICC profile is converted through Little CMS (perceptual intent, 8 bits per
// channel); a picture without one is taken as sRGB. Transforms are made once per profile and
// shared between threads.
class ColorConversion {
public:
    // Converts an RGB32 or ARGB32_Premultiplied picture described by `icc` (none: sRGB) to the
    // display's colours in place. False when nothing was done: sRGB on an sRGB display, a
    // profile that is not RGB or cannot be read, or one that maps every colour to itself.
    static bool ToDisplay(QImage& image, const QByteArray& icc);

    // Converts a large picture to the display's colours while it is decoded: each band of rows
    // the decoder finishes is converted on a thread of its own, so the conversion adds next to
    // nothing to the wait for the picture. Wanted only where that pays: a profile that needs a
    // pass and a picture large enough. Made on the thread that decodes.
    class Follower : public DecodedRows {
    public:
        Follower(const QByteArray& icc, QSize size);
        ~Follower() override;
        Follower(const Follower&) = delete;
        Follower& operator=(const Follower&) = delete;

        bool Wanted() const;
        // Whether every row of the picture was converted (after the decode).
        bool Converted() const;

        void Begin(QImage& image) override;
        void Ready(int rows) override;
        void Stop() override;

        struct State; // shared with the thread that follows

    private:
        std::unique_ptr<State> state;
    };

    // While one lives, ToDisplay on this thread converts to sRGB whatever the display has: for
    // pictures that leave the program (the desktop's thumbnail cache holds sRGB).
    class SrgbTarget {
    public:
        SrgbTarget();
        ~SrgbTarget();
        SrgbTarget(const SrgbTarget&) = delete;
        SrgbTarget& operator=(const SrgbTarget&) = delete;

    private:
        bool previous;
    };

    // The display's profile the pictures are converted to from now on; an empty one, or one
    // that is no RGB output profile, means sRGB. True when the profile is used.
    static bool SetDisplayProfile(const QByteArray& icc);
    static bool UseDisplayProfile(const DisplayProfileSource& source);
    // The display shows sRGB: it has no profile of its own.
    static bool DisplayIsSrgb();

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
