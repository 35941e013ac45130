#pragma once

#include <QByteArray>

#include <vector>

class QIODevice;

// EXIF blocks as a JPEG's APP1 carries them ("Exif\0\0", then a TIFF structure), made from the
// metadata other formats keep elsewhere: a TIFF file's own directories, the bare TIFF structure
// of a PNG eXIf or WebP EXIF chunk, the offset-prefixed one of a HEIF or JPEG XL Exif item, or
// fields a decoder read itself (camera RAW).

// One directory entry: `value` holds `count` values of `type` in the block's byte order.
struct TiffField {
    quint16 tag = 0;
    quint16 type = 0; // 1 BYTE, 2 ASCII, 3 SHORT, 4 LONG, 5 RATIONAL, 7 UNDEFINED, 10 SRATIONAL
    quint32 count = 0;
    QByteArray value;
};

// Fields in little-endian byte order, for blocks composed from scratch.
TiffField AsciiField(quint16 tag, const QByteArray& text);
TiffField ShortField(quint16 tag, quint16 value);
TiffField RationalsField(quint16 tag, const std::vector<double>& values);

// A block of the three directories EXIF readers look at (the first one, the EXIF directory and
// the GPS directory); empty directories are left out. Pointers to the other two are added here.
QByteArray ComposeExif(bool bigEndian, const std::vector<TiffField>& first,
                       const std::vector<TiffField>& exif, const std::vector<TiffField>& gps);

// The EXIF block of a TIFF file read from the device's start: the camera's fields of its first
// directory and its EXIF and GPS directories, copied without the picture's own fields or a
// maker note. `icc`, when given, receives the first directory's ICC profile. Empty when the
// file is no TIFF or holds none of these.
QByteArray ExifOfTiff(QIODevice& device, QByteArray* icc = nullptr);

// A block from a bare TIFF structure (PNG, WebP; one with "Exif\0\0" in front already is taken
// as it is); empty when `tiff` starts with no TIFF header.
QByteArray ExifOfTiffStructure(const QByteArray& tiff);

// A block from an Exif item of ISO media files (HEIF, JPEG XL): a 4-byte big-endian offset to
// the TIFF header, then the data.
QByteArray ExifOfOffsetItem(const QByteArray& item);
