/*
 * Tests for turning picture data into labelled information rows. EXIF blocks made with ExifBuilder
 * are read by ExifRows, ICC profiles assembled here byte by byte are read by IccDescription, and a
 * written JPEG goes through PictureInformation, whose sections InformationText joins into text.
 * Expected labels and values are the Korean strings the code under test produces.
 */
#include "imaging/PictureInformation.h"

#include "support/ExifFixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using fixtures::ExifBuilder;

namespace {

QString ValueOf(const QList<InfoRow>& rows, const QString& label) {
    for (const InfoRow& row : rows)
        if (row.label == label)
            return row.value;
    return QStringLiteral("<none>");
}

// An ICC profile of only a 'desc' tag, version 2 (ASCII) or 4 (UTF-16 'mluc').
QByteArray ProfileWithDescription(const QString& text, bool version4) {
    // ICC fields are big-endian: 144 becomes the bytes 00 00 00 90.
    auto u32 = [](quint32 v) {
        QByteArray b(4, '\0');
        for (int i = 0; i < 4; ++i)
            b[i] = char(v >> (24 - 8 * i));
        return b;
    };
    QByteArray tag;
    if (version4) {
        QByteArray utf16;
        for (const QChar c : text)
            utf16 += char(c.unicode() >> 8), utf16 += char(c.unicode() & 0xFF);
        // Reserved word, one record of 12 bytes, language and country "enUS", the string's byte
        // length, and its offset 28 (16 header bytes plus one 12-byte record) from the tag's
        // start.
        tag = "mluc" + u32(0) + u32(1) + u32(12) + "enUS" + u32(quint32(utf16.size())) + u32(28) +
              utf16;
    } else {
        const QByteArray ascii = text.toLatin1() + '\0';
        // Reserved word, then the ASCII count including its terminating zero, then the text; the
        // zeros after it fill out the rest of the type.
        tag = "desc" + u32(0) + u32(quint32(ascii.size())) + ascii + QByteArray(79, '\0');
    }
    // A zeroed 128-byte header, then a tag count of 1 and one table entry placing 'desc' at 144
    // (128 + 4 + 12), just after the table.
    QByteArray icc(128, '\0');
    icc += u32(1) + QByteArray("desc") + u32(144) + u32(quint32(tag.size()));
    icc += tag;
    return icc;
}

} // namespace

TEST(PictureInformation, ExifRowsReadAsAPhotographerReadsThem) {
    ExifBuilder exif;
    exif.Ascii(EXIF_IFD_0, EXIF_TAG_MAKE, "Vimo!")
        .Ascii(EXIF_IFD_0, EXIF_TAG_MODEL, "TestCam X100")
        .Ascii(EXIF_IFD_EXIF, 0xa434, "50mm F1.8")
        .Rationals(EXIF_IFD_EXIF, EXIF_TAG_EXPOSURE_TIME, {{1, 250}})
        .Rationals(EXIF_IFD_EXIF, EXIF_TAG_FNUMBER, {{28, 10}})
        .Short(EXIF_IFD_EXIF, EXIF_TAG_ISO_SPEED_RATINGS, 200)
        .Rationals(EXIF_IFD_EXIF, EXIF_TAG_FOCAL_LENGTH, {{50, 1}})
        .Ascii(EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_ORIGINAL, "2024:05:01 12:34:56")
        .Short(EXIF_IFD_EXIF, EXIF_TAG_FLASH, 0x19)
        .Ascii(EXIF_IFD_GPS, EXIF_TAG_GPS_LATITUDE_REF, "N")
        .Rationals(EXIF_IFD_GPS, EXIF_TAG_GPS_LATITUDE, {{37, 1}, {33, 1}, {5940, 100}})
        .Ascii(EXIF_IFD_GPS, EXIF_TAG_GPS_LONGITUDE_REF, "W")
        .Rationals(EXIF_IFD_GPS, EXIF_TAG_GPS_LONGITUDE, {{122, 1}, {30, 1}, {0, 1}});
    // Latitude 37 + 33/60 + 59.40/3600 = 37.5665 north; "W" makes longitude 122 + 30/60 negative,
    // -122.5. Flash 0x19 has bit 0 set, so it reads as fired.
    const QList<InfoRow> rows = ExifRows(exif.Block());
    const struct {
        const char* label;
        const char* value;
    } expected[] = {
        {"카메라 제조사", "Vimo!"}, {"카메라 모델", "TestCam X100"},
        {"렌즈", "50mm F1.8"},      {"노출 시간", "1/250초"},
        {"조리개 값", "f/2.8"},     {"ISO 감도", "200"},
        {"초점 거리", "50 mm"},     {"촬영 날짜", "2024-05-01 12:34:56"},
        {"플래시", "발광"},         {"GPS 위치", "37.566500°, -122.500000°"},
    };
    for (const auto& e : expected)
        EXPECT_EQ(ValueOf(rows, QString::fromUtf8(e.label)), QString::fromUtf8(e.value)) << e.label;
    // The count proves no row appears beyond the ten expected.
    EXPECT_EQ(rows.size(), qsizetype(std::size(expected)));
}

TEST(PictureInformation, ExifRowsOnlyForWhatTheBlockHolds) {
    ExifBuilder slow;
    // An exposure of 5/2 second shows as 2.5; flash 0x10 has bit 0 clear, so it reads as not
    // fired.
    slow.Rationals(EXIF_IFD_EXIF, EXIF_TAG_EXPOSURE_TIME, {{5, 2}})
        .Short(EXIF_IFD_EXIF, EXIF_TAG_FLASH, 0x10)
        // A GPS position without its longitude is no position.
        .Rationals(EXIF_IFD_GPS, EXIF_TAG_GPS_LATITUDE, {{37, 1}, {0, 1}, {0, 1}});
    const QList<InfoRow> rows = ExifRows(slow.Block());
    EXPECT_EQ(rows, (QList<InfoRow>{{"노출 시간", "2.5초"}, {"플래시", "발광 안 함"}}));
    for (const QByteArray& none :
         {QByteArray(), QByteArray("Exif\0\0", 6), QByteArray("not exif at all")})
        EXPECT_TRUE(ExifRows(none).isEmpty());
}

TEST(PictureInformation, ProfileDescriptionOfEitherVersion) {
    EXPECT_EQ(IccDescription(ProfileWithDescription("sRGB IEC61966-2.1", false)),
              "sRGB IEC61966-2.1");
    EXPECT_EQ(IccDescription(ProfileWithDescription("Display P3", true)), "Display P3");
    const QByteArray cut = ProfileWithDescription("Display P3", true);
    // Dropping the last 6 bytes leaves the declared string running past the data, so no
    // description is returned.
    EXPECT_EQ(IccDescription(cut.left(cut.size() - 6)), "") << "a tag past the end";
    // Forty bytes are shorter than the 128-byte header.
    EXPECT_EQ(IccDescription(QByteArray(40, 'x')), "");
}

TEST(PictureInformation, SectionsOfAFileAsCopyableText) {
    QTemporaryDir dir;
    const QString path = dir.filePath("cam.jpg");
    ExifBuilder exif;
    exif.Ascii(EXIF_IFD_0, EXIF_TAG_MODEL, "TestCam X100");
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(fixtures::JpegWithExif(image, exif.Block()));
    file.close();

    const QList<InfoSection> sections = PictureInformation(path);
    ASSERT_EQ(sections.size(), 3);
    EXPECT_EQ(ValueOf(sections[0].rows, "이름"), "cam.jpg");
    EXPECT_EQ(ValueOf(sections[0].rows, "폴더"), QFileInfo(dir.path()).absoluteFilePath());
    EXPECT_EQ(ValueOf(sections[1].rows, "크기"), "64 x 48 픽셀");
    EXPECT_EQ(ValueOf(sections[1].rows, "형식"), "JPEG");
    EXPECT_EQ(ValueOf(sections[1].rows, "색 깊이"), "24비트");
    EXPECT_EQ(ValueOf(sections[1].rows, "색 프로필"), "없음");
    EXPECT_EQ(ValueOf(sections[1].rows, "페이지/프레임 수"), "1");
    const QString text = InformationText(sections);
    // Each section is written as "[title]" and then "label: value" lines, with a blank line
    // between sections.
    EXPECT_TRUE(text.startsWith("[파일]\n이름: cam.jpg\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("\n\n[EXIF]\n카메라 모델: TestCam X100")) << text.toStdString();

    // A file that is no picture still has its file section.
    const QString notes = dir.filePath("notes.txt");
    QFile txt(notes);
    ASSERT_TRUE(txt.open(QIODevice::WriteOnly));
    txt.write("hello");
    txt.close();
    const QList<InfoSection> plain = PictureInformation(notes);
    ASSERT_EQ(plain.size(), 2);
    EXPECT_EQ(ValueOf(plain[0].rows, "파일 크기"), "5 바이트");
}
