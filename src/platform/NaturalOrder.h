#pragma once

#include <QString>

// A file manager's name order: digit runs compared as numbers, letter case ignored, Korean
// collation. Names equal in that order fall back to a plain comparison, so the order is total.
int NaturalCompare(const QString& a, const QString& b);
inline bool NaturalLess(const QString& a, const QString& b) {
    return NaturalCompare(a, b) < 0;
}
