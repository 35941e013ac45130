#pragma once

#include <QString>

// Decoding of still pictures by content.
class ImageDecoder {
public:
    // True when the file's content is a picture we can decode. Reads the header only.
    static bool Probe(const QString& path);
};
