#include "imaging/FormatSignature.h"
#include "platform/NativeNames.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QString>

#include <algorithm>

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

// The format an ISO media file (ftyp box first) holds by its brands; empty for other media.
QByteArray IsoMediaFormat(const QByteArray& head) {
    if (head.size() < 16 || head.mid(4, 4) != "ftyp")
        return {};
    const quint32 boxSize = (quint32(uchar(head[0])) << 24) | (quint32(uchar(head[1])) << 16) |
                            (quint32(uchar(head[2])) << 8) | quint32(uchar(head[3]));
    QList<QByteArray> brands{head.mid(8, 4)};
    // The compatible brands follow the minor version, up to the box's end.
    for (qsizetype at = 16; at + 4 <= qMin<qsizetype>(boxSize, head.size()); at += 4)
        brands.append(head.mid(at, 4));
    if (brands.contains("crx "))
        return "raw";
    if (brands.contains("avif") || brands.contains("avis"))
        return "avif";
    for (const char* brand : {"heic", "heix", "heim", "heis", "hevc", "hevx", "mif1", "msf1"})
        if (brands.contains(brand))
            return "heif";
    return {};
}

quint32 Read32(const uchar* p, bool little) {
    return little ? quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24
                  : quint32(p[3]) | quint32(p[2]) << 8 | quint32(p[1]) << 16 | quint32(p[0]) << 24;
}

quint16 Read16(const uchar* p, bool little) {
    return little ? quint16(p[0] | p[1] << 8) : quint16(p[1] | p[0] << 8);
}

} // namespace

bool IsCameraRawTiff(QIODevice& device) {
    if (!device.seek(0))
        return false;
    const QByteArray header = device.read(16);
    if (header.size() < 16)
        return false;
    const auto* h = reinterpret_cast<const uchar*>(header.constData());
    const bool little = h[0] == 'I';
    if (Read16(h + 2, little) != 42)
        return false;
    // Canon marks its CR2 files right after the header.
    if (h[8] == 'C' && h[9] == 'R' && h[10] == 2)
        return true;
    const quint32 ifd = Read32(h + 4, little);
    constexpr int kMaxEntries = 1000;
    if (ifd < 8 || !device.seek(ifd))
        return false;
    const QByteArray countBytes = device.read(2);
    if (countBytes.size() != 2)
        return false;
    const int count = Read16(reinterpret_cast<const uchar*>(countBytes.constData()), little);
    if (count == 0 || count > kMaxEntries)
        return false;
    const QByteArray entries = device.read(qint64(count) * 12);
    if (entries.size() != qsizetype(count) * 12)
        return false;
    bool make = false, subImages = false, reduced = false, foreignCompression = false;
    for (int i = 0; i < count; ++i) {
        const auto* e = reinterpret_cast<const uchar*>(entries.constData()) + i * 12;
        const quint16 tag = Read16(e, little);
        const quint16 type = Read16(e + 2, little);
        // A SHORT value sits in the first two bytes of the value field, a LONG in all four.
        const quint32 value = type == 3 ? Read16(e + 8, little) : Read32(e + 8, little);
        switch (tag) {
        case 0xC612: // DNGVersion
            return true;
        case 0x010F: // Make
            make = true;
            break;
        case 0x014A: // SubIFDs
            subImages = true;
            break;
        case 0x00FE: // NewSubfileType
            reduced = (value & 1) != 0;
            break;
        case 0x0103: { // Compression: those of TIFF, its extensions and JPEG
            static const quint32 known[] = {1, 2,     3,     4,     5,     6,     7,
                                            8, 32773, 32946, 34712, 34925, 50000, 50001};
            foreignCompression =
                std::find(std::begin(known), std::end(known), value) == std::end(known);
            break;
        }
        default:
            break;
        }
    }
    return make && (subImages || reduced || foreignCompression);
}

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
    // JPEG XL: the bare codestream, or the container's signature box.
    if (StartsWith(head, "\xFF\x0A", 2) || StartsWith(head, "\0\0\0\x0CJXL \r\n\x87\n", 12))
        return "jxl";
    const QByteArray iso = IsoMediaFormat(head);
    if (!iso.isEmpty())
        return iso;
    // RAW files with headers of their own: Fujifilm, Olympus (TIFF with another magic number),
    // Panasonic.
    if (StartsWith(head, "FUJIFILMCCD-RAW", 15) || StartsWith(head, "IIRO", 4) ||
        StartsWith(head, "IIRS", 4) || StartsWith(head, "MMOR", 4) || StartsWith(head, "IIU\0", 4))
        return "raw";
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
    const int fd = ::open(EncodeFileName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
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
