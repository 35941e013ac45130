// The document's shown picture: the selected item, an image named by path, or the placeholder.
#include "document/CCorvanaDoc.h"

#include "document/PlaceholderLocation.h"
#include "imaging/CxImage.h"
#include "imaging/ImageDecoder.h"
#include "platform/PathNames.h"

#include <QCoreApplication>

namespace {

constexpr int kAnimationPeriodMs = 100;
// The preview pane is small: a picture it alone shows is decoded to cover this box, which the
// decoder's DCT scaling makes several times faster than a full decode of a large photo.
constexpr QSize kPreviewDecodeBox(1024, 1024);

// GIFs are recognised by the extension of the file name, in any letter case.
bool HasGifExtension(const QString& path) {
    const QString name = EntryName(path);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 && name.mid(dot + 1).toUpper() == QLatin1String("GIF");
}

} // namespace

QString CCorvanaDoc::PlaceholderPath() {
    return PlaceholderLocation(QCoreApplication::applicationDirPath());
}

QImage CCorvanaDoc::DisplayImage() const {
    return animation ? animation->Image() : picture;
}

QImage CCorvanaDoc::ViewImage() {
    if (pictureReduced && !animation) {
        picture = ImageDecoder::Decode(currentPath);
        pictureReduced = false;
    }
    return DisplayImage();
}

QSize CCorvanaDoc::DisplaySize() const {
    return animation ? QSize(animation->GetWidth(), animation->GetHeight()) : pictureSize;
}

void CCorvanaDoc::DecodeStill(const QString& path) {
    const bool previewOnly =
        panes.frame && panes.frame->IsListMode() && !(panes.view && panes.view->IsFullView());
    if (previewOnly) {
        picture = ImageDecoder::DecodeThumbnail(path, kPreviewDecodeBox, &pictureSize);
        pictureReduced = !picture.isNull() && picture.size() != pictureSize;
    } else {
        picture = ImageDecoder::Decode(path);
        pictureSize = picture.size();
        pictureReduced = false;
    }
}

int CCorvanaDoc::DisplayBpp() const {
    return animation ? animation->GetBpp() : (picture.isNull() ? 0 : picture.depth());
}

void CCorvanaDoc::ReleasePicture() {
    if (animation) {
        if (panes.frame)
            panes.frame->StopAnimationTimer();
        animation.reset();
    }
    picture = QImage();
    pictureSize = QSize();
    pictureReduced = false;
}

void CCorvanaDoc::ClearViewLayout() {
    if (panes.view)
        panes.view->ClearLayoutMemory();
}

void CCorvanaDoc::LoadAnimation(const QString& path) {
    loadedType = CxImage::Gif;
    animation = std::make_unique<CxImage>(path, CxImage::Gif);
    animation->SetFrame(animation->GetNumFrames());
    animation->SetRetreiveAllFrames(true);
    animation->SetFrame(animation->GetNumFrames() - 1);
    animation->Load(path, CxImage::Gif);
    if (panes.frame)
        panes.frame->StartAnimationTimer(kAnimationPeriodMs);
    currentPath = path;
}

void CCorvanaDoc::LoadPicture(const QString& path) {
    if (HasGifExtension(path)) {
        // The first timer tick lays the animation out.
        LoadAnimation(path);
        return;
    }
    currentPath = path;
    DecodeStill(path);
    NotifyImageArea();
}

void CCorvanaDoc::ShowItem(int index) {
    IListPane* list = panes.list;
    if (!list || index < 0 || index > list->ItemCount())
        return;
    const int selected = list->SelectedCount(3);
    if (selected >= 3) {
        multiSelected = true;
        return;
    }
    if (selected == 2)
        return;
    if (list->IsFilling() || (panes.tree && panes.tree->IsStartupBusy()))
        return;

    ReleasePicture();
    ClearViewLayout();
    const FileRecord* record = list->RecordAt(index);
    if (!record)
        return;
    if (!record->IsImage()) {
        ShowPlaceholder();
        currentIndex = index;
        if (panes.frame) {
            panes.frame->SetImageCommandsEnabled(false);
            panes.frame->UpdateImageStatus(record);
        }
        return;
    }
    const QString name = list->ItemText(index);
    placeholderShown = false;
    currentName = name;
    if (panes.frame)
        panes.frame->SetImageCommandsEnabled(true);
    LoadPicture(JoinPath(folderPath, name));

    currentIndex = index;
    multiSelected = false;
    if (panes.frame)
        panes.frame->UpdateImageStatus(record);
}

void CCorvanaDoc::ShowPlaceholder() {
    placeholderShown = true;
    ReleasePicture();
    currentPath = PlaceholderPath();
    picture = ImageDecoder::Decode(currentPath);
    pictureSize = picture.size();
    NotifyImageArea();
}

bool CCorvanaDoc::ShowPath(const QString& path) {
    ReleasePicture();
    ClearViewLayout();
    placeholderShown = false;
    if (panes.frame)
        panes.frame->SetImageCommandsEnabled(true);
    LoadPicture(path);
    return true;
}

void CCorvanaDoc::ReloadCurrent() {
    ReleasePicture();
    ClearViewLayout();
    // The placeholder keeps the image commands off.
    if (panes.frame)
        panes.frame->SetImageCommandsEnabled(!placeholderShown);
    if (HasGifExtension(currentPath))
        LoadAnimation(currentPath);
    else
        DecodeStill(currentPath);
}

void CCorvanaDoc::SelectByName(const QString& name) {
    IListPane* list = panes.list;
    if (!list)
        return;
    int found = -1;
    for (int i = 0; i < list->ItemCount() && found < 0; ++i)
        if (list->ItemText(i) == name)
            found = i;
    if (found < 0)
        return;
    list->FocusList();
    if (currentIndex != found)
        list->SetItemSelected(currentIndex, false);
    // Selecting the item shows it through the list; show it here when the list did not.
    list->SetItemSelected(found, true);
    if (currentIndex != found || currentName != name)
        ShowItem(found);
    list->FocusList();
}

bool CCorvanaDoc::PreviewItem(int index) {
    ReleasePicture();
    ClearViewLayout();
    IListPane* list = panes.list;
    const FileRecord* record = list ? list->RecordAt(index) : nullptr;
    if (!record)
        return false;
    if (record->IsImage()) {
        const QString name = list->ItemText(index);
        placeholderShown = false;
        currentName = name;
        if (panes.frame)
            panes.frame->SetImageCommandsEnabled(true);
        LoadPicture(JoinPath(folderPath, name));
        return true;
    }
    ShowPlaceholder();
    currentIndex = index;
    if (panes.frame) {
        panes.frame->SetImageCommandsEnabled(false);
        panes.frame->UpdateImageStatus(record);
    }
    return false;
}

void CCorvanaDoc::StepAnimation() {
    if (!animation)
        return;
    const int count = animation->GetNumFrames();
    int next = animation->GetFrame() + 1;
    if (next >= count)
        next = 0;
    if (CxImage* frame = animation->GetFrame(next))
        animation->Copy(*frame, true, true, true);
    animation->SetFrame(next);
    NotifyImageArea();
}
