#include "frame/StatusPanes.h"

#include "document/CCorvanaDoc.h"
#include "document/CurrentImage.h"
#include "frame/CColorStatusBar.h"
#include "frame/StatusTexts.h"
#include "imaging/ImageDecoder.h"
#include "imaging/TiffPages.h"
#include "platform/NativeNames.h"
#include "resources/Texts.h"
#include "viewer/ZoomGeometry.h"

void StatusPanes::ShowPicture(const FileRecord* record) {
    if (record)
        bar.SetPaneText(0, ShownName(record->name));
    const CurrentImage& image = doc.Image();
    // While a picture decodes, its header tells its size at once.
    const QSize size = image.PictureLoading() && !image.placeholderShown
                           ? ImageDecoder::NaturalSize(image.currentPath)
                           : image.DisplaySize();
    const int pages = image.placeholderShown ? 0 : TiffPageCount(image.currentPath);
    bar.SetPaneText(1, ImageSizeText(size, image.DisplayBpp(), image.HoldsAnimation(),
                                     image.placeholderShown, pages, image.shownPage + 1));
}

void StatusPanes::ShowListingProgress(int examined, int total) {
    // The name pane shows the next record once the folder is listed.
    bar.SetPaneText(0, examined < total ? texts::ListingProgress.toString().arg(examined).arg(total)
                                        : QString());
}

void StatusPanes::ShowCounts(bool listMode) {
    if (listMode) {
        qint64 bytes = 0;
        const std::vector<int> selected = doc.SelectedIndexes();
        for (int index : selected)
            if (const FileRecord* r = doc.RecordAt(index))
                bytes += r->size;
        bar.SetPaneText(2, SelectionText(int(selected.size()), bytes));
        bar.SetPaneText(3, TotalText(doc.ItemCount(), doc.hasParentEntry));
        // The total takes the rest of the bar: the colour panes have nothing to show here.
        bar.SetPaneWidth(3, 10000);
        return;
    }
    int position = 0, images = 0;
    const int current = doc.CurrentRow();
    for (int i = 0; i < doc.ItemCount(); ++i) {
        const FileRecord* r = doc.RecordAt(i);
        if (r && r->IsImage()) {
            ++images;
            if (i <= current)
                ++position;
        }
    }
    bar.SetPaneText(2, PositionText(position, images));
    // Room for the pointer position; the colour swatch and value follow it.
    bar.SetPaneWidth(3, 100);
}

void StatusPanes::ShowScale(bool viewShown, double scale) {
    bar.SetPaneText(CColorStatusBar::kZoomPane,
                    viewShown && scale > 0 ? ZoomText(scale) : QString());
}
