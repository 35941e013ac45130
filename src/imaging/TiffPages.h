#pragma once

#include <QString>

// Pages (directories) of the TIFF at `path`; 0 when it is not a TIFF. Reads only the directories,
// no pixels. The still decoder shows the first page.
int TiffPageCount(const QString& path);
