#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <memory>

class CCorvanaDoc;
class CxImage;
class PictureCache;
struct PictureCacheEntry;
class PictureLoader;
struct LoadedPicture;

// The document's shown picture: the selected item's, a picture named by path, or the
// placeholder; decoded off the UI thread, its neighbours ahead of a step.
class CurrentImage {
public:
    explicit CurrentImage(CCorvanaDoc& doc);
    ~CurrentImage();
    CurrentImage(const CurrentImage&) = delete;
    CurrentImage& operator=(const CurrentImage&) = delete;

    // Shows list item `index` (the placeholder for one that is not a picture); a selection of
    // three or more marks the multiple selection instead, two change nothing.
    void ShowItem(int index);
    void ShowPlaceholder();
    bool ShowPath(const QString& path);
    void ReloadCurrent();
    // True when the item's record is the one whose picture (or placeholder) is shown.
    bool IsShown(int index) const;
    // The record ShowItem showed is `id` (0: a path or nothing).
    void SetShownRecord(quint64 id) { shownRecordId = id; }
    // The shown picture's file was renamed: the picture follows it.
    void FollowRename(const QString& from, const QString& to);
    void StepAnimation();
    // Shows the page `delta` pages on of a picture of several pages (a multi-page TIFF), held
    // at the first and the last; false when there is no such page.
    bool StepPage(int delta);
    // What the image areas draw: the still picture or the animation's current frame.
    QImage DisplayImage() const;
    // What the large and full view draw: possibly reduced, see NeedFullPicture.
    QImage ViewImage();
    // A view that shows the picture larger than the reduced decode asks for the whole picture;
    // it is decoded off the UI thread and laid out again when it arrives.
    void NeedFullPicture();
    // True while a picture is being decoded.
    bool PictureLoading() const;
    // Blocks until the picture on its way has arrived (tests and benchmarks).
    void WaitForPicture();
    // The natural size of what is shown (also while the picture is held reduced).
    QSize DisplaySize() const;
    bool HoldsAnimation() const { return animation != nullptr; }
    // Bits per pixel of what is shown (a GIF's own colour depth).
    int DisplayBpp() const;
    // The placeholder picture: beside the executable, installed, or built in.
    static QString PlaceholderPath();
    // Decodes the shown picture; others watch it to give way while a picture is on its way.
    PictureLoader& Loader();
    // The shown picture and its neighbours, decoded ahead of a step.
    PictureCache& Cache();
    // Lets the picture go (no picture of the document keeps its file open).
    void ReleasePicture();
    // Asks the preview pane (list mode, no full view) or the image view to lay out again.
    void NotifyImageArea();

    QString currentName;
    QString currentPath;
    bool placeholderShown = false;
    QImage picture;                     // the still picture, or null
    QSize pictureSize;                  // its natural size
    bool pictureReduced = false;        // decoded only as large as the preview or view needs
    bool fullPictureRequested = false;  // the whole picture has been asked for
    std::unique_ptr<CxImage> animation; // a GIF with all its frames, or none
    int shownPage = 0;                  // of a picture of several pages, from 0
    int loadedType = 0;

private:
    // Drops an animation and stops its timer; false when none was held.
    bool StopAnimation();
    void ClearViewLayout();
    // Loads the picture of a path off the UI thread: a GIF by its extension, anything else as a
    // still picture. What is shown stays until the new picture arrives.
    void LoadPicture(const QString& path);
    // Asks for a still picture: reduced to what the preview pane or the view shows.
    void DecodeStill(const QString& path);
    // Takes an arrived picture in, when it is still the one asked for.
    void InstallPicture(LoadedPicture& loaded);
    // Shows a picture decoded ahead of the step onto it.
    void ShowDecodedAhead(const PictureCacheEntry& held);
    // Decodes the current item's neighbours ahead, the stepping direction's first.
    void DecodeAhead();

    CCorvanaDoc& doc;
    QString installedPath;     // the file of the picture held now
    quint64 shownRecordId = 0; // the record ShowItem showed last; 0 for a path or nothing
    // The cache outlives the loader, whose decoding thread tells it when to give way.
    std::unique_ptr<PictureCache> cache;
    std::unique_ptr<PictureLoader> loader;
};
