#pragma once

#include "document/FileRecord.h"
#include "document/ImageRotation.h"
#include "document/PaneInterfaces.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class CxImage;

using FileList = std::vector<std::unique_ptr<FileRecord>>;

// The folder document: the records of the listed folder and the shown picture.
class CCorvanaDoc {
public:
    CCorvanaDoc();
    ~CCorvanaDoc();
    CCorvanaDoc(const CCorvanaDoc&) = delete;
    CCorvanaDoc& operator=(const CCorvanaDoc&) = delete;

    void SetPanes(const DocumentPanes& panes) { this->panes = panes; }
    const DocumentPanes& Panes() const { return panes; }

    // Lists a folder (a missing path lists its parent; a file lists its folder) and hands the
    // records to the list.
    void ListFolder(const QString& path);
    // True when the file's content is a decodable picture.
    static bool ProbeImage(const QString& path);
    void FreeFileList();
    // Copies or moves (when a cut is pending in the list or the tree) one path to another,
    // silently; 0 on success.
    int TransferFile(const QString& source, const QString& target);

    // Image file edits: see ImageEdits.cpp.
    struct RotationReport {
        std::vector<int> turned;       // list indexes whose files were turned: redraw their cells
        QStringList failed;            // paths that could not be turned (each left as it was)
        bool backupFolderMade = false; // "테살리 원본" was made in the listed folder: add its item
    };
    // Turns the file of every selected image item, in list order; other items are skipped.
    RotationReport RotateSelection(bool clockwise);
    // Backs the file up (when ImageBackUp is on), turns it if list item `index` is an image,
    // and shows that item again. Nothing is turned when the backup fails.
    RotationResult RotateFile(const QString& path, int index, bool clockwise,
                              bool* backupFolderMade = nullptr);
    // Copies the file into "테살리 원본" of the listed folder; an earlier backup stays.
    BackupResult BackUpFile(const QString& path);
    // Save as: writes the image last shown to `target` in the format of its extension.
    bool OnSaveDocument(const QString& target);

    // Current image: see CurrentImage.cpp.
    void ShowItem(int index);
    void ShowPlaceholder();
    bool ShowPath(const QString& path);
    void ReloadCurrent();
    void SelectByName(const QString& name);
    bool PreviewItem(int index);
    void StepAnimation();
    // What the image areas draw: the still picture or the animation's current frame.
    QImage DisplayImage() const;
    // The same at full resolution, for the large and full view: a picture held reduced for the
    // preview is decoded in full now.
    QImage ViewImage();
    // The natural size of what is shown (also while the picture is held reduced).
    QSize DisplaySize() const;
    bool HoldsAnimation() const { return animation != nullptr; }
    // Bits per pixel of what is shown (a GIF's own colour depth).
    int DisplayBpp() const;
    // The placeholder picture beside the executable.
    static QString PlaceholderPath();

    // Listing
    QString folderPath;
    std::unique_ptr<FileList> fileList; // none before the first listing
    bool listingInProgress = false;

    // Transfers between panes
    std::vector<FileRecord*> transferList;
    QStringList transferPaths;
    QString newFolderName;
    QString batchBaseName;

    // Current image
    int currentIndex = 0;
    QString currentName;
    QString currentPath;
    QString startupPath;
    bool placeholderShown = false;
    bool multiSelected = false;
    bool navigatorEnabled = true;
    QImage picture;                     // the still picture, or null
    QSize pictureSize;                  // its natural size
    bool pictureReduced = false;        // decoded only as large as the preview needs
    std::unique_ptr<CxImage> animation; // a GIF with all its frames, or none
    int loadedType = 0;

private:
    void ReleasePicture();
    void ClearViewLayout();
    void LoadAnimation(const QString& path);
    // Loads the picture of a path: a GIF by its extension, anything else as a still picture.
    void LoadPicture(const QString& path);
    // Decodes a still picture: reduced while only the preview pane shows it.
    void DecodeStill(const QString& path);
    // Asks the preview pane (list mode, no full view) or the image view to lay out again.
    void NotifyImageArea();

    DocumentPanes panes;
};
