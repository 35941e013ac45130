#pragma once

#include "imaging/GifAnimation.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

#include <initializer_list>
#include <vector>

// Pictures made at test time.

// w x h, the left half `left`, the right half `right`.
QImage TwoColourImage(int w, int h, QColor left, QColor right);

QByteArray EncodeImage(const QImage& image, const char* format, int quality = 95);

// An APP1 payload ("Exif\0\0" ...) with the orientation tag and, when given, a thumbnail.
QByteArray MakeExifApp1(int orientation, const QByteArray& thumbnailJpeg = {});

// The JPEG with an APP1 segment inserted right after its SOI marker.
QByteArray InsertApp1(const QByteArray& jpeg, const QByteArray& payload);

bool WriteFile(const QString& path, const QByteArray& bytes);
QByteArray ReadFile(const QString& path);

// Three frames on a 40 x 30 screen:
//  0: the whole screen red, delay 10, disposal Keep;
//  1: a 10 x 10 green square at (5, 5) with a transparent hole at its centre pixel (10, 10),
//     delay 20, disposal RestoreBackground;
//  2: a 4 x 4 blue square at (30, 20), delay 30, disposal Unspecified.
// Repeat forever.
GifAnimation ThreeFrameAnimation();

bool SameColour(QRgb a, QRgb b, int tolerance = 0);

// What Little CMS itself makes of `rgb` in `from` on a display of `to` (either empty: sRGB).
QRgb LcmsConvert(const QByteArray& from, const QByteArray& to, QRgb rgb);
// The same for every pixel of a picture, given back as RGB32.
QImage LcmsConvert(const QByteArray& from, const QByteArray& to, const QImage& picture);

// A minimal TIFF writer, enough for camera RAW files.
namespace tiff {

struct Tag {
    quint16 tag;
    quint16 type; // 1 BYTE, 2 ASCII, 3 SHORT, 4 LONG, 10 SRATIONAL
    quint32 count;
    QByteArray value;
};

Tag Short(quint16 tag, std::initializer_list<quint16> values);
Tag Long(quint16 tag, std::initializer_list<quint32> values);
Tag Ascii(quint16 tag, const char* text);
Tag Bytes(quint16 tag, std::initializer_list<quint8> values);
Tag SRationals(quint16 tag, std::initializer_list<double> values);

// One little-endian directory written at `at`, its long values after it; `next` is the
// following directory.
QByteArray Directory(std::vector<Tag> tags, quint32 at, quint32 next = 0);

struct DngLayout {
    QSize raw;          // the sensor data, stored
    QRgb left, right;   // its two halves
    QByteArray preview; // a JPEG for the first directory; empty for none
    QSize previewSize;
    int orientation = 1;
    QSize claimedRaw = {}; // what the header says instead of `raw`, when valid
    QByteArray model = "Test Camera";
    std::vector<Tag> shot = {};     // more fields of the first directory (exposure, date, ...)
    quint16 previewCompression = 7; // JPEG; 1 declares the preview an uncompressed bitmap
};

// A DNG as cameras write them: the first directory a reduced-size JPEG preview, a
// sub-directory the colour filter array data (RGGB), uncompressed 16 bits, in linear sRGB.
QByteArray MakeDng(const DngLayout& layout);

} // namespace tiff
