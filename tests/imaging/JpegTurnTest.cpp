/*
 * Exercises TurnJpeg, which turns a JPEG a quarter turn either way. It turns losslessly where the
 * blocks allow and otherwise rewrites the EXIF orientation tag, keeping the block's orientation,
 * pixel size and thumbnail consistent. The local helpers compress test pictures with
 * libjpeg-turbo, build EXIF blocks with libexif, read them back through JpegHeader::Read and
 * libexif, and compare decoded pictures with references made by ApplyOrientation and a QTransform
 * rotation. Other tests check the transform chosen for each orientation, that malformed input
 * gives nothing, and that an unreadable header leaves later reads unaffected.
 */
#include "imaging/JpegTurn.h"

#include "ImagingFixtures.h"
#include "imaging/ExifInfo.h"
#include "imaging/JpegHeader.h"
#include "imaging/Orientation.h"
#include "imaging/TurboJpeg.h"

#include <QBuffer>
#include <QPainter>
#include <QTransform>
#include <cstdlib>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <libexif/exif-data.h>
#include <turbojpeg.h>

namespace {

// Four quadrants of different colours and a mark in one corner: every turn and mirror differs.
QImage Quadrants(int w, int h) {
    // The right and bottom quadrants take w - w / 2 and h - h / 2, so odd sizes leave no gap. The
    // white mark is at least 2 x 2, so a 6 x 4 picture still gets one where w / 8 would be 0.
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(0, 0, w / 2, h / 2, QColor(220, 30, 30));
    p.fillRect(w / 2, 0, w - w / 2, h / 2, QColor(30, 200, 30));
    p.fillRect(0, h / 2, w / 2, h - h / 2, QColor(30, 30, 220));
    p.fillRect(w / 2, h / 2, w - w / 2, h - h / 2, QColor(230, 230, 40));
    p.fillRect(0, 0, std::max(2, w / 8), std::max(2, h / 8), Qt::white);
    return image;
}

QByteArray Compress(const QImage& image, int subsampling) {
    tjhandle handle = tjInitCompress();
    unsigned char* out = nullptr;
    unsigned long size = 0;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    // TJPF_BGRX matches Format_RGB32's byte layout in memory on little-endian machines. The row
    // pitch comes from bytesPerLine.
    tjCompress2(handle, rgb.constBits(), rgb.width(), int(rgb.bytesPerLine()), rgb.height(),
                TJPF_BGRX, &out, &size, subsampling, 92, 0);
    QByteArray jpeg(reinterpret_cast<const char*>(out), qsizetype(size));
    // libjpeg-turbo allocated the output, which is copied into the QByteArray before tjFree.
    tjFree(out);
    tjDestroy(handle);
    return jpeg;
}

// An EXIF block with orientation, pixel dimensions, a maker and a thumbnail.
QByteArray ExifBlock(int orientation, QSize pixels, const QByteArray& thumbnail) {
    ExifData* data = exif_data_new();
    // This block uses big-endian order, the opposite of MakeExifApp1's.
    exif_data_set_byte_order(data, EXIF_BYTE_ORDER_MOTOROLA);
    // Adds the entry to its directory before initialising it, because libexif only initialises
    // entries that have a parent. The directory keeps a reference, so the returned pointer stays
    // valid after our unref.
    auto add = [&](ExifIfd ifd, ExifTag tag) {
        ExifEntry* entry = exif_entry_new();
        exif_content_add_entry(data->ifd[ifd], entry);
        exif_entry_initialize(entry, tag);
        exif_entry_unref(entry);
        return entry;
    };
    exif_set_short(add(EXIF_IFD_0, EXIF_TAG_ORIENTATION)->data, EXIF_BYTE_ORDER_MOTOROLA,
                   ExifShort(orientation));
    exif_set_long(add(EXIF_IFD_EXIF, EXIF_TAG_PIXEL_X_DIMENSION)->data, EXIF_BYTE_ORDER_MOTOROLA,
                  ExifLong(pixels.width()));
    exif_set_long(add(EXIF_IFD_EXIF, EXIF_TAG_PIXEL_Y_DIMENSION)->data, EXIF_BYTE_ORDER_MOTOROLA,
                  ExifLong(pixels.height()));
    // Built by hand rather than by exif_entry_initialize: six bytes including the terminating NUL,
    // declared ASCII with six components.
    ExifEntry* make = exif_entry_new();
    make->data = static_cast<unsigned char*>(malloc(6));
    memcpy(make->data, "Vimo!", 6);
    make->size = 6;
    make->components = 6;
    make->format = EXIF_FORMAT_ASCII;
    make->tag = EXIF_TAG_MAKE;
    exif_content_add_entry(data->ifd[EXIF_IFD_0], make);
    exif_entry_unref(make);
    // The thumbnail JPEG is copied to a malloc'd buffer that ExifData owns from here.
    data->data = static_cast<unsigned char*>(malloc(size_t(thumbnail.size())));
    memcpy(data->data, thumbnail.constData(), size_t(thumbnail.size()));
    data->size = unsigned(thumbnail.size());
    unsigned char* out = nullptr;
    unsigned int length = 0;
    exif_data_save_data(data, &out, &length);
    QByteArray block(reinterpret_cast<const char*>(out), int(length));
    free(out);
    exif_data_unref(data);
    return block;
}

struct ExifFacts {
    int orientation = 0;
    QSize pixels;
    QString make;
    QImage thumbnail;
};

ExifFacts ReadExif(const QByteArray& jpeg) {
    QBuffer buffer;
    buffer.setData(jpeg);
    buffer.open(QIODevice::ReadOnly);
    // Only the APP1 payload that JpegHeader::Read finds is parsed. A null ExifData leaves every
    // field at its default, with orientation 0.
    const QByteArray app1 = JpegHeader::Read(buffer).exif;
    ExifFacts facts;
    ExifData* data = exif_data_new_from_data(
        reinterpret_cast<const unsigned char*>(app1.constData()), unsigned(app1.size()));
    if (!data)
        return facts;
    const ExifByteOrder order = exif_data_get_byte_order(data);
    // Reads SHORT or LONG according to the entry's own format, since pixel dimensions may be
    // stored either way. A missing entry reads as 0.
    auto number = [&](ExifIfd ifd, ExifTag tag) {
        ExifEntry* e = exif_content_get_entry(data->ifd[ifd], tag);
        if (!e)
            return 0;
        return e->format == EXIF_FORMAT_SHORT ? int(exif_get_short(e->data, order))
                                              : int(exif_get_long(e->data, order));
    };
    facts.orientation = number(EXIF_IFD_0, EXIF_TAG_ORIENTATION);
    facts.pixels = QSize(number(EXIF_IFD_EXIF, EXIF_TAG_PIXEL_X_DIMENSION),
                         number(EXIF_IFD_EXIF, EXIF_TAG_PIXEL_Y_DIMENSION));
    if (ExifEntry* e = exif_content_get_entry(data->ifd[EXIF_IFD_0], EXIF_TAG_MAKE))
        facts.make = QString::fromLatin1(reinterpret_cast<const char*>(e->data));
    if (data->data)
        facts.thumbnail = QImage::fromData(
            QByteArray(reinterpret_cast<const char*>(data->data), int(data->size)), "JPEG");
    exif_data_unref(data);
    return facts;
}

// Largest difference of any channel of any pixel; -1 when the sizes differ.
int MaxDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return -1;
    // Only red, green and blue are compared; alpha plays no part.
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q))});
        }
    return worst;
}

// The largest difference at the centres of the four quadrants: the layout of a picture,
// whatever the encoder did to its edges.
int QuadrantDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return -1;
    int worst = 0;
    // Samples the quadrant centres, away from the block edges and the corner mark: 64 x 48 gives
    // (16, 12), (48, 12), (16, 36) and (48, 36).
    for (const QPoint p :
         {QPoint(a.width() / 4, a.height() / 4), QPoint(3 * a.width() / 4, a.height() / 4),
          QPoint(a.width() / 4, 3 * a.height() / 4),
          QPoint(3 * a.width() / 4, 3 * a.height() / 4)}) {
        const QRgb x = a.pixel(p), y = b.pixel(p);
        worst = std::max({worst, std::abs(qRed(x) - qRed(y)), std::abs(qGreen(x) - qGreen(y)),
                          std::abs(qBlue(x) - qBlue(y))});
    }
    return worst;
}

QImage Turned(const QImage& image, bool clockwise) {
    // With y pointing down, a 90-degree QTransform rotation turns the picture clockwise on screen,
    // and 270 degrees turns it counter-clockwise.
    return image.transformed(QTransform().rotate(clockwise ? 90 : 270));
}

} // namespace

TEST(JpegTurn, TheTransformTurnsWhatIsSeenForEveryOrientation) {
    // Works on pixels only, with no JPEG coding. The single transform from JpegTurnTransform
    // applied to the stored pixels must equal showing them upright and then turning.
    const QImage stored = Quadrants(6, 4);
    for (int orientation = 1; orientation <= 8; ++orientation)
        for (const bool clockwise : {true, false}) {
            const int op = JpegTurnTransform(orientation, clockwise);
            EXPECT_EQ(ApplyJpegTransform(stored, op),
                      Turned(ApplyOrientation(stored, orientation), clockwise))
                << "orientation " << orientation << (clockwise ? " cw" : " ccw");
        }
}

TEST(JpegTurn, FourLosslessTurnsGiveBackTheSamePixels) {
    // 64 x 48 is a whole number of 16 x 16 and 8 x 8 blocks, so every subsampling can turn
    // losslessly.
    for (const int subsampling : {int(TJSAMP_420), int(TJSAMP_444), int(TJSAMP_GRAY)})
        for (const bool clockwise : {true, false}) {
            SCOPED_TRACE(subsampling);
            const QByteArray original = Compress(Quadrants(64, 48), subsampling);
            QByteArray jpeg = original;
            for (int turn = 1; turn <= 4; ++turn) {
                const JpegTurn result = TurnJpeg(jpeg, clockwise);
                ASSERT_TRUE(result.lossless) << "turn " << turn;
                jpeg = result.jpeg;
                // Odd turns swap the dimensions.
                EXPECT_EQ(TurboJpeg::ReadHeader(jpeg).size,
                          turn % 2 ? QSize(48, 64) : QSize(64, 48));
            }
            // Lossless turns move coefficients without recoding, so four of them give back
            // identical decoded pixels.
            EXPECT_EQ(TurboJpeg::Decode(jpeg), TurboJpeg::Decode(original));
        }
}

TEST(JpegTurn, AnExifOrientationIsAppliedWithTheTurnAndTheTagBecomesOne) {
    const QImage stored = Quadrants(64, 48);
    const QImage thumbnail = Quadrants(32, 24);
    for (const int orientation : {1, 3, 6, 8, 5}) {
        for (const bool clockwise : {true, false}) {
            // The sign carries the direction: -6 is orientation 6 turned counter-clockwise.
            SCOPED_TRACE(orientation * (clockwise ? 1 : -1));
            // 64 x 48 at 4:4:4 is whole 8 x 8 blocks, so the turn is lossless and applies the old
            // orientation together with the turn.
            const QByteArray jpeg = InsertApp1(
                Compress(stored, TJSAMP_444),
                ExifBlock(orientation, stored.size(), EncodeImage(thumbnail, "JPEG", 95)));
            const JpegTurn result = TurnJpeg(jpeg, clockwise);
            ASSERT_FALSE(result.jpeg.isEmpty());
            EXPECT_TRUE(result.lossless);

            const QImage expected = Turned(ApplyOrientation(stored, orientation), clockwise);
            const QImage decoded = TurboJpeg::Decode(result.jpeg);
            EXPECT_EQ(decoded.size(), expected.size());
            // expected comes from the uncompressed pixels, so up to 12 levels allow for JPEG
            // coding.
            EXPECT_LE(MaxDifference(decoded, expected), 12);

            const ExifFacts exif = ReadExif(result.jpeg);
            EXPECT_EQ(exif.orientation, 1);
            // The EXIF pixel size follows the picture as it now stands.
            EXPECT_EQ(exif.pixels, expected.size());
            EXPECT_EQ(exif.make, "Vimo!");
            const QImage expectedThumb =
                Turned(ApplyOrientation(thumbnail, orientation), clockwise);
            ASSERT_FALSE(exif.thumbnail.isNull());
            EXPECT_EQ(exif.thumbnail.size(), expectedThumb.size());
            // The small re-coded thumbnail is compared only at its quadrant centres, with 40
            // levels of slack.
            EXPECT_LE(QuadrantDifference(exif.thumbnail.convertToFormat(QImage::Format_RGB32),
                                         expectedThumb),
                      40);
        }
    }
}

// Partial blocks on the edges a turn would bring to the top and left: the coefficients stay
// where they are and the orientation tag turns the picture, with or without an EXIF block to
// start from; after four turns it stands as it did.
TEST(JpegTurn, APictureThatCannotTurnLosslesslyIsTurnedByItsOrientationTag) {
    const QImage stored = Quadrants(50, 30); // partial 16 x 16 blocks on both edges
    const QByteArray bare = Compress(stored, TJSAMP_420);
    const QByteArray withExif =
        InsertApp1(bare, ExifBlock(1, stored.size(), EncodeImage(Quadrants(10, 6), "JPEG")));
    // The decoded stored data, which must come back unchanged after every turn.
    const QImage pixels = TurboJpeg::Decode(bare);
    // Clockwise from upright: 6, 3, 8, 1; counter-clockwise: 8, 3, 6, 1.
    const struct {
        bool clockwise;
        int orientations[4];
    } runs[] = {{true, {6, 3, 8, 1}}, {false, {8, 3, 6, 1}}};
    // Runs each direction once from a file with an EXIF block and once from a file without one,
    // where TurnJpeg has to create the block.
    for (const QByteArray& original : {withExif, bare})
        for (const auto& run : runs) {
            SCOPED_TRACE(std::string(original == bare ? "no exif" : "exif") +
                         (run.clockwise ? " cw" : " ccw"));
            QByteArray jpeg = original;
            QImage seen = stored;
            for (int turn = 0; turn < 4; ++turn) {
                const JpegTurn result = TurnJpeg(jpeg, run.clockwise);
                ASSERT_FALSE(result.jpeg.isEmpty()) << turn;
                EXPECT_TRUE(result.lossless);
                // The fourth turn brings the picture upright as it is stored: the tag goes back
                // to 1 and nothing needs turning.
                EXPECT_EQ(result.byOrientation, turn < 3) << turn;
                jpeg = result.jpeg;
                seen = Turned(seen, run.clockwise);
                EXPECT_EQ(TurboJpeg::Decode(jpeg), pixels) << "the stored pixels stay";
                const ExifFacts exif = ReadExif(jpeg);
                EXPECT_EQ(exif.orientation, run.orientations[turn]) << turn;
                // Showing the unchanged pixels by the new tag must match `seen`, the stored
                // picture turned step by step.
                EXPECT_LE(QuadrantDifference(ApplyOrientation(pixels, exif.orientation), seen), 40);
                // The stored size stays 50 x 30 and the thumbnail keeps its 10 x 6 size, since
                // only the tag changed.
                if (original == withExif) {
                    EXPECT_EQ(exif.make, "Vimo!");
                    EXPECT_EQ(exif.pixels, QSize(50, 30));
                    EXPECT_EQ(exif.thumbnail.size(), QSize(10, 6));
                }
            }
            // Only the EXIF block differs: nothing was encoded again.
            EXPECT_LT(std::abs(jpeg.size() - original.size()), 100);
        }
}

// An EXIF block without an orientation entry but with an entry of tag 0 (libexif's tag of an
// entry not yet initialised) gets its orientation tag all the same.
TEST(JpegTurn, ABlockWithAnEntryOfTagZeroGetsItsOrientationTag) {
    // Builds a hand-made little-endian TIFF: a header pointing at offset 8, then a directory
    // written at 8 with an entry of tag 0 and the make, and no orientation entry.
    const QByteArray tiffData =
        QByteArray("II*\0\x08\0\0\0", 8) +
        tiff::Directory({tiff::Bytes(0x0000, {3}), tiff::Ascii(0x010F, "Vimo!")}, 8);
    const QByteArray jpeg =
        InsertApp1(Compress(Quadrants(50, 30), TJSAMP_420), QByteArray("Exif\0\0", 6) + tiffData);
    // 50 x 30 at 4:2:0 has partial blocks, so the turn goes through the tag, and one clockwise
    // turn from no orientation must give 6.
    const JpegTurn result = TurnJpeg(jpeg, true);
    ASSERT_FALSE(result.jpeg.isEmpty());
    EXPECT_TRUE(result.byOrientation);
    const ExifFacts exif = ReadExif(result.jpeg);
    EXPECT_EQ(exif.orientation, 6);
    EXPECT_EQ(exif.make, "Vimo!");
}

TEST(JpegTurn, WhatIsNoJpegGivesNothing) {
    const QByteArray jpeg = Compress(Quadrants(32, 32), TJSAMP_420);
    // Empty input, plain text, only the two-byte start marker, and a stream cut off after 20 bytes
    // must each give an empty result.
    for (const QByteArray& bad :
         {QByteArray(), QByteArray("not a picture"), jpeg.left(2), jpeg.left(20)})
        EXPECT_TRUE(TurnJpeg(bad, true).jpeg.isEmpty());
}

TEST(TurboJpeg, AHeaderThatCannotBeReadDoesNotSpoilTheNextOne) {
    const QByteArray good = Compress(Quadrants(32, 16), TJSAMP_420);
    // The SOI marker and a marker byte followed by 500 bytes of filler cannot be read as a header,
    // so the size is empty.
    EXPECT_TRUE(
        TurboJpeg::ReadHeader(QByteArray("\xFF\xD8\xFF") + QByteArray(500, 'x')).size.isEmpty());
    // The good header and decode right after must succeed as if the failed read never happened.
    EXPECT_EQ(TurboJpeg::ReadHeader(good).size, QSize(32, 16));
    EXPECT_EQ(TurboJpeg::Decode(good).size(), QSize(32, 16));
}
