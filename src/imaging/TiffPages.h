#pragma once

#include <QImage>
#include <QString>

// Pages (directories) of the TIFF at `path`; 0 when it is not a TIFF. Reads only the directories,
// no pixels. The still decoder shows the first page.
int TiffPageCount(const QString& path);

// Page `page` (from 0) of the TIFF at `path`, upright, in sRGB, as RGB32 (ARGB32_Premultiplied
// with alpha); null when there is no such page or it is beyond the decoder's limits.
QImage DecodeTiffPage(const QString& path, int page);
