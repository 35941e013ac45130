#pragma once

#include <QRect>
#include <QSize>

class QFontMetrics;

// Dialog units: a quarter of the font's average character width across, an eighth of its
// height down, so a dialog keeps its proportions with any font.

// The font's base units: average character width and character height in pixels.
QSize DialogBaseUnits(const QFontMetrics& metrics);
// A rectangle in dialog units, in pixels for the base units given.
QRect DialogRect(const QRect& units, const QSize& base);
