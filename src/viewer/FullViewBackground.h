#pragma once

#include <QColor>

// The full view's background by its stored number: 0 white, 1 grey, 2 black; others white.
QColor FullViewBackground(int number);
