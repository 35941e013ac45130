#pragma once

#include "imaging/PictureMetadata.h"

#include <QImage>
#include <QSize>
#include <QString>

// Still pictures from files: the probe of the listing, the decode for display, header-only size
// and depth, and the scaled decode of the thumbnail worker. The format is decided by content, the
// EXIF orientation of JPEGs is applied everywhere, and a picture beyond the limits below is
// refused before anything is allocated for it. Safe to call from any thread.
class ImageDecoder {
public:
#ifndef VIMO_FUZZ_LIMITS
    // Enough for a 100-megapixel photo with room to spare; a header claiming more is refused.
    static constexpr qint64 MaxPixels = 200'000'000;
    // Qt's own ceiling for one image allocation (its default of 128 MB refuses large photos).
    static constexpr int AllocationLimitMb = 1024;
#else
    // Fuzzing builds: every input stays fast (well under a second with the sanitizers on a
    // busy machine, also when a GIF of that size is played, turned, saved and read again).
    static constexpr qint64 MaxPixels = 1'000'000;
    static constexpr int AllocationLimitMb = 16;
#endif
    static constexpr int MaxSide = 65535;

    // The content is a picture this layer can decode. Reads the header only.
    static bool Probe(const QString& path);

    // The whole picture, upright, as RGB32 (ARGB32_Premultiplied when it has alpha); a null
    // image when the file cannot be decoded or is beyond the limits.
    static QImage Decode(const QString& path);

    // The upright size from the header; invalid when not a picture or beyond the limits.
    static QSize NaturalSize(const QString& path);

    // Bits per pixel of the stored picture (24 for a colour JPEG, 8 for GIF, 32 with alpha);
    // 0 when not a picture.
    static int BitsPerPixel(const QString& path);

    // An upright picture at least as large as the picture fitted into `fitBox` (smaller only when
    // the picture itself is), made as cheaply as possible: an embedded EXIF thumbnail when it is
    // large enough, else a DCT-scaled JPEG decode, else Qt's scaled reading. `naturalSize`, when
    // given, receives the upright size of the full picture.
    static QImage DecodeThumbnail(const QString& path, QSize fitBox, QSize* naturalSize = nullptr);

    // The EXIF block and the colour profile the file carries, in whatever place its format
    // keeps them; empty parts for what it does not carry. Reads headers and metadata only.
    static PictureMetadata Metadata(const QString& path);

    static bool IsSaneSize(QSize size);

    // Sets Qt's allocation limit; every entry point calls it, callers need not.
    static void EnsureLimits();
};
