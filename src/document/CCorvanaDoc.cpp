#include "document/CCorvanaDoc.h"

#include "document/PictureLoader.h"
#include "imaging/CxImage.h"
#include "imaging/ImageDecoder.h"
#include "platform/FileAttributes.h"
#include "platform/PathNames.h"
#include "platform/ShellFileOps.h"
#include "resources/Texts.h"
#include "settings/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <dirent.h>
#include <unistd.h>

namespace {

// A missing path lists one level up (not tested again); a file lists its folder.
QString NormaliseFolder(const QString& given) {
    // "a/b/.." lists "a", as a file manager shows it.
    const QString path = given.isEmpty() ? given : QDir::cleanPath(given);
    const QFileInfo info(path);
    if (info.isDir())
        return path;
    return FolderPart(path);
}

} // namespace

CCorvanaDoc::CCorvanaDoc() = default;

CCorvanaDoc::~CCorvanaDoc() {
    FreeFileList();
}

bool CCorvanaDoc::ProbeImage(const QString& path) {
    return ImageDecoder::Probe(path);
}

void CCorvanaDoc::FreeFileList() {
    transferList.clear();
    fileList.reset();
    ++listingGeneration;
}

QByteArray CCorvanaDoc::FileCopyPayload(const std::vector<FileRecord*>& records) const {
    std::vector<quint64> ids;
    ids.reserve(records.size());
    for (const FileRecord* record : records)
        ids.push_back(record->id);
    return EncodeFileCopy(quint32(::getpid()), listingGeneration, ids);
}

PayloadCheck CCorvanaDoc::TakeFileCopyPayload(const QByteArray& payload) {
    std::vector<quint64> ids;
    const PayloadCheck check =
        DecodeFileCopy(payload, quint32(::getpid()), listingGeneration, &ids);
    if (check != PayloadCheck::Ok)
        return check;
    std::vector<FileRecord*> records;
    records.reserve(ids.size());
    for (const quint64 id : ids) {
        FileRecord* found = nullptr;
        for (size_t i = 0; fileList && i < fileList->size() && !found; ++i)
            if ((*fileList)[i]->id == id)
                found = (*fileList)[i].get();
        if (!found)
            return PayloadCheck::UnknownRecord;
        records.push_back(found);
    }
    transferList = std::move(records);
    return PayloadCheck::Ok;
}

void CCorvanaDoc::NotifyImageArea() {
    const bool listMode = panes.frame && panes.frame->IsListMode();
    const bool fullView = panes.view && panes.view->IsFullView();
    IImageArea* target =
        (listMode && !fullView) ? panes.preview : static_cast<IImageArea*>(panes.view);
    if (target)
        target->RequestLayout();
}

void CCorvanaDoc::ListFolder(const QString& path) {
    const QString folder = NormaliseFolder(path);
    // The root of the file system, like a drive root, has no parent entry.
    const bool hideParent =
        folder == QLatin1String("/") || (panes.tree && panes.tree->HidesParentEntry(folder));

    currentIndex = 0;
    if (panes.frame)
        panes.frame->StopAnimationTimer();
    if (listingInProgress)
        return;
    // The new records are not shown yet, whatever their rows.
    shownRecordId = 0;
    listingInProgress = true;

    if (panes.list && panes.list->IsWorkerRunning())
        panes.list->StopWorker();
    NotifyImageArea();

    FreeFileList();
    fileList = std::make_unique<FileList>();
    folderPath = folder;
    hasParentEntry = false;

    const bool listHidden = Settings::HideFile();
    const bool imagesOnly = Settings::ImageFileView();

    const QByteArray encoded = QFile::encodeName(folder);
    if (DIR* dir = opendir(encoded.constData())) {
        while (const dirent* entry = readdir(dir)) {
            const char* raw = entry->d_name;
            const bool isDot = raw[0] == '.' && raw[1] == '\0';
            const bool isDotDot = raw[0] == '.' && raw[1] == '.' && raw[2] == '\0';
            if (hideParent && isDotDot)
                continue;

            // Keep the window responsive while a large folder is listed.
            QCoreApplication::processEvents();

            if (isDot)
                continue;
            const QString name = QFile::decodeName(raw);
            const QString entryPath = JoinPath(folder, name);
            const FileAttributes info = FileAttributes::Read(entryPath);
            const bool hidden = info.hidden;
            if (info.isFolder) {
                if (hidden)
                    continue;
            } else if (hidden && !listHidden) {
                continue;
            }

            auto record = std::make_unique<FileRecord>();
            record->name = name;
            record->path = entryPath;
            if (info.isFolder) {
                record->kind = texts::KindFolder.toString();
            } else {
                const bool image = ProbeImage(record->path);
                if (imagesOnly && !image)
                    continue;
                record->kind = (image ? texts::KindImage : texts::KindOther).toString();
                record->size = qint64(info.size);
            }
            record->created = info.created;
            record->accessed = info.accessed;
            record->modified = info.modified;
            record->hidden = hidden;
            record->readOnly = info.readOnly;
            hasParentEntry = hasParentEntry || isDotDot;
            fileList->push_back(std::move(record));
        }
        closedir(dir);
    }

    if (panes.list)
        panes.list->ShowRecords();
    else
        listingInProgress = false;
}

int CCorvanaDoc::TransferFile(const QString& source, const QString& target) {
    const bool move =
        (panes.list && panes.list->IsCutSelection()) || (panes.tree && panes.tree->IsCutPending());
    return ShellFileOps::Transfer(source, target, move);
}
