#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// What the picture information dialog lists about a file: the file, the picture and its EXIF
// data, in sections of labelled rows. Reads headers and metadata only.
struct InfoRow {
    QString label;
    QString value;
    bool operator==(const InfoRow&) const = default;
};

struct InfoSection {
    QString title;
    QList<InfoRow> rows;
};

QList<InfoSection> PictureInformation(const QString& path);

// The EXIF rows of an APP1 payload starting with "Exif\0\0": camera, lens, exposure, date taken,
// flash and GPS position in degrees; only the entries the block has.
QList<InfoRow> ExifRows(const QByteArray& app1);

// The description of an ICC profile (its 'desc' tag, version 2 or 4); empty when there is none.
QString IccDescription(const QByteArray& icc);

// The sections as plain text, one "label: value" line per row under a "[title]" line.
QString InformationText(const QList<InfoSection>& sections);
