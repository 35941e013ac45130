#pragma once

class CColorStatusBar;
class CCorvanaDoc;
struct FileRecord;

// What the status bar's panes say about the document: the shown picture's name and size, the
// listing's progress, the selection and the total in the list, the position among the pictures
// in the views, and the zoom.
class StatusPanes {
public:
    StatusPanes(CColorStatusBar& bar, CCorvanaDoc& doc) : bar(bar), doc(doc) {}

    // The picture shown (its record, when it has one): name, size, colour depth and pages.
    void ShowPicture(const FileRecord* record);
    void ShowListingProgress(int examined, int total);
    // The list's selection and total, or the position among the pictures in the views.
    void ShowCounts(bool listMode);
    // The zoom figure, when a view shows the picture.
    void ShowScale(bool viewShown, double scale);

private:
    CColorStatusBar& bar;
    CCorvanaDoc& doc;
};
