/*
 * Fills the status panes' text templates with sizes, counts and positions.
 */
#include "frame/StatusTexts.h"

#include "resources/Texts.h"

QString ImageSizeText(QSize size, int bitsPerPixel, bool animation, bool placeholder, int pages,
                      int page) {
    // A picture with several pages recurses with the one-page defaults and then adds the page, so
    // page 2 of 5 gives the size text plus " 2/5".
    if (pages > 1 && !placeholder && !animation)
        return ImageSizeText(size, bitsPerPixel, false, false) +
               QStringLiteral(" %1/%2").arg(page).arg(pages);
    if (animation)
        return texts::StatusImageSizeBpp.toString()
            .arg(size.width())
            .arg(size.height())
            .arg(bitsPerPixel);
    if (placeholder)
        return {};
    return texts::StatusImageSize.toString().arg(size.width()).arg(size.height());
}

QString SelectionText(int count, qint64 totalBytes) {
    // Bytes become mebibytes with two decimals, so 1572864 bytes shows as 1.50.
    return texts::StatusSelection.toString().arg(count).arg(double(totalBytes) / 1048576.0, 0, 'f',
                                                            2);
}

QString TotalText(int itemCount, bool hasParentEntry) {
    return texts::StatusTotal.toString().arg(hasParentEntry ? itemCount - 1 : itemCount);
}

QString PositionText(int position, int imageCount) {
    return texts::StatusPosition.toString().arg(position).arg(imageCount);
}
