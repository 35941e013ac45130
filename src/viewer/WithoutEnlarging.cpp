/*
 * Swaps a fit mode for actual size when the picture already fits along every axis that mode
 * scales, so it is never enlarged; empty sizes and actual size pass through unchanged.
 */
#include "viewer/WithoutEnlarging.h"

#include "viewer/ViewGeometry.h"

int WithoutEnlarging(int mode, QSize image, QSize view) {
    if (image.isEmpty() || view.isEmpty())
        return mode;
    const bool fitsAcross = image.width() <= view.width();
    const bool fitsDown = image.height() <= view.height();
    switch (mode) {
    case FitWindow:
        return fitsAcross && fitsDown ? int(FitActualSize) : mode;
    case FitHeight:
        return fitsDown ? int(FitActualSize) : mode;
    case FitWidth:
        return fitsAcross ? int(FitActualSize) : mode;
    default:
        return mode;
    }
}
