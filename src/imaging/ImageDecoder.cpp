#include "imaging/ImageDecoder.h"

#include <QImageReader>

bool ImageDecoder::Probe(const QString& path) {
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return reader.canRead();
}
