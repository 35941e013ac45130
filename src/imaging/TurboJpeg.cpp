#include "imaging/TurboJpeg.h"

#include "imaging/DecodedRows.h"
#include "imaging/ImageDecoder.h"
#include "imaging/JpegHeader.h"

#include <turbojpeg.h>

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace {

// One decompressor per thread: creating one costs more than decoding a small thumbnail.
class Decompressor {
public:
    Decompressor() : m_handle(tjInitDecompress()) {}
    ~Decompressor() {
        if (m_handle)
            tjDestroy(m_handle);
    }
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;
    tjhandle get() const { return m_handle; }
    // A header that fails to read leaves the decompressor mid-way, and every later call on it
    // fails too: a fresh one takes its place.
    void Renew() {
        if (m_handle)
            tjDestroy(m_handle);
        m_handle = tjInitDecompress();
    }

private:
    tjhandle m_handle;
};

Decompressor& ThreadDecompressor() {
    thread_local Decompressor decompressor;
    return decompressor;
}

tjhandle Handle() {
    return ThreadDecompressor().get();
}

// QImage::Format_RGB32 is 0xffRRGGBB per pixel in native byte order.
constexpr int kPixelFormat = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? TJPF_BGRX : TJPF_XRGB;

// libjpeg's own interface, for decodes told row by row (TurboJPEG's decodes whole pictures).
// Its errors jump back out of the decoder.
struct JpegError {
    jpeg_error_mgr manager; // first: libjpeg hands this address to the callbacks
    std::jmp_buf jump;
};

[[noreturn]] void JumpOut(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

// Warnings (damaged data, filled in by the decoder) are neither printed nor fatal, as with
// TurboJPEG.
void Unprinted(j_common_ptr) {}

// A progressive picture of thousands of scans takes minutes: refused as TurboJPEG's
// TJFLAG_LIMITSCANS refuses it.
void LimitScans(j_common_ptr info) {
    constexpr int kMaxScans = 500;
    if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxScans)
        JumpOut(info);
}

constexpr J_COLOR_SPACE kRowColourSpace =
    Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB;
// Rows are told in bands of this many.
constexpr int kBandRows = 64;

// Decodes into `bits` (the picture of `size`, scaled by `factor`). Nothing with a destructor
// lives in this frame: an error jumps back into it.
bool DecodeByRows(const QByteArray& jpeg, ScaleFactor factor, uchar* bits, qsizetype stride,
                  QSize size, DecodedRows& rows) {
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JumpOut;
    error.manager.output_message = Unprinted;
    jpeg_progress_mgr progress{};
    progress.progress_monitor = LimitScans;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    info.progress = &progress;
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(jpeg.constData()),
                 static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&info, TRUE);
    info.scale_num = unsigned(factor.num);
    info.scale_denom = unsigned(factor.denom);
    info.out_color_space = kRowColourSpace;
    jpeg_start_decompress(&info);
    if (int(info.output_width) != size.width() || int(info.output_height) != size.height()) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = bits + qsizetype(info.output_scanline) * stride;
        if (jpeg_read_scanlines(&info, &row, 1) != 1)
            break;
        if (info.output_scanline % kBandRows == 0)
            rows.Ready(int(info.output_scanline));
    }
    // What follows the last row (the end marker, damage after it) does not change the picture.
    const bool whole = info.output_scanline == info.output_height;
    jpeg_destroy_decompress(&info);
    return whole;
}

} // namespace

TurboJpeg::Header TurboJpeg::ReadHeader(const QByteArray& jpeg) {
    Header header;
    tjhandle handle = Handle();
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (!handle || jpeg.isEmpty() ||
        tjDecompressHeader3(handle, reinterpret_cast<const unsigned char*>(jpeg.constData()),
                            static_cast<unsigned long>(jpeg.size()), &width, &height, &subsampling,
                            &colorspace) != 0) {
        ThreadDecompressor().Renew();
        return header;
    }
    header.size = QSize(width, height);
    header.supported = colorspace != TJCS_CMYK && colorspace != TJCS_YCCK;
    header.subsampling = subsampling;
    return header;
}

const std::vector<ScaleFactor>& TurboJpeg::ScaleFactors() {
    static const std::vector<ScaleFactor> factors = [] {
        std::vector<ScaleFactor> result;
        int count = 0;
        if (const tjscalingfactor* list = tjGetScalingFactors(&count)) {
            for (int i = 0; i < count; ++i)
                if (list[i].num <= list[i].denom)
                    result.push_back({list[i].num, list[i].denom});
        }
        return result;
    }();
    return factors;
}

QImage TurboJpeg::Decode(const QByteArray& jpeg, ScaleFactor factor, DecodedRows* rows) {
    const Header header = ReadHeader(jpeg);
    if (!header.supported || !JpegHeader::WorthDecoding(jpeg))
        return {};
    const QSize size = ScaledSize(header.size, factor);
    if (!ImageDecoder::IsSaneSize(size))
        return {};
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    if (rows) {
        // Stopped before the picture can be let go, whichever way this ends.
        struct Stop {
            DecodedRows& rows;
            ~Stop() { rows.Stop(); }
        };
        uchar* bits = image.bits();
        rows->Begin(image);
        const Stop stop{*rows};
        if (!DecodeByRows(jpeg, factor, bits, image.bytesPerLine(), size, *rows))
            return {};
        rows->Ready(size.height());
        return image;
    }
    tjhandle handle = Handle();
    const int result =
        tjDecompress2(handle, reinterpret_cast<const unsigned char*>(jpeg.constData()),
                      static_cast<unsigned long>(jpeg.size()), image.bits(), size.width(),
                      int(image.bytesPerLine()), size.height(), kPixelFormat, TJFLAG_LIMITSCANS);
    if (result != 0 && tjGetErrorCode(handle) != TJERR_WARNING)
        return {};
    return image;
}
