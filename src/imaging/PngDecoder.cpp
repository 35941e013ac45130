/*
 * Decodes PNG streams from a QIODevice through libpng into 8-bit-per-channel QImages. Read checks
 * the signature and the limits, ReadHeader installs the transforms to four bytes a pixel, and then
 * ReadWhole fills a QImage or ReadReduced feeds rows to a RowReducer. libpng reports errors
 * through Fail, a long jump back into whichever of ReadHeader, ReadAll or ReadOne set it, and that
 * function then returns false.
 */
#include "imaging/PngDecoder.h"

#include "imaging/ImageDecoder.h"
#include "imaging/ImageGeometry.h"
#include "imaging/RowReducer.h"

#include <csetjmp>
#include <png.h>
#include <vector>

namespace {

constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";

// libpng pulls every byte through here, the signature included, since Read only peeks at it; a
// short read becomes a libpng error.
void ReadFromDevice(png_structp png, png_bytep data, png_size_t length) {
    auto* device = static_cast<QIODevice*>(png_get_io_ptr(png));
    if (device->read(reinterpret_cast<char*>(data), qint64(length)) != qint64(length))
        png_error(png, "file cut short");
}

// Warnings are dropped so that damaged but readable data goes on decoding.
void Ignore(png_structp, png_const_charp) {}

void Fail(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

// What the header tells, with the transforms to 8-bit BGRA set up.
struct Layout {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int passes = 1;
    bool alpha = false;
};

// libpng reports errors by a long jump: the functions that call it hold no objects with
// destructors, and every buffer they write is allocated before.
bool ReadHeader(png_structp png, png_infop info, Layout* layout) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    int depth = 0;
    int colour = 0;
    int interlace = 0;
    png_get_IHDR(png, info, &layout->width, &layout->height, &depth, &colour, &interlace, nullptr,
                 nullptr);
    const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    // A tRNS chunk gives alpha even to a picture without an alpha channel.
    layout->alpha = (colour & PNG_COLOR_MASK_ALPHA) != 0 || transparency;
    if (colour == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colour == PNG_COLOR_TYPE_GRAY && depth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (transparency)
        png_set_tRNS_to_alpha(png);
    if (depth == 16)
        png_set_scale_16(png);
    if (!(colour & PNG_COLOR_MASK_COLOR))
        png_set_gray_to_rgb(png);
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    // QImage's 32-bit pixels are 0xAARRGGBB words, which lie in memory as B, G, R, A on
    // little-endian machines and A, R, G, B on big-endian ones; libpng's RGBA order is rearranged
    // to match.
    png_set_bgr(png);
    if (!layout->alpha)
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
#else
    if (layout->alpha)
        png_set_swap_alpha(png);
    else
        png_set_filler(png, 0xFF, PNG_FILLER_BEFORE);
#endif
    layout->passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // Every path above must end at four bytes a pixel: a 1000-pixel row must come to 4000 bytes,
    // or the picture is refused.
    return png_get_rowbytes(png, info) == png_size_t(layout->width) * 4;
}

// Every row of every pass into `rows` (all of the picture's rows).
bool ReadAll(png_structp png, png_bytep* rows, int passes, png_uint_32 height) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    // For an interlaced picture each pass rereads every row into the same buffer, and libpng
    // merges that pass's pixels into it.
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < height; ++y)
            png_read_row(png, rows[y], nullptr);
    return true;
}

// One row into `row` (a single pass).
bool ReadOne(png_structp png, png_bytep row) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_row(png, row, nullptr);
    return true;
}

void Premultiply(QRgb* row, int width) {
    for (int x = 0; x < width; ++x)
        row[x] = qPremultiply(row[x]);
}

class ReadStruct {
public:
    ReadStruct() {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Ignore);
        if (png)
            info = png_create_info_struct(png);
    }
    ~ReadStruct() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
    ReadStruct(const ReadStruct&) = delete;
    ReadStruct& operator=(const ReadStruct&) = delete;

    png_structp png = nullptr;
    png_infop info = nullptr;
};

QImage ReadWhole(png_structp png, const Layout& layout) {
    QImage image(int(layout.width), int(layout.height),
                 layout.alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull())
        return {};
    // Built before ReadAll, since a long jump would skip the destructor of anything made inside
    // it.
    std::vector<png_bytep> rows(layout.height);
    for (png_uint_32 y = 0; y < layout.height; ++y)
        rows[y] = image.scanLine(int(y));
    if (!ReadAll(png, rows.data(), layout.passes, layout.height))
        return {};
    // Same depth: converted in place.
    if (layout.alpha)
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
    return image;
}

QImage ReadReduced(png_structp png, const Layout& layout, QSize target) {
    const QSize stored(int(layout.width), int(layout.height));
    RowReducer reducer(stored, target, layout.alpha);
    if (layout.passes > 1) {
        // Interlaced: the rows are complete only after the last pass.
        QImage whole = ReadWhole(png, layout);
        for (int y = 0; y < whole.height(); ++y)
            reducer.AddRow(reinterpret_cast<const QRgb*>(whole.constScanLine(y)));
        return whole.isNull() ? QImage() : reducer.Result();
    }
    std::vector<QRgb> row(layout.width);
    for (png_uint_32 y = 0; y < layout.height; ++y) {
        if (!ReadOne(png, reinterpret_cast<png_bytep>(row.data())))
            return {};
        // With alpha, RowReducer expects premultiplied rows, as ReadWhole's output already is.
        if (layout.alpha)
            Premultiply(row.data(), int(layout.width));
        reducer.AddRow(row.data());
    }
    return reducer.Result();
}

} // namespace

bool PngDecoder::HasSignature(const QByteArray& head) {
    return head.startsWith(QByteArray::fromRawData(kSignature, 8));
}

std::optional<QImage> PngDecoder::Read(QIODevice& device, QSize fitBox, QSize* storedSize,
                                       QByteArray* icc) {
    // Input that is not a PNG gives nullopt; every later failure gives a null image.
    if (!HasSignature(device.peek(8)))
        return std::nullopt;
    ReadStruct read;
    if (!read.info)
        return QImage();
    png_set_read_fn(read.png, &device, ReadFromDevice);
    // Larger sides make png_read_info fail, before any pixels are allocated.
    png_set_user_limits(read.png, ImageDecoder::MaxSide, ImageDecoder::MaxSide);
#if defined(PNG_SET_OPTION_SUPPORTED) && defined(PNG_MAXIMUM_INFLATE_WINDOW)
    // Files whose encoder declared too small a window still read, as they do in Qt's reader.
    png_set_option(read.png, PNG_MAXIMUM_INFLATE_WINDOW, PNG_OPTION_ON);
#endif
    Layout layout;
    if (!ReadHeader(read.png, read.info, &layout))
        return QImage();
    const QSize stored(int(layout.width), int(layout.height));
    // Set before the size check, so a caller learns the size of a picture too large to decode.
    if (storedSize)
        *storedSize = stored;
    if (!ImageDecoder::IsSaneSize(stored))
        return QImage();
    if (icc) {
        png_charp name = nullptr;
        int compression = 0;
        png_bytep profile = nullptr;
        png_uint_32 length = 0;
        // Copied out, since the profile's bytes belong to libpng's info struct.
        if (png_get_iCCP(read.png, read.info, &name, &compression, &profile, &length) && profile)
            *icc = QByteArray(reinterpret_cast<const char*>(profile), qsizetype(length));
    }
    if (fitBox.isValid()) {
        const QSize fit = FitSize(stored, fitBox);
        // Only a fit smaller in both directions reduces: 4000×3000 fitted to 800×600 does, while a
        // fit keeping the full width or height reads whole.
        if (fit.width() < stored.width() && fit.height() < stored.height())
            return ReadReduced(read.png, layout, fit);
    }
    return ReadWhole(read.png, layout);
}
