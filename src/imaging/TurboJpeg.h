#pragma once

#include "imaging/ImageGeometry.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <vector>

class DecodedRows;

// JPEG decoding through TurboJPEG, straight into a QImage's pixels. Each thread keeps its own
// decompressor. CMYK and YCCK pictures are not handled here (the callers fall back to Qt).
class TurboJpeg {
public:
    struct Header {
        QSize size;
        bool supported = false; // a colour space this class decodes
        int subsampling = -1;   // TJSAMP_*, -1 when unknown
    };

    static Header ReadHeader(const QByteArray& jpeg);

    // The decoder's scale factors that do not enlarge.
    static const std::vector<ScaleFactor>& ScaleFactors();

    // Decodes at `factor` into RGB32. A picture cut short still decodes (the decoder fills in
    // what is missing); a null image means the data could not be decoded at all. With `rows`,
    // the picture is decoded band by band and `rows` is told of each, so that work on the
    // finished rows can go on beside the decode.
    static QImage Decode(const QByteArray& jpeg, ScaleFactor factor = {},
                         DecodedRows* rows = nullptr);
};
