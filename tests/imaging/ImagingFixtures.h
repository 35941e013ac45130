#pragma once

#include "imaging/GifAnimation.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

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
