#pragma once

#include <QImage>

// Told of a picture's rows as a decoder finishes them, from the top down.
class DecodedRows {
public:
    virtual ~DecodedRows() = default;
    // The picture the rows are written to, before the first of them. It is neither copied nor
    // let go until Stop.
    virtual void Begin(QImage& image) = 0;
    // Rows [0, rows) hold their final pixels.
    virtual void Ready(int rows) = 0;
    // No more rows come (all of them, or the decode failed). Returns when the rows told are
    // no longer used.
    virtual void Stop() = 0;
};
