#include "imaging/TurboJpeg.h"

#include "imaging/ImageDecoder.h"
#include "imaging/JpegHeader.h"

#include <turbojpeg.h>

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

QImage TurboJpeg::Decode(const QByteArray& jpeg, ScaleFactor factor) {
    const Header header = ReadHeader(jpeg);
    if (!header.supported || !JpegHeader::WorthDecoding(jpeg))
        return {};
    const QSize size = ScaledSize(header.size, factor);
    if (!ImageDecoder::IsSaneSize(size))
        return {};
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    tjhandle handle = Handle();
    const int result =
        tjDecompress2(handle, reinterpret_cast<const unsigned char*>(jpeg.constData()),
                      static_cast<unsigned long>(jpeg.size()), image.bits(), size.width(),
                      int(image.bytesPerLine()), size.height(), kPixelFormat, TJFLAG_LIMITSCANS);
    if (result != 0 && tjGetErrorCode(handle) != TJERR_WARNING)
        return {};
    return image;
}
