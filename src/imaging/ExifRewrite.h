#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <functional>

// The EXIF block (an APP1 payload starting with "Exif\0\0") of a picture whose pixels were
// turned or mirrored: the orientation becomes 1, the pixel dimensions become `size`, and the
// embedded thumbnail goes through `transform` (it is removed when it cannot be decoded, or when
// the block would no longer fit a JPEG segment). Every other entry is kept. An unreadable
// block gives an empty result: the picture is then written without one.
QByteArray ExifForTransformedPicture(const QByteArray& app1, QSize size,
                                     const std::function<QImage(const QImage&)>& transform);

// The EXIF block `app1` (empty: a new block) with its orientation tag set to `orientation`:
// the stored pixels stay, so do the pixel dimensions and the thumbnail, and every reader shows
// both turned. Empty when the block cannot be read or would not fit a JPEG segment.
QByteArray ExifWithOrientation(const QByteArray& app1, int orientation);

// The largest APP1 payload a JPEG segment can hold.
constexpr int MaxExifBlockBytes = 65533;
