/*
 * Builds EXIF blocks in the APP1 layout, either from field lists or by copying directories out of
 * a TIFF file. TiffReader reads one directory's entries and their values from a device, ExifOfTiff
 * sorts them into camera fields, EXIF fields and GPS fields, and ComposeExif lays out the first
 * directory, then the EXIF and GPS directories, each followed by its long values, and sets the
 * pointer entries to their offsets. Offsets inside a block count from the TIFF header, not from
 * the "Exif\0\0" prefix. The other entry points only check for a TIFF header and put the prefix in
 * front.
 */
#include "imaging/ExifBlock.h"

#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace {

// The length is given because the literal holds NUL bytes, which would otherwise end it.
const QByteArray kExifHeader("Exif\0\0", 6);

// ComposeExif writes new values for the EXIF and GPS pointers. ExifOfTiff copies no interop
// directory, so it drops the interop pointer, and it drops the maker note.
constexpr quint16 kExifPointer = 0x8769;
constexpr quint16 kGpsPointer = 0x8825;
constexpr quint16 kInteropPointer = 0xA005;
constexpr quint16 kMakerNote = 0x927C;
constexpr quint16 kIccProfile = 0x8773;
// Readers cap an EXIF block at 64 KB (a JPEG segment's size); no one value may take it all.
constexpr quint32 kMaxValueBytes = 32 * 1024;
// The first directory is read with this cap so that an ICC profile fits; its camera fields must
// still fit kMaxValueBytes.
constexpr quint32 kMaxProfileBytes = 4 << 20;
// A larger entry count in the file is cut to this.
constexpr int kMaxEntries = 1024;

// The fields of a TIFF file's first directory that describe the camera and the shot, not the
// stored picture.
bool IsCameraField(quint16 tag) {
    switch (tag) {
    case 0x010E: // ImageDescription
    case 0x010F: // Make
    case 0x0110: // Model
    case 0x0112: // Orientation
    case 0x0131: // Software
    case 0x0132: // DateTime
    case 0x013B: // Artist
    case 0x8298: // Copyright
        return true;
    default:
        return false;
    }
}

// Returns 0 for an unknown type, and Read skips such entries.
quint32 TypeBytes(quint16 type) {
    switch (type) {
    case 1: // BYTE
    case 2: // ASCII
    case 6: // SBYTE
    case 7: // UNDEFINED
        return 1;
    case 3: // SHORT
    case 8: // SSHORT
        return 2;
    case 4:  // LONG
    case 9:  // SLONG
    case 11: // FLOAT
    case 13: // IFD
        return 4;
    case 5:  // RATIONAL
    case 10: // SRATIONAL
    case 12: // DOUBLE
        return 8;
    default:
        return 0;
    }
}

QByteArray U16(bool bigEndian, quint16 v) {
    QByteArray b(2, '\0');
    bigEndian ? qToBigEndian(v, b.data()) : qToLittleEndian(v, b.data());
    return b;
}

QByteArray U32(bool bigEndian, quint32 v) {
    QByteArray b(4, '\0');
    bigEndian ? qToBigEndian(v, b.data()) : qToLittleEndian(v, b.data());
    return b;
}

// Counts the 2-byte count, 12 bytes per entry, the 4-byte next offset, and each value over 4 bytes
// padded to even length: one SHORT plus a 21-byte ASCII gives 2 + 24 + 4 + 22 = 52.
quint32 DirectoryBytes(const std::vector<TiffField>& fields) {
    quint32 bytes = 2 + 12 * quint32(fields.size()) + 4;
    for (const TiffField& f : fields)
        if (f.value.size() > 4)
            bytes += quint32(f.value.size() + f.value.size() % 2);
    return bytes;
}

// The directory written at `at`, its long values right after it, no directory after it.
QByteArray Directory(bool bigEndian, const std::vector<TiffField>& fields, quint32 at) {
    QByteArray entries = U16(bigEndian, quint16(fields.size()));
    QByteArray values;
    // Long values start right after the next-directory offset, so they share the base that
    // DirectoryBytes assumes.
    quint32 valueAt = at + 2 + 12 * quint32(fields.size()) + 4;
    for (const TiffField& f : fields) {
        entries += U16(bigEndian, f.tag) + U16(bigEndian, f.type) + U32(bigEndian, f.count);
        if (f.value.size() <= 4) {
            // Values of up to 4 bytes sit left-aligned in the entry's value field, padded with
            // zeros.
            entries += f.value + QByteArray(4 - f.value.size(), '\0');
        } else {
            // Points at this value's place in the value area; odd sizes were padded, so every
            // offset stays even.
            entries += U32(bigEndian, valueAt + quint32(values.size()));
            values += f.value;
            if (f.value.size() % 2)
                values += '\0';
        }
    }
    // A next offset of 0 ends the chain; ComposeExif reaches the other directories through
    // pointers only.
    return entries + U32(bigEndian, 0) + values;
}

void SortByTag(std::vector<TiffField>& fields) {
    // Entries must come in ascending tag order. Being stable, the sort keeps duplicate tags in the
    // order they were given.
    std::stable_sort(fields.begin(), fields.end(),
                     [](const TiffField& a, const TiffField& b) { return a.tag < b.tag; });
}

class TiffReader {
public:
    TiffReader(QIODevice& device, bool bigEndian) : device(device), bigEndian(bigEndian) {}

    quint16 U16At(const QByteArray& b, qsizetype at) const {
        const auto* p = b.constData() + at;
        return bigEndian ? qFromBigEndian<quint16>(p) : qFromLittleEndian<quint16>(p);
    }
    quint32 U32At(const QByteArray& b, qsizetype at) const {
        const auto* p = b.constData() + at;
        return bigEndian ? qFromBigEndian<quint32>(p) : qFromLittleEndian<quint32>(p);
    }

    // The entries of the directory at `at` with their values; those whose values lie beyond
    // the file or are larger than `maxBytes` are left out.
    std::vector<TiffField> Read(quint32 at, quint32 maxBytes = kMaxValueBytes) {
        std::vector<TiffField> fields;
        // A seek past the file's end may succeed on some devices, so the size is checked first.
        if (at >= device.size() || !device.seek(at))
            return fields;
        const QByteArray countBytes = device.read(2);
        if (countBytes.size() < 2)
            return fields;
        const int count = std::min<int>(U16At(countBytes, 0), kMaxEntries);
        const QByteArray entries = device.read(qint64(count) * 12);
        // A short read yields only the whole entries it holds.
        for (int i = 0; i + 1 <= entries.size() / 12; ++i) {
            const qsizetype e = qsizetype(i) * 12;
            TiffField f{U16At(entries, e), U16At(entries, e + 2), U32At(entries, e + 4), {}};
            const quint32 unit = TypeBytes(f.type);
            // Dividing avoids overflow in unit * count: 0x40000000 RATIONALs would wrap to 0 bytes
            // in 32 bits.
            if (unit == 0 || f.count == 0 || f.count > maxBytes / unit)
                continue;
            const quint32 bytes = unit * f.count;
            if (bytes <= 4) {
                f.value = entries.mid(e + 8, bytes);
            } else {
                // The value field then holds an offset from the file's start. The entries are
                // already in memory, so seeking for this value disturbs nothing.
                const quint32 valueAt = U32At(entries, e + 8);
                if (valueAt >= device.size() || !device.seek(valueAt))
                    continue;
                f.value = device.read(bytes);
                if (f.value.size() != qsizetype(bytes))
                    continue;
            }
            fields.push_back(std::move(f));
        }
        return fields;
    }

private:
    QIODevice& device;
    bool bigEndian;
};

// The public makers below encode with bigEndian false, so their fields fit only a little-endian
// block.
TiffField LittleEndianField(quint16 tag, quint16 type, quint32 count, QByteArray value) {
    return TiffField{tag, type, count, std::move(value)};
}

} // namespace

TiffField AsciiField(quint16 tag, const QByteArray& text) {
    // The count includes the terminating NUL: "abc" gives count 4, stored inline.
    const QByteArray value = text + '\0';
    return LittleEndianField(tag, 2, quint32(value.size()), value);
}

TiffField ShortField(quint16 tag, quint16 value) {
    return LittleEndianField(tag, 3, 1, U16(false, value));
}

TiffField RationalsField(quint16 tag, const std::vector<double>& values) {
    QByteArray bytes;
    for (const double v : values) {
        // Enough digits for a shutter time of 1/8000 s or a second of arc.
        constexpr quint32 kDenominator = 10000;
        // Each value becomes n/10000, and negatives become 0: an f-number of 2.8 is stored as
        // 28000/10000.
        const double scaled = std::round(std::max(v, 0.0) * kDenominator);
        // The cap keeps the cast within quint32; 400000 and above all give 4000000000/10000.
        const quint32 numerator = scaled >= 4e9 ? 4'000'000'000u : quint32(scaled);
        bytes += U32(false, numerator) + U32(false, kDenominator);
    }
    return LittleEndianField(tag, 5, quint32(values.size()), bytes);
}

QByteArray ComposeExif(bool bigEndian, const std::vector<TiffField>& first,
                       const std::vector<TiffField>& exif, const std::vector<TiffField>& gps) {
    // Any pointer entries passed in are dropped. They are added back only for non-empty
    // directories, with a placeholder value fixed below.
    std::vector<TiffField> zero;
    for (const TiffField& f : first)
        if (f.tag != kExifPointer && f.tag != kGpsPointer)
            zero.push_back(f);
    if (!exif.empty())
        zero.push_back({kExifPointer, 4, 1, U32(bigEndian, 0)});
    if (!gps.empty())
        zero.push_back({kGpsPointer, 4, 1, U32(bigEndian, 0)});
    if (zero.empty())
        return {};
    std::vector<TiffField> sortedExif = exif, sortedGps = gps;
    SortByTag(zero);
    SortByTag(sortedExif);
    SortByTag(sortedGps);
    // The header takes 8 bytes and the first directory starts at 8. For 3 SHORTs plus the EXIF
    // pointer, that is 2 + 48 + 4 = 54, so exifAt is 62. With no EXIF directory, gpsAt equals
    // exifAt.
    const quint32 exifAt = 8 + DirectoryBytes(zero);
    const quint32 gpsAt = exifAt + (exif.empty() ? 0 : DirectoryBytes(sortedExif));
    // Pointer values are 4 bytes, stored inline, so filling them in leaves the sizes behind exifAt
    // and gpsAt unchanged.
    for (TiffField& f : zero) {
        if (f.tag == kExifPointer)
            f.value = U32(bigEndian, exifAt);
        else if (f.tag == kGpsPointer)
            f.value = U32(bigEndian, gpsAt);
    }
    // Only the pointers and headers are encoded here. The other fields' values are copied as given
    // and must already be in this byte order.
    QByteArray block = kExifHeader + (bigEndian ? QByteArray("MM\0*", 4) : QByteArray("II*\0", 4)) +
                       U32(bigEndian, 8) + Directory(bigEndian, zero, 8);
    if (!sortedExif.empty())
        block += Directory(bigEndian, sortedExif, exifAt);
    if (!sortedGps.empty())
        block += Directory(bigEndian, sortedGps, gpsAt);
    return block;
}

QByteArray ExifOfTiff(QIODevice& device, QByteArray* icc) {
    if (icc)
        icc->clear();
    if (!device.seek(0))
        return {};
    const QByteArray header = device.read(8);
    const bool bigEndian = header.startsWith(QByteArray("MM\0*", 4));
    if (header.size() < 8 || (!bigEndian && !header.startsWith(QByteArray("II*\0", 4))))
        return {};
    TiffReader reader(device, bigEndian);
    std::vector<TiffField> first, exif, gps;
    // Read's larger cap applies to the first directory only; sub-directories keep kMaxValueBytes.
    for (TiffField& f : reader.Read(reader.U32At(header, 4), kMaxProfileBytes)) {
        // A profile is taken only as UNDEFINED or BYTE data.
        if (f.tag == kIccProfile && icc && (f.type == 7 || f.type == 1))
            *icc = f.value;
        else if ((f.tag == kExifPointer || f.tag == kGpsPointer) && f.value.size() == 4 &&
                 (f.type == 4 || f.type == 13)) {
            std::vector<TiffField>& into = f.tag == kExifPointer ? exif : gps;
            // Pointers nested in a sub-directory are not followed but dropped, together with maker
            // notes.
            for (TiffField& g : reader.Read(reader.U32At(f.value, 0)))
                if (g.tag != kMakerNote && g.tag != kInteropPointer && g.tag != kExifPointer &&
                    g.tag != kGpsPointer)
                    into.push_back(std::move(g));
        } else if (IsCameraField(f.tag) && f.value.size() <= qsizetype(kMaxValueBytes))
            first.push_back(std::move(f));
    }
    // Only the orientation is no EXIF worth telling.
    const bool onlyOrientation = first.size() == 1 && first.front().tag == 0x0112;
    if (exif.empty() && gps.empty() && (first.empty() || onlyOrientation))
        return {};
    return ComposeExif(bigEndian, first, exif, gps);
}

QByteArray ExifOfTiffStructure(const QByteArray& tiff) {
    // A prefixed input is returned as it is, but only when a TIFF header follows the prefix.
    if (tiff.startsWith(kExifHeader))
        return ExifOfTiffStructure(tiff.mid(kExifHeader.size())).isEmpty() ? QByteArray() : tiff;
    if (!tiff.startsWith(QByteArray("MM\0*", 4)) && !tiff.startsWith(QByteArray("II*\0", 4)))
        return {};
    return kExifHeader + tiff;
}

QByteArray ExifOfOffsetItem(const QByteArray& item) {
    if (item.size() < 4)
        return {};
    const quint32 offset = qFromBigEndian<quint32>(item.constData());
    // size is at least 4 here, so size - 4 cannot wrap. A 10-byte item allows offsets up to 6, and
    // offset 6 gives an empty remainder and so an empty block.
    if (offset > quint32(item.size()) - 4)
        return {};
    return ExifOfTiffStructure(item.mid(4 + offset));
}
