#include "imaging/FormatSignature.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool StartsWith(const QByteArray& head, const char* signature, qsizetype length) {
    return head.size() >= length && memcmp(head.constData(), signature, size_t(length)) == 0;
}

// Whether the plugin of `format` can read the content, and then the size it reports.
bool AskPlugin(QIODevice& device, const QByteArray& format, QSize& size) {
    device.seek(0);
    QImageReader reader(&device, format);
    // The named plugin alone: no falling back to asking every plugin.
    reader.setAutoDetectImageFormat(false);
    if (!reader.canRead())
        return false;
    size = reader.size();
    return true;
}

// False when the plugin of a format without a signature would surely refuse `head`; asking a
// plugin costs far more than the read, and most files of a big folder are no picture at all.
// Wider than what Qt's plugins accept, so no picture they read is lost.
bool MayBeWithoutSignature(const QByteArray& head, const QByteArray& format) {
    if (format == "tga") {
        // An 18-byte header: a known image type and pixel depth.
        if (head.size() < 18)
            return false;
        const int type = uchar(head[2]);
        const int depth = uchar(head[16]);
        const bool knownType = type == 1 || type == 2 || type == 3 || (type >= 9 && type <= 11);
        const bool knownDepth =
            depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32;
        return knownType && knownDepth;
    }
    if (format == "wbmp") {
        // Type 0 first, written in one byte or with continuation bytes.
        return head.size() >= 4 && (head[0] == 0 || (uchar(head[0]) & 0x80) != 0);
    }
    return true;
}

} // namespace

bool MayBePicture(const QByteArray& head) {
    if (!FormatBySignature(head).isEmpty())
        return true;
    for (const QByteArray& format : FormatsWithoutSignature())
        if (MayBeWithoutSignature(head, format))
            return true;
    return false;
}

bool MayBePictureFile(int folderFd, const char* name) {
    const int fd = ::openat(folderFd, name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat st {};
    QByteArray head;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        head.resize(SignatureBytes);
        const ssize_t got = ::pread(fd, head.data(), size_t(head.size()), 0);
        head.truncate(got > 0 ? qsizetype(got) : 0);
    }
    ::close(fd);
    return !head.isEmpty() && MayBePicture(head);
}

QByteArray FormatBySignature(const QByteArray& head) {
    struct Signature {
        const char* bytes;
        qsizetype length;
        const char* format;
    };
    static const Signature signatures[] = {
        {"\xFF\xD8\xFF", 3, "jpeg"},
        {"\x89PNG\r\n\x1A\n", 8, "png"},
        {"GIF87a", 6, "gif"},
        {"GIF89a", 6, "gif"},
        {"BM", 2, "bmp"},
        {"II*\0", 4, "tiff"},
        {"MM\0*", 4, "tiff"},
        {"II+\0", 4, "tiff"},
        {"MM\0+", 4, "tiff"},
        {"\x8AMNG\r\n\x1A\n", 8, "mng"},
        {"icns", 4, "icns"},
        {"\0\0\1\0", 4, "ico"},
        {"\0\0\2\0", 4, "cur"},
        {"/* XPM", 6, "xpm"},
    };
    for (const Signature& s : signatures)
        if (StartsWith(head, s.bytes, s.length))
            return s.format;
    if (StartsWith(head, "RIFF", 4) && head.mid(8, 4) == "WEBP")
        return "webp";
    if (head.size() >= 2 && head[0] == 'P' && head[1] >= '1' && head[1] <= '6')
        return head[1] == '1' || head[1] == '4'   ? "pbm"
               : head[1] == '2' || head[1] == '5' ? "pgm"
                                                  : "ppm";
    // X bitmaps are C source; comments may come before their first definition.
    if (head.contains("#define"))
        return "xbm";
    return {};
}

const QList<QByteArray>& FormatsWithoutSignature() {
    static const QList<QByteArray> formats = {"tga", "wbmp"};
    return formats;
}

bool OpenRegularFile(QFile& file, const QString& path) {
    // Built-in resources exist only for Qt's own file access.
    if (path.startsWith(QLatin1Char(':'))) {
        file.setFileName(path);
        return QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly);
    }
    // Non-blocking, so that opening a named pipe does not wait for a writer; fstat then answers
    // for the file actually opened, without a second look-up of the path.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    file.setFileName(path);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

QSize ReadableSizeBySignature(QIODevice& device) {
    const QByteArray head = device.peek(SignatureBytes);
    const QByteArray format = FormatBySignature(head);
    // The first plugin that can read the content answers, as when every plugin is asked.
    QSize size;
    if (!format.isEmpty() && AskPlugin(device, format, size))
        return size;
    for (const QByteArray& other : FormatsWithoutSignature())
        if (MayBeWithoutSignature(head, other) && AskPlugin(device, other, size))
            return size;
    return {};
}
