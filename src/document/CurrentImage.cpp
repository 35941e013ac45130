// The document's shown picture: the selected item, an image named by path, or the placeholder.
#include "document/CurrentImage.h"

#include "document/CCorvanaDoc.h"

#include "document/DocumentEvents.h"
#include "document/FolderModel.h"
#include "document/PictureCache.h"
#include "document/PictureLoader.h"
#include "document/PlaceholderLocation.h"
#include "imaging/CxImage.h"
#include "imaging/ImageDecoder.h"
#include "imaging/ImageGeometry.h"
#include "imaging/TiffPages.h"
#include "imaging/WebpAnimation.h"
#include "platform/NativeFiles.h"
#include "platform/PathNames.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr int kAnimationPeriodMs = 100;
// The preview pane is small: a picture it alone shows is decoded to cover this box, which the
// decoder's DCT scaling makes several times faster than a full decode of a large photo.
constexpr QSize kPreviewDecodeBox(1024, 1024);
// Pictures are decoded ahead to this box while actual size shows the whole picture: a fitted
// picture shows at once, the whole one follows.
constexpr QSize kAheadBoxAtActualSize(1920, 1200);

// How long the animation's current frame shows: a WebP's own delay, where browsers too show a
// delay of 10 ms or less as 100 ms; the fixed period for GIFs.
int FramePeriodMs(const CxImage& animation) {
    if (!animation.IsWebpAnimation())
        return kAnimationPeriodMs;
    const int delay = animation.GetFrameDelay(std::max(animation.GetFrame(), 0));
    return delay > 10 ? delay : kAnimationPeriodMs;
}

// GIFs are recognised by the extension of the file name, in any letter case.
bool HasGifExtension(const QString& path) {
    const QString name = EntryName(path);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 && name.mid(dot + 1).toUpper() == QLatin1String("GIF");
}

// Played from all its frames: a GIF by its name, a WebP by its header (most WebPs are still).
bool IsAnimationFile(const QString& path) {
    if (HasGifExtension(path))
        return true;
    QFile file;
    return OpenPath(file, path, QIODevice::ReadOnly) &&
           WebpAnimation::IsAnimated(file.read(WebpAnimation::HeadBytes));
}

// A picture fills the window: the large or the full view, where one steps through pictures.
bool PictureFillsWindow(bool listMode, bool fullView) {
    return !listMode || fullView;
}

// What a still picture is decoded to cover: the preview pane's box, the view's (the screen), or
// an invalid size for the whole picture.
QSize StillBox(bool listMode, bool fullView, QSize viewBox) {
    // The preview pane is small, and a view mostly shows a picture fitted to the screen: a
    // DCT-scaled decode to that size is several times cheaper than the whole picture, which
    // comes only when actual size or panning needs it.
    return PictureFillsWindow(listMode, fullView) ? viewBox : kPreviewDecodeBox;
}

// The paths of the next and the previous picture of the list around `row`, wrapping; a GIF plays
// from its own frames and is not decoded ahead.
QStringList NeighbourPaths(const CCorvanaDoc& doc, int row) {
    const int count = doc.ItemCount();
    auto still = [&](int i) {
        const FileRecord* r = doc.RecordAt(i);
        return r && r->IsImage() && !HasGifExtension(doc.ItemText(i)) && i != row;
    };
    QStringList paths;
    for (const int direction : {1, -1}) {
        for (int step = 1; step < count; ++step) {
            const int i = ((row + direction * step) % count + count) % count;
            if (still(i)) {
                paths << JoinPath(doc.folderPath, doc.ItemText(i));
                break;
            }
        }
    }
    paths.removeDuplicates();
    return paths;
}

} // namespace

CurrentImage::CurrentImage(CCorvanaDoc& document) : doc(document) {}

CurrentImage::~CurrentImage() = default;

void CurrentImage::FollowRename(const QString& from, const QString& to) {
    if (!placeholderShown && currentPath == from) {
        currentPath = to;
        currentName = EntryName(to);
    }
    if (installedPath == from)
        installedPath = to;
}

void CurrentImage::NotifyImageArea() {
    Q_EMIT doc.Events().layoutRequested(doc.ListMode() && !doc.FullView()
                                            ? DocumentEvents::ImageArea::Preview
                                            : DocumentEvents::ImageArea::View);
}

PictureCache& CurrentImage::Cache() {
    if (!cache) {
        cache = std::make_unique<PictureCache>();
        // A step onto a picture whose decode ahead was under way shows it when it arrives.
        QObject::connect(
            cache.get(), &PictureCache::decoded, cache.get(), [this](const QString& path) {
                if (path != currentPath || installedPath == path || placeholderShown || animation)
                    return;
                if (const auto held = cache->Find(
                        path, StillBox(doc.ListMode(), doc.FullView(), doc.DecodeBox())))
                    ShowDecodedAhead(*held);
            });
    }
    return *cache;
}

void CurrentImage::ShowDecodedAhead(const PictureCacheEntry& held) {
    // The loader's decode of the same picture is not needed any more.
    if (loader)
        loader->Cancel();
    LoadedPicture loaded;
    loaded.path = held.path;
    loaded.still = held.still;
    loaded.naturalSize = held.naturalSize;
    loaded.reduced = held.reduced;
    fullPictureRequested = !held.reduced;
    InstallPicture(loaded);
}

void CurrentImage::DecodeAhead() {
    if (!PictureFillsWindow(doc.ListMode(), doc.FullView()) || placeholderShown || animation ||
        picture.isNull() || installedPath != currentPath)
        return;
    const int row = doc.CurrentRow();
    if (row < 0 || JoinPath(doc.folderPath, doc.ItemText(row)) != currentPath)
        return;
    const QSize box = StillBox(doc.ListMode(), doc.FullView(), doc.DecodeBox());
    // Held for a step back onto it.
    if (!Cache().Find(currentPath, {}))
        Cache().Keep(currentPath, picture, pictureSize, pictureReduced,
                     box.isValid() ? box : pictureSize);
    QStringList ahead = NeighbourPaths(doc, row);
    // A step backward (onto the picture before the one shown last): the previous picture first.
    const QStringList before = Cache().Wanted();
    if (const int lastRow = before.isEmpty() ? -1 : doc.RowOfPath(before[0]);
        lastRow >= 0 && ahead.size() == 2) {
        const QStringList around = NeighbourPaths(doc, lastRow);
        if (around.size() == 2 && around[1] == currentPath && around[0] != currentPath)
            ahead = {ahead[1], ahead[0]};
    }
    Cache().Prefetch(currentPath, ahead, box.isValid() ? box : kAheadBoxAtActualSize);
}

QString CurrentImage::PlaceholderPath() {
    return PlaceholderLocation(QCoreApplication::applicationDirPath());
}

QImage CurrentImage::DisplayImage() const {
    return animation ? animation->Image() : picture;
}

QImage CurrentImage::ViewImage() {
    // The large or full view shows a picture whose neighbours are not on their way yet (it has
    // just been entered): they are decoded ahead once this layout is over.
    if (cache && PictureFillsWindow(doc.ListMode(), doc.FullView()) &&
        installedPath == currentPath && cache->Wanted().value(0) != currentPath)
        QMetaObject::invokeMethod(
            cache.get(), [this] { DecodeAhead(); }, Qt::QueuedConnection);
    return DisplayImage();
}

void CurrentImage::NeedFullPicture() {
    // Once: the whole picture is on its way or the request has been overtaken.
    if (!pictureReduced || animation || fullPictureRequested || currentPath.isEmpty())
        return;
    fullPictureRequested = true;
    Loader().Request(currentPath, PictureLoader::Kind::Still);
}

QSize CurrentImage::DisplaySize() const {
    return animation ? QSize(animation->GetWidth(), animation->GetHeight()) : pictureSize;
}

PictureLoader& CurrentImage::Loader() {
    if (!loader) {
        PictureCache* ahead = &Cache();
        loader = std::make_unique<PictureLoader>();
        // Decodes ahead wait while the shown picture decodes (told from the decoding thread).
        QObject::connect(
            loader.get(), &PictureLoader::decodingChanged, loader.get(),
            [ahead](bool decoding) { ahead->SetHeld(decoding); }, Qt::DirectConnection);
        QObject::connect(
            loader.get(), &PictureLoader::ready, loader.get(),
            [this](const std::shared_ptr<LoadedPicture>& loaded) { InstallPicture(*loaded); });
        QObject::connect(
            loader.get(), &PictureLoader::pendingChanged, loader.get(),
            [this](bool pending) { Q_EMIT doc.Events().pictureLoadingChanged(pending); });
    }
    return *loader;
}

void CurrentImage::WaitForPicture() {
    if (loader)
        loader->Wait();
}

bool CurrentImage::PictureLoading() const {
    return loader && loader->IsPending();
}

void CurrentImage::DecodeStill(const QString& path) {
    const QSize box = StillBox(doc.ListMode(), doc.FullView(), doc.DecodeBox());
    // Decoded ahead: shown at once.
    if (const auto held = Cache().Find(path, box)) {
        ShowDecodedAhead(*held);
        return;
    }
    fullPictureRequested = !box.isValid();
    Loader().Request(path, PictureLoader::Kind::Still, box);
}

void CurrentImage::InstallPicture(LoadedPicture& loaded) {
    if (loaded.path != currentPath)
        return;
    const bool same =
        !animation && !picture.isNull() && !loaded.animation && installedPath == loaded.path;
    ReleasePicture();
    installedPath = loaded.path;
    // The same picture in more detail keeps its place in the view.
    if (!same)
        ClearViewLayout();
    if (loaded.animation) {
        animation = std::move(loaded.animation);
        Q_EMIT doc.Events().animationStarted(FramePeriodMs(*animation));
    } else {
        picture = std::move(loaded.still);
        pictureSize = loaded.naturalSize;
        pictureReduced = loaded.reduced;
        Cache().SetLargeShown(PictureCache::IsLarge(picture.size()));
        // The neighbours are decoded once this step is over.
        if (!same && PictureFillsWindow(doc.ListMode(), doc.FullView())) {
            QMetaObject::invokeMethod(
                &Cache(), [this] { DecodeAhead(); }, Qt::QueuedConnection);
        }
    }
    NotifyImageArea();
    Q_EMIT doc.Events().imageStatusChanged(nullptr);
}

int CurrentImage::DisplayBpp() const {
    return animation ? animation->GetBpp() : (picture.isNull() ? 0 : picture.depth());
}

bool CurrentImage::StopAnimation() {
    if (!animation)
        return false;
    Q_EMIT doc.Events().animationStopped();
    animation.reset();
    return true;
}

void CurrentImage::ReleasePicture() {
    StopAnimation();
    if (cache)
        cache->SetLargeShown(false);
    picture = QImage();
    pictureSize = QSize();
    pictureReduced = false;
}

void CurrentImage::ClearViewLayout() {
    Q_EMIT doc.Events().layoutMemoryCleared();
}

void CurrentImage::LoadPicture(const QString& path) {
    // What is shown stays until the new picture has been decoded; an animation stops at once.
    if (StopAnimation()) {
        picture = QImage();
        pictureSize = QSize();
    }
    // A large picture held whole gives way to a fitted copy while the next one decodes: the
    // decode may take the next picture's whole size, and two at once would double the peak.
    // The copy shows in the layout of the whole one until the next picture arrives.
    if (path != installedPath && !pictureReduced && PictureCache::IsLarge(picture.size())) {
        picture = picture.scaled(FitSize(picture.size(), kAheadBoxAtActualSize),
                                 Qt::IgnoreAspectRatio, Qt::FastTransformation);
        NotifyImageArea();
    }
    currentPath = path;
    shownPage = 0;
    if (IsAnimationFile(path)) {
        loadedType = CxImage::GetTypeIdFromName(QFileInfo(path).suffix());
        Loader().Request(path, PictureLoader::Kind::Animation);
    } else {
        DecodeStill(path);
    }
}

void CurrentImage::ShowItem(int index) {
    if (index < 0 || index > doc.ItemCount())
        return;
    const int selected = doc.SelectedCount(3);
    if (selected >= 3) {
        doc.multiSelected = true;
        return;
    }
    if (selected == 2)
        return;
    const FileRecord* record = doc.RecordAt(index);
    if (!record)
        return;
    if (!record->IsImage()) {
        ShowPlaceholder();
        doc.SetCurrentRow(index);
        shownRecordId = record->id;
        Q_EMIT doc.Events().imageCommandsEnabled(false);
        Q_EMIT doc.Events().imageStatusChanged(record);
        return;
    }
    const QString name = doc.ItemText(index);
    placeholderShown = false;
    currentName = name;
    Q_EMIT doc.Events().imageCommandsEnabled(true);
    LoadPicture(JoinPath(doc.folderPath, name));

    doc.SetCurrentRow(index);
    shownRecordId = record->id;
    doc.multiSelected = false;
    Q_EMIT doc.Events().imageStatusChanged(record);
}

void CurrentImage::ShowPlaceholder() {
    placeholderShown = true;
    shownRecordId = 0;
    // Our own small picture: decoded here, and no picture on its way may replace it.
    if (loader)
        loader->Cancel();
    ReleasePicture();
    ClearViewLayout();
    currentPath = PlaceholderPath();
    installedPath = currentPath;
    picture = ImageDecoder::Decode(currentPath);
    pictureSize = picture.size();
    NotifyImageArea();
}

bool CurrentImage::ShowPath(const QString& path) {
    shownRecordId = 0;
    placeholderShown = false;
    Q_EMIT doc.Events().imageCommandsEnabled(true);
    LoadPicture(path);
    return true;
}

void CurrentImage::ReloadCurrent() {
    // The placeholder keeps the image commands off.
    Q_EMIT doc.Events().imageCommandsEnabled(!placeholderShown);
    if (placeholderShown) {
        NotifyImageArea();
    } else {
        // Read again: not the picture decoded ahead.
        Cache().Forget(currentPath);
        LoadPicture(currentPath);
    }
}

bool CurrentImage::IsShown(int index) const {
    const FileRecord* record = doc.RecordAt(index);
    return record && record->id == shownRecordId;
}

void CurrentImage::StepAnimation() {
    if (!animation)
        return;
    const int count = animation->GetNumFrames();
    int next = animation->GetFrame() + 1;
    if (next >= count)
        next = 0;
    if (CxImage* frame = animation->GetFrame(next))
        animation->Copy(*frame, true, true, true);
    animation->SetFrame(next);
    if (animation->IsWebpAnimation())
        Q_EMIT doc.Events().animationStarted(FramePeriodMs(*animation));
    NotifyImageArea();
}

bool CurrentImage::StepPage(int delta) {
    if (placeholderShown || animation || currentPath.isEmpty())
        return false;
    const int page = std::clamp(shownPage + delta, 0, std::max(TiffPageCount(currentPath) - 1, 0));
    if (page == shownPage)
        return false;
    // A page is small next to a photo: decoded here, and the first page on its way gives way.
    QImage image = DecodeTiffPage(currentPath, page);
    if (image.isNull())
        return false;
    if (loader)
        loader->Cancel();
    shownPage = page;
    picture = std::move(image);
    pictureSize = picture.size();
    pictureReduced = false;
    fullPictureRequested = true;
    ClearViewLayout();
    NotifyImageArea();
    Q_EMIT doc.Events().imageStatusChanged(nullptr);
    return true;
}
