/*
 * Gathers the rows of the picture information dialog. File rows come from FileAttributes and path
 * helpers, and picture rows from the decoders, a signature check and QImageReader. EXIF rows are
 * read with libexif, and the ICC profile description is parsed from its tag table by hand.
 * InformationText then flattens the sections into plain text.
 */
#include "imaging/PictureInformation.h"

#include "imaging/FormatSignature.h"
#include "imaging/ImageDecoder.h"
#include "imaging/JpegHeader.h"
#include "platform/FileAttributes.h"
#include "platform/NativeFiles.h"
#include "platform/NativeNames.h"
#include "platform/PathNames.h"
#include "resources/InfoTexts.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <libexif/exif-data.h>
#include <memory>
#include <optional>

namespace {

using ExifDataPtr = std::unique_ptr<ExifData, decltype(&exif_data_unref)>;

QString Text(QStringView s) {
    return s.toString();
}

// Zero seconds counts as no date, as does an invalid time, and both show as None.
QString DateText(qint64 seconds) {
    const QDateTime time = seconds != 0 ? QDateTime::fromSecsSinceEpoch(seconds) : QDateTime();
    return time.isValid() ? time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                          : Text(infotexts::None);
}

// A number as short as it reads: 2.8, 8, 0.5.
QString Short(double value) {
    // Four significant digits with 'g' drop trailing zeros: 2.80 gives "2.8", and 8.0 gives "8".
    return QString::number(value, 'g', 4);
}

// Wraps libexif data, with the byte order read once. Each accessor gives empty, -1 or nullopt when
// the IFD or entry is missing, has another format, or is too short, so callers test the sign or
// emptiness.
class ExifReader {
public:
    explicit ExifReader(ExifData* data) : data(data), order(exif_data_get_byte_order(data)) {}

    ExifEntry* Entry(ExifIfd ifd, int tag) const {
        return data->ifd[ifd] ? exif_content_get_entry(data->ifd[ifd], ExifTag(tag)) : nullptr;
    }
    QString Ascii(ExifIfd ifd, int tag) const {
        const ExifEntry* e = Entry(ifd, tag);
        if (!e || e->format != EXIF_FORMAT_ASCII || !e->data || e->size == 0)
            return {};
        // Stops at the first NUL within the entry's size, so padded strings lose their padding.
        return QString::fromUtf8(reinterpret_cast<const char*>(e->data),
                                 qstrnlen(reinterpret_cast<const char*>(e->data), e->size))
            .trimmed();
    }
    // The index-th rational of an entry; negative when there is none.
    double Rational(ExifIfd ifd, int tag, unsigned index = 0) const {
        const ExifEntry* e = Entry(ifd, tag);
        // Both the component count and the byte size are checked before reading the 8-byte
        // rational at index * 8.
        if (!e || !e->data || index >= e->components)
            return -1;
        if (e->format == EXIF_FORMAT_RATIONAL && e->size >= 8 * (index + 1)) {
            const ExifRational r = exif_get_rational(e->data + 8 * index, order);
            // A zero denominator gives -1, the same as an absent value.
            return r.denominator ? double(r.numerator) / r.denominator : -1;
        }
        if (e->format == EXIF_FORMAT_SRATIONAL && e->size >= 8 * (index + 1)) {
            const ExifSRational r = exif_get_srational(e->data + 8 * index, order);
            return r.denominator ? double(r.numerator) / r.denominator : -1;
        }
        return -1;
    }
    // A SHORT or LONG; negative when there is none.
    long long Number(ExifIfd ifd, int tag) const {
        const ExifEntry* e = Entry(ifd, tag);
        if (!e || !e->data || e->components < 1)
            return -1;
        if (e->format == EXIF_FORMAT_SHORT && e->size >= 2)
            return exif_get_short(e->data, order);
        if (e->format == EXIF_FORMAT_LONG && e->size >= 4)
            return exif_get_long(e->data, order);
        return -1;
    }
    // Degrees of a GPS coordinate (degrees, minutes, seconds), negative to the south and west.
    std::optional<double> Coordinate(int refTag, int valueTag) const {
        const double d = Rational(EXIF_IFD_GPS, valueTag, 0);
        const double m = Rational(EXIF_IFD_GPS, valueTag, 1);
        const double s = Rational(EXIF_IFD_GPS, valueTag, 2);
        if (d < 0 || m < 0 || s < 0)
            return std::nullopt;
        const QString ref = Ascii(EXIF_IFD_GPS, refTag).toUpper();
        const double degrees = d + m / 60.0 + s / 3600.0;
        // For example, 48/1, 51/1 and 30/1 with ref "S" give -(48 + 0.85 + 0.008333) = -48.858333.
        return ref == QLatin1String("S") || ref == QLatin1String("W") ? -degrees : degrees;
    }

private:
    ExifData* data;
    ExifByteOrder order;
};

} // namespace

QList<InfoRow> ExifRows(const QByteArray& app1) {
    QList<InfoRow> rows;
    // The payload must begin with "Exif\0\0". libexif is given the whole APP1 payload, header
    // included.
    if (app1.size() < 6 || !app1.startsWith(QByteArray("Exif\0\0", 6)))
        return rows;
    ExifDataPtr data(exif_data_new(), exif_data_unref);
    if (!data)
        return rows;
    exif_data_load_data(data.get(), reinterpret_cast<const unsigned char*>(app1.constData()),
                        unsigned(app1.size()));
    const ExifReader exif(data.get());
    // Empty values are dropped, so every missing entry leaves no row.
    auto add = [&](QStringView label, const QString& value) {
        if (!value.isEmpty())
            rows.append({label.toString(), value});
    };
    add(infotexts::Make, exif.Ascii(EXIF_IFD_0, EXIF_TAG_MAKE));
    add(infotexts::Model, exif.Ascii(EXIF_IFD_0, EXIF_TAG_MODEL));
    add(infotexts::Lens, exif.Ascii(EXIF_IFD_EXIF, 0xa434)); // LensModel
    if (const double t = exif.Rational(EXIF_IFD_EXIF, EXIF_TAG_EXPOSURE_TIME); t > 0)
        add(infotexts::Exposure,
            infotexts::Seconds.toString().arg(
                t < 1 ? QStringLiteral("1/%1").arg(std::lround(1.0 / t)) : Short(t)));
    if (const double f = exif.Rational(EXIF_IFD_EXIF, EXIF_TAG_FNUMBER); f > 0)
        add(infotexts::FNumber, QStringLiteral("f/%1").arg(Short(f)));
    if (const long long iso = exif.Number(EXIF_IFD_EXIF, EXIF_TAG_ISO_SPEED_RATINGS); iso > 0)
        add(infotexts::Iso, QString::number(iso));
    if (const double mm = exif.Rational(EXIF_IFD_EXIF, EXIF_TAG_FOCAL_LENGTH); mm > 0)
        add(infotexts::FocalLength, QStringLiteral("%1 mm").arg(Short(mm)));
    // "2024:05:01 12:34:56" as a date.
    QString taken = exif.Ascii(EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_ORIGINAL);
    // Only the two date colons become dashes: "2024:05:01 12:34:56" reads "2024-05-01 12:34:56".
    if (taken.size() >= 10 && taken[4] == u':' && taken[7] == u':') {
        taken[4] = u'-';
        taken[7] = u'-';
    }
    add(infotexts::Taken, taken);
    // Bit 0 of the Flash value tells whether it fired.
    if (const long long flash = exif.Number(EXIF_IFD_EXIF, EXIF_TAG_FLASH); flash >= 0)
        add(infotexts::Flash, Text((flash & 1) ? infotexts::FlashFired : infotexts::FlashNotFired));
    const auto latitude = exif.Coordinate(EXIF_TAG_GPS_LATITUDE_REF, EXIF_TAG_GPS_LATITUDE);
    const auto longitude = exif.Coordinate(EXIF_TAG_GPS_LONGITUDE_REF, EXIF_TAG_GPS_LONGITUDE);
    // A position is shown only when both latitude and longitude are complete.
    if (latitude && longitude)
        add(infotexts::Gps,
            QStringLiteral("%1°, %2°").arg(*latitude, 0, 'f', 6).arg(*longitude, 0, 'f', 6));
    return rows;
}

// Reads the ICC header's tag count at offset 128, then the tag table from 132 in 12-byte entries
// (signature, offset, size), all big-endian. u32 gives 0 for any read outside the profile. Only
// the first "desc" entry is examined, and the scan stops after 1000 entries.
QString IccDescription(const QByteArray& icc) {
    auto u32 = [&](qsizetype at) -> quint32 {
        if (at < 0 || at + 4 > icc.size())
            return 0;
        const auto* p = reinterpret_cast<const uchar*>(icc.constData() + at);
        return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3];
    };
    if (icc.size() < 132)
        return {};
    const quint32 count = u32(128);
    for (quint32 i = 0; i < count && i < 1000; ++i) {
        const qsizetype entry = 132 + qsizetype(i) * 12;
        if (entry + 12 > icc.size())
            break;
        if (icc.mid(entry, 4) != "desc")
            continue;
        const qsizetype at = u32(entry + 4);
        const qsizetype size = u32(entry + 8);
        // A tag smaller than 12 bytes cannot hold its type, reserved bytes and count.
        if (at < 0 || size < 12 || at + size > icc.size())
            return {};
        const QByteArray type = icc.mid(at, 4);
        if (type == "desc") {
            // Version 2: an ASCII count and string.
            const qsizetype length = u32(at + 8);
            if (length <= 0 || 12 + length > size)
                return {};
            const QByteArray text = icc.mid(at + 12, length);
            return QString::fromLatin1(text.constData(), qstrnlen(text.constData(), text.size()))
                .trimmed();
        }
        if (type == "mluc") {
            // Version 4: the first of its localised UTF-16 strings.
            const quint32 records = u32(at + 8);
            if (records < 1)
                return {};
            const qsizetype length = u32(at + 20);
            const qsizetype offset = u32(at + 24);
            if (offset + length > size || length % 2)
                return {};
            QString text;
            for (qsizetype k = 0; k < length; k += 2)
                text += QChar(
                    char16_t((uchar(icc[at + offset + k]) << 8) | uchar(icc[at + offset + k + 1])));
            return text.trimmed();
        }
        // Any other tag type gives no description.
        return {};
    }
    return {};
}

// The file section always has six rows. Picture rows for dimensions, format, depth and frames
// appear only when they are known, while the profile row always appears, showing None when empty.
QList<InfoSection> PictureInformation(const QString& path) {
    QList<InfoSection> sections;
    const FileAttributes info = FileAttributes::Read(path);
    const QLocale locale;

    InfoSection file{Text(infotexts::FileSection), {}};
    file.rows.append({Text(infotexts::Name), ShownName(EntryName(path))});
    file.rows.append({Text(infotexts::Folder), ShownName(FolderPart(path))});
    file.rows.append(
        {Text(infotexts::FileSize), infotexts::Bytes.toString().arg(locale.toString(info.size))});
    file.rows.append({Text(infotexts::Created), DateText(info.created)});
    file.rows.append({Text(infotexts::Modified), DateText(info.modified)});
    file.rows.append({Text(infotexts::Accessed), DateText(info.accessed)});
    sections.append(file);

    InfoSection picture{Text(infotexts::PictureSection), {}};
    const QSize size = ImageDecoder::NaturalSize(path);
    if (size.isValid())
        picture.rows.append({Text(infotexts::Dimensions),
                             infotexts::Pixels.toString().arg(size.width()).arg(size.height())});
    QFile readerFile;
    OpenPath(readerFile, path, QIODevice::ReadOnly);
    QImageReader reader(&readerFile);
    // By content as the decoders tell it; Qt's plugins name the formats without a signature.
    QByteArray format;
    // The format comes from the file's leading bytes; peek reads them without consuming. A TIFF
    // that is a camera raw is reported as "raw".
    if (QFile file; OpenPath(file, path, QIODevice::ReadOnly)) {
        format = FormatBySignature(file.peek(SignatureBytes));
        if (format == "tiff" && IsCameraRawTiff(file))
            format = "raw";
    }
    if (format.isEmpty())
        format = reader.format();
    if (!format.isEmpty())
        picture.rows.append({Text(infotexts::Format), QString::fromLatin1(format).toUpper()});
    if (const int bits = ImageDecoder::BitsPerPixel(path); bits > 0)
        picture.rows.append({Text(infotexts::Depth), infotexts::Bits.toString().arg(bits)});

    const PictureMetadata metadata = ImageDecoder::Metadata(path);
    QString profile = metadata.profileName;
    // When an ICC profile is present, its description replaces profileName, even when the
    // description comes out empty.
    if (!metadata.icc.isEmpty())
        profile = IccDescription(metadata.icc);
    picture.rows.append(
        {Text(infotexts::Profile), profile.isEmpty() ? Text(infotexts::None) : profile});
    // imageCount can be 0 or negative for single pictures, so at least 1 is shown.
    if (reader.canRead())
        picture.rows.append(
            {Text(infotexts::Frames), QString::number(std::max(1, reader.imageCount()))});
    sections.append(picture);

    // The EXIF section is added only when the block produced any row.
    const QList<InfoRow> exifRows = ExifRows(metadata.exif);
    if (!exifRows.isEmpty())
        sections.append({Text(infotexts::ExifSection), exifRows});
    return sections;
}

// Sections are separated by a blank line. For example: "[File]", "Name: a.jpg", "", "[Picture]",
// and so on.
QString InformationText(const QList<InfoSection>& sections) {
    QStringList lines;
    for (const InfoSection& section : sections) {
        if (!lines.isEmpty())
            lines << QString();
        lines << QStringLiteral("[%1]").arg(section.title);
        for (const InfoRow& row : section.rows)
            lines << QStringLiteral("%1: %2").arg(row.label, row.value);
    }
    return lines.join(u'\n');
}
