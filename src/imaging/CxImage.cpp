/*
 * Holds one picture in one of three forms: a decoded still in m_pixels, a GIF animation that may
 * be only partly decoded, or a WebP animation kept as a list of frame images. A GIF frame is
 * composited on demand from the shared animation object. GetFrame hands out child images that
 * share the same animation and differ only in the frame index they show. Pixels held in m_pixels
 * take precedence over any animation, which is why SetFrame and Copy clear or fill it to choose
 * what is shown. Saving goes through QSaveFile, or through a buffer and WriteWholeFile for names
 * that are not UTF-8.
 */
#include "imaging/CxImage.h"

#include "imaging/ColorConversion.h"
#include "imaging/GifCodec.h"
#include "imaging/ImageDecoder.h"
#include "imaging/WebpAnimation.h"
#include "platform/NativeFiles.h"
#include "platform/NativeNames.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <QTransform>

namespace {

// An animation file larger than this is not read into memory.
constexpr qint64 kMaxGifFileBytes = 512LL * 1024 * 1024;
// Used only for JPEG saves; the other formats are written with the writer's defaults.
constexpr int kJpegQuality = 90;

// Gives QImageWriter format names. Gif falls to the empty default because GifCodec writes GIFs,
// and Save refuses any other type whose name is empty.
QByteArray WriterFormat(int type) {
    switch (type) {
    case CxImage::Bmp:
        return "bmp";
    case CxImage::Jpg:
        return "jpeg";
    case CxImage::Png:
        return "png";
    case CxImage::Tif:
        return "tiff";
    case CxImage::Ico:
        return "ico";
    case CxImage::Webp:
        return "webp";
    default:
        return {};
    }
}

// Format_RGB32 stores 32 bits per pixel but has no alpha, so it is reported as 24-bit colour.
int DepthOf(const QImage& image) {
    if (image.format() == QImage::Format_RGB32)
        return 24;
    return image.depth();
}

} // namespace

CxImage::CxImage(int) {}

CxImage::CxImage(const QString& path, int type) {
    Load(path, type);
}

CxImage::~CxImage() = default;

// Matches names without a leading dot, ignoring case, so "JPG" gives Jpg while ".jpg" gives
// Unknown.
int CxImage::GetTypeIdFromName(const QString& extension) {
    static const struct {
        const char* name;
        Type type;
    } names[] = {
        {"bmp", Bmp},  {"dib", Bmp}, {"gif", Gif}, {"jpg", Jpg},  {"jpeg", Jpg}, {"jpe", Jpg},
        {"jfif", Jpg}, {"png", Png}, {"tif", Tif}, {"tiff", Tif}, {"ico", Ico},  {"webp", Webp},
    };
    for (const auto& n : names)
        if (extension.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0)
            return n.type;
    return Unknown;
}

void CxImage::Clear() {
    m_pixels = QImage();
    m_animation.reset();
    m_webp.reset();
    m_undecoded.clear();
    m_frameImages.clear();
    m_bpp = 0;
}

// The type argument is not used: animations are recognised from the first bytes, and anything else
// is left to ImageDecoder.
bool CxImage::Load(const QString& path, int) {
    // Clearing first means a failed load leaves an empty image with zero frames, not the previous
    // picture.
    Clear();
    QFile file;
    if (!IsRegularFile(path) || !OpenPath(file, path, QIODevice::ReadOnly) || file.isSequential())
        return false;
    if (GifCodec::HasSignature(file.peek(6))) {
        if (file.size() > kMaxGifFileBytes)
            return false;
        const QByteArray bytes = file.readAll();
        // Unless m_retrieveAll is set, only the frames up to the selected one are decoded: m_frame
        // 2 asks for 3 frames, and m_frame -1 asks for 1. A value of -1 asks for all frames.
        const int decode = m_retrieveAll ? -1 : std::max(m_frame, 0) + 1;
        std::optional<GifAnimation> animation = GifCodec::Read(bytes, decode);
        if (!animation)
            return false;
        m_animation = std::make_shared<GifAnimation>(std::move(*animation));
        // After a partial decode the file's bytes are kept, so DecodeAllFrames can finish the job
        // later.
        if (!m_animation->IsComplete())
            m_undecoded = bytes;
        m_bpp = 8;
        return true;
    }
    if (WebpAnimation::IsAnimated(file.peek(WebpAnimation::HeadBytes)) &&
        file.size() <= kMaxGifFileBytes) {
        if (std::optional<WebpAnimation> animation = WebpAnimation::Read(file.readAll())) {
            m_webp = std::make_shared<WebpAnimation>(std::move(*animation));
            m_bpp = 32;
            return true;
        }
        // A damaged animation is left to the still decoder, which may show its first frame.
    }
    // The decoder opens the path itself.
    file.close();
    m_pixels = ImageDecoder::Decode(path);
    if (m_pixels.isNull())
        return false;
    m_bpp = ImageDecoder::BitsPerPixel(path);
    // When the decoder cannot tell the file's bit depth, the decoded image's depth is used.
    if (m_bpp == 0)
        m_bpp = DepthOf(m_pixels);
    return true;
}

// Re-reads the whole stored file with no frame limit and replaces the partial animation. The bytes
// are dropped even when that read fails, so it is tried only once.
void CxImage::DecodeAllFrames() const {
    if (!m_animation || m_animation->IsComplete() || m_undecoded.isEmpty())
        return;
    if (std::optional<GifAnimation> all = GifCodec::Read(m_undecoded))
        *m_animation = std::move(*all);
    m_undecoded.clear();
}

// An index outside 0..count-1, such as -1, shows frame 0.
int CxImage::ShownFrame() const {
    const int count = GetNumFrames();
    return m_frame >= 0 && m_frame < count ? m_frame : 0;
}

// Takes the shown frame from the WebP list or composites it from the GIF. If that frame was not
// decoded at load, the rest of the file is decoded first.
QImage CxImage::StoredPixels() const {
    if (!m_pixels.isNull() || (!m_animation && !m_webp))
        return m_pixels;
    const int k = ShownFrame();
    if (m_webp)
        return m_webp->images[size_t(k)];
    if (k >= int(m_animation->Frames().size()))
        DecodeAllFrames();
    return m_animation->Composite(k);
}

QImage CxImage::Pixels() const {
    QImage image = StoredPixels();
    // A GIF has no profile: sRGB, converted where the display has a profile of its own. (WebP
    // frames are converted as they are read, stills as they are decoded.)
    if (m_animation && m_pixels.isNull() && !image.isNull() && !ColorConversion::DisplayIsSrgb()) {
        // ToDisplay takes only these two formats, so any other format is converted first.
        if (image.format() != QImage::Format_RGB32 &&
            image.format() != QImage::Format_ARGB32_Premultiplied)
            image.convertTo(QImage::Format_ARGB32_Premultiplied);
        // An empty profile means sRGB.
        ColorConversion::ToDisplay(image, {});
    }
    return image;
}

// Gif has no writer format but is let through, because Write hands it to GifCodec.
bool CxImage::Save(const QString& path, int type) {
    if (GetNumFrames() == 0)
        return false;
    const QByteArray format = WriterFormat(type);
    if (type != Gif && format.isEmpty())
        return false;
    if (!IsUtf8Name(path)) {
        // QSaveFile would write under another name: the bytes go through the file's own name.
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        // A WriteWholeFile result of 0 is taken as success.
        return Write(buffer, type, format) && WriteWholeFile(path, buffer.data()) == 0;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // cancelWriting drops the temporary file, so the file at path stays as it was.
    if (!Write(file, type, format)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool CxImage::Write(QIODevice& file, int type, const QByteArray& format) {
    // Only the image that owns an animation writes it whole. A frame or a still goes out as a
    // single-picture GIF.
    if (type == Gif) {
        if (m_animation && !m_isFrame) {
            DecodeAllFrames();
            return GifCodec::Write(*m_animation, file);
        }
        return GifCodec::Write(GifCodec::FromImage(StoredPixels()), file);
    }
    // The stored pixels are written, not the display-converted ones that Pixels gives.
    QImage image = StoredPixels();
    if (type == Jpg && image.hasAlphaChannel()) {
        // JPEG has no transparency: what is see-through becomes white, not black.
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter(&flat).drawImage(0, 0, image);
        image = flat;
    }
    QImageWriter writer(&file, format);
    if (type == Jpg)
        writer.setQuality(kJpegQuality);
    return writer.write(image);
}

// rotate(270) turns the picture a quarter turn counterclockwise. Every form the image holds is
// turned, and a GIF is fully decoded first.
bool CxImage::RotateLeft() {
    if (GetNumFrames() == 0)
        return false;
    if (m_animation) {
        DecodeAllFrames();
        m_animation->RotateLeft();
    }
    if (m_webp)
        for (QImage& image : m_webp->images)
            image = image.transformed(QTransform().rotate(270));
    if (!m_pixels.isNull())
        m_pixels = m_pixels.transformed(QTransform().rotate(270));
    // Keeps the cached frame-0 child of a still in step with the turned pixels.
    UpdateStillFrame();
    return true;
}

bool CxImage::RotateRight() {
    if (GetNumFrames() == 0)
        return false;
    if (m_animation) {
        DecodeAllFrames();
        m_animation->RotateRight();
    }
    if (m_webp)
        for (QImage& image : m_webp->images)
            image = image.transformed(QTransform().rotate(90));
    if (!m_pixels.isNull())
        m_pixels = m_pixels.transformed(QTransform().rotate(90));
    UpdateStillFrame();
    return true;
}

void CxImage::UpdateStillFrame() {
    // A still picture's only frame shows what the picture shows.
    if (!m_animation && !m_webp && !m_frameImages.empty() && m_frameImages.front())
        m_frameImages.front()->m_pixels = m_pixels;
}

// For a GIF this is the animation's frame count, which can exceed the number of frames whose
// pixels exist (see GetFrame).
int CxImage::GetNumFrames() const {
    if (m_animation)
        return m_animation->FrameCount();
    if (m_webp)
        return int(m_webp->images.size());
    return m_pixels.isNull() ? 0 : 1;
}

// A child frame keeps any pixels copied into it.
void CxImage::SetFrame(int n) {
    m_frame = n;
    // An animation shows the selected frame, not a frame copied in earlier.
    if ((m_animation || m_webp) && !m_isFrame)
        m_pixels = QImage();
}

// GIF delays are in hundredths of a second, so a delay of 7 gives 70 ms; WebP delays are already
// in milliseconds. An index out of range gives 0.
int CxImage::GetFrameDelay(int k) const {
    if (m_webp)
        return k >= 0 && size_t(k) < m_webp->delaysMs.size() ? m_webp->delaysMs[size_t(k)] : 0;
    if (m_animation && k >= 0) {
        DecodeAllFrames();
        const std::vector<GifFrame>& frames = m_animation->Frames();
        return size_t(k) < frames.size() ? frames[size_t(k)].delay * 10 : 0;
    }
    return 0;
}

// Frames have no frames of their own. Each child is made once and cached, and it shows frame k
// through its own m_frame. A still's child gets a copy of the pixels. The child stays owned by
// this image until Clear or destruction.
CxImage* CxImage::GetFrame(int k) {
    if (m_isFrame || k < 0 || k >= GetNumFrames())
        return nullptr;
    if (m_animation) {
        DecodeAllFrames();
        if (k >= int(m_animation->Frames().size()))
            return nullptr; // the file ended before this frame's pixels
    }
    // The list only grows, so existing children keep their slots.
    if (m_frameImages.size() < size_t(GetNumFrames()))
        m_frameImages.resize(size_t(GetNumFrames()));
    std::unique_ptr<CxImage>& frame = m_frameImages[size_t(k)];
    if (!frame) {
        frame = std::make_unique<CxImage>();
        frame->m_isFrame = true;
        frame->m_frame = k;
        frame->m_bpp = m_bpp;
        frame->m_animation = m_animation;
        frame->m_webp = m_webp;
        if (!m_animation && !m_webp)
            frame->m_pixels = m_pixels;
    }
    return frame.get();
}

// Only pixels are copied, and the third flag is ignored. Because the source's Pixels are used, a
// GIF frame arrives composited and colour-converted. With alpha false, a transparent picture
// becomes Format_RGB32. The result lands in m_pixels, which then wins over the animation until
// SetFrame clears it.
void CxImage::Copy(const CxImage& source, bool pixels, bool, bool alpha) {
    if (&source == this || !pixels)
        return;
    // One of this image's own frames: the picture shown so far is let go first, so that the
    // animation can draw the next frame over it instead of beside it.
    if (m_animation && source.m_animation == m_animation)
        m_pixels = QImage();
    QImage image = source.Pixels();
    if (!alpha && image.hasAlphaChannel())
        image = image.convertToFormat(QImage::Format_RGB32);
    m_pixels = image;
    m_bpp = source.m_bpp;
}

// m_pixels comes first, as in StoredPixels. Otherwise the first WebP frame or the GIF's logical
// area gives the size.
int CxImage::GetWidth() const {
    if (!m_pixels.isNull())
        return m_pixels.width();
    if (m_webp)
        return m_webp->images.front().width();
    return m_animation ? m_animation->Area().width() : 0;
}

int CxImage::GetHeight() const {
    if (!m_pixels.isNull())
        return m_pixels.height();
    if (m_webp)
        return m_webp->images.front().height();
    return m_animation ? m_animation->Area().height() : 0;
}

// save and restore keep the clip and smoothing hint from reaching the caller's painter. The clip
// is intersected with any clip already set, and the picture is scaled to fill rect.
bool CxImage::Draw(QPainter& painter, const QRect& rect, const QRect* clip, bool smooth) const {
    const QImage image = Pixels();
    if (image.isNull() || rect.isEmpty())
        return false;
    painter.save();
    if (clip)
        painter.setClipRect(*clip, Qt::IntersectClip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    painter.drawImage(rect, image);
    painter.restore();
    return true;
}
