#include "imaging/TiffPages.h"
#include "platform/NativeFiles.h"

#include <QFile>
#include <QImageReader>

int TiffPageCount(const QString& path) {
    QFile file;
    if (!OpenPath(file, path, QIODevice::ReadOnly))
        return 0;
    const QByteArray head = file.peek(4);
    if (head != QByteArray("II*\0", 4) && head != QByteArray("MM\0*", 4))
        return 0;
    QImageReader reader(&file, "tiff");
    return std::max(reader.imageCount(), 1);
}
