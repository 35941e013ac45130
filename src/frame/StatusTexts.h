#pragma once

#include <QSize>
#include <QString>

// The texts of the status bar panes.

// Pane 1. Empty for the placeholder; a GIF shows its bits per pixel too, and a picture of several
// pages which of them is shown ("2/N").
QString ImageSizeText(QSize size, int bitsPerPixel, bool animation, bool placeholder, int pages = 1,
                      int page = 1);
// Pane 2 in list mode: the count and the total size in MB with two decimals.
QString SelectionText(int count, qint64 totalBytes);
// Pane 3 in list mode: the items other than the parent entry (where the listing has one).
QString TotalText(int itemCount, bool hasParentEntry);
// Pane 2 in large view mode: the 1-based position among the images.
QString PositionText(int position, int imageCount);
