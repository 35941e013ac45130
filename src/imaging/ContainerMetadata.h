#pragma once

#include "imaging/PictureMetadata.h"

class QIODevice;

// The EXIF block and the ICC profile of formats whose metadata live in chunks of their own,
// read from the device's start by walking the chunks (no pixel data is read).

// PNG: the eXIf chunk and the iCCP chunk (inflated, at most a few megabytes).
PictureMetadata PngMetadata(QIODevice& device);

// WebP: the EXIF and ICCP chunks of an extended file.
PictureMetadata WebpMetadata(QIODevice& device);
