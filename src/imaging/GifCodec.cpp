/*
 * Reads GIF bytes through giflib into a GifAnimation, writes a GifAnimation back as a GIF89a
 * stream, and turns one QImage into a one-frame animation. Read feeds giflib from memory through a
 * callback cursor and walks the records in order. A graphics control extension applies only to the
 * image that follows it. Images are decoded or skipped under a byte budget, then cropped to the
 * screen. Write sends giflib's output to a QIODevice, giving every frame its own colour table.
 * FromImage builds an exact palette when at most 255 opaque colours occur, else it quantises.
 */
#include "imaging/GifCodec.h"

#include "imaging/ImageDecoder.h"

#include <QHash>
#include <QIODevice>

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// The largest screen side a GIF can state.
constexpr int kMaxScreenSide = 65535;

// A read cursor over the caller's bytes; `pos` only grows, advanced by ReadFromMemory.
struct MemorySource {
    const uchar* data;
    qint64 size;
    qint64 pos;
};

// giflib's input callback: copies what remains, up to `length`. With size 10, pos 8 and length 5
// it copies 2 bytes and returns 2. The clamp keeps the count at 0 rather than negative once the
// data is used up.
int ReadFromMemory(GifFileType* gif, GifByteType* buffer, int length) {
    auto* source = static_cast<MemorySource*>(gif->UserData);
    const qint64 n = std::clamp<qint64>(source->size - source->pos, 0, length);
    std::memcpy(buffer, source->data + source->pos, size_t(n));
    source->pos += n;
    return int(n);
}

// giflib's output callback: a partial write is reported as 0 bytes, so the giflib call that asked
// for it fails.
int WriteToDevice(GifFileType* gif, const GifByteType* buffer, int length) {
    auto* device = static_cast<QIODevice*>(gif->UserData);
    return device->write(reinterpret_cast<const char*>(buffer), length) == length ? length : 0;
}

// Lets a unique_ptr close the decoder on every return path of Read; the close error is ignored.
struct DecoderCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};
using Decoder = std::unique_ptr<GifFileType, DecoderCloser>;

// A missing map or one without colours gives an empty palette; Read then substitutes a grey ramp
// for decoded frames.
QList<QRgb> ToPalette(const ColorMapObject* map) {
    QList<QRgb> palette;
    if (!map || !map->Colors)
        return palette;
    palette.reserve(map->ColorCount);
    for (int i = 0; i < map->ColorCount; ++i)
        palette.append(qRgb(map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue));
    return palette;
}

// Decodes the current image's pixels; returns false when the data ends early (the rows read
// so far stay in `frame`).
bool ReadPixels(GifFileType* gif, GifFrame& frame, bool interlaced) {
    // `frame.indices` must already hold w * h bytes; Read allocates and prefills them before
    // calling.
    const int w = frame.rect.width(), h = frame.rect.height();
    auto* pixels = reinterpret_cast<GifPixelType*>(frame.indices.data());
    if (!interlaced)
        return DGifGetLine(gif, pixels, w * h) == GIF_OK;
    // Interlaced rows arrive in four passes. With h = 10 the passes fill rows 0 and 8, then 4,
    // then 2 and 6, then 1, 3, 5, 7 and 9.
    static constexpr int kOffsets[] = {0, 4, 2, 1};
    static constexpr int kSteps[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = kOffsets[pass]; y < h; y += kSteps[pass])
            if (DGifGetLine(gif, pixels + qsizetype(y) * w, w) != GIF_OK)
                return false;
    return true;
}

// Consumes the coded data of an image without decoding it, since giflib needs it read before the
// next record. A null block marks the end.
bool SkipPixels(GifFileType* gif) {
    int codeSize = 0;
    GifByteType* block = nullptr;
    if (DGifGetCode(gif, &codeSize, &block) != GIF_OK)
        return false;
    while (block)
        if (DGifGetCodeNext(gif, &block) != GIF_OK)
            return false;
    return true;
}

// Cuts a frame down to the part inside the screen.
void CropToScreen(GifFrame& frame, QSize screen) {
    // Example: rect (90, 0, 20, 10) on a 100 x 50 screen gives inside (90, 0, 10, 10). Each row
    // keeps its first 10 bytes.
    const QRect inside = frame.rect & QRect(QPoint(0, 0), screen);
    if (inside == frame.rect)
        return;
    QByteArray cropped;
    if (!inside.isEmpty()) {
        cropped.resize(qsizetype(inside.width()) * inside.height());
        for (int y = 0; y < inside.height(); ++y)
            std::memcpy(cropped.data() + qsizetype(y) * inside.width(),
                        frame.indices.constData() +
                            qsizetype(inside.top() - frame.rect.top() + y) * frame.rect.width() +
                            (inside.left() - frame.rect.left()),
                        size_t(inside.width()));
    }
    // A frame wholly off screen is kept with a null rect and no indices, so frame positions still
    // match the file.
    frame.indices = cropped;
    frame.rect = inside.isEmpty() ? QRect() : inside;
}

} // namespace

bool GifCodec::HasSignature(const QByteArray& head) {
    return head.startsWith("GIF87a") || head.startsWith("GIF89a");
}

// A negative `decodeFrames` decodes every image. Otherwise only the first `decodeFrames` images
// are decoded and the rest are skipped, but still counted and measured.
std::optional<GifAnimation> GifCodec::Read(const QByteArray& bytes, int decodeFrames) {
    if (!HasSignature(bytes))
        return std::nullopt;
    MemorySource source{reinterpret_cast<const uchar*>(bytes.constData()), bytes.size(), 0};
    int error = 0;
    Decoder gif(DGifOpen(&source, ReadFromMemory, &error));
    if (!gif)
        return std::nullopt;

    // The screen may be huge or zero; what costs memory is the part the frames cover, checked
    // against the limits below.
    QSize screen(gif->SWidth, gif->SHeight);
    // Includes skipped frames, so the area passed on covers the whole file rather than only the
    // decoded part.
    QRect covered; // every frame's rectangle, decoded or not
    const QList<QRgb> globalPalette = ToPalette(gif->SColorMap);
    std::vector<GifFrame> frames;
    int frameCount = 0;
    int loopCount = -1;
    // Every image, decoded or skipped, costs its pixel count plus its palette bytes. Overdrawing
    // the budget, or one image above MaxPixels, ends reading with the frames gathered so far; that
    // image is not counted.
    qint64 budget = MaxDecodedBytes;
    // Reset after each image, so a control extension never carries over to a later image.
    GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};

    bool more = true;
    while (more) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &type) != GIF_OK)
            break;
        switch (type) {
        case EXTENSION_RECORD_TYPE: {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif.get(), &code, &block) != GIF_OK) {
                more = false;
                break;
            }
            // block[0] is the sub-block's length; the control data needs 4 bytes.
            if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4)
                DGifExtensionToGCB(block[0], block + 1, &control);
            // An application identifier is 11 bytes long.
            const bool looping = code == APPLICATION_EXT_FUNC_CODE && block && block[0] == 11 &&
                                 (std::memcmp(block + 1, "NETSCAPE2.0", 11) == 0 ||
                                  std::memcmp(block + 1, "ANIMEXTS1.0", 11) == 0);
            // Every data sub-block of an extension must be read before the next record can be.
            while (block) {
                if (DGifGetExtensionNext(gif.get(), &block) != GIF_OK) {
                    more = false;
                    break;
                }
                // Sub-block id 1 holds the repeat count low byte first: bytes 03 01 05 00 give 5.
                if (looping && block && block[0] >= 3 && block[1] == 1)
                    loopCount = block[2] | (block[3] << 8);
            }
            break;
        }
        case IMAGE_DESC_RECORD_TYPE: {
            if (DGifGetImageDesc(gif.get()) != GIF_OK) {
                more = false;
                break;
            }
            const GifImageDesc& desc = gif->Image;
            // Computed in 64 bits because 65535 x 65535 overflows an int.
            const qint64 area = qint64(desc.Width) * desc.Height;
            covered |= QRect(desc.Left, desc.Top, desc.Width, desc.Height);
            QList<QRgb> palette = desc.ColorMap ? ToPalette(desc.ColorMap) : globalPalette;
            budget -= area + palette.size() * qint64(sizeof(QRgb));
            if (budget < 0 || area > ImageDecoder::MaxPixels) {
                more = false;
                break;
            }
            ++frameCount;
            const bool decode = decodeFrames < 0 || int(frames.size()) < decodeFrames;
            // A decoded slot that is skipped for having no pixels still gets a zero-size frame, so
            // delays and disposals stay in file order. A failed skip adds nothing.
            if (!decode || area == 0) {
                more = SkipPixels(gif.get());
                if (decode && more)
                    frames.push_back(GifFrame{QRect(desc.Left, desc.Top, 0, 0),
                                              palette,
                                              {},
                                              control.DelayTime,
                                              control.DisposalMode,
                                              control.TransparentColor});
            } else {
                GifFrame frame;
                frame.rect = QRect(desc.Left, desc.Top, desc.Width, desc.Height);
                if (palette.isEmpty()) {
                    // No colour table anywhere: a grey ramp shows the picture at least.
                    for (int i = 0; i < 256; ++i)
                        palette.append(qRgb(i, i, i));
                }
                frame.palette = palette;
                frame.delay = control.DelayTime;
                frame.disposal = control.DisposalMode;
                frame.transparent = control.TransparentColor;
                // Rows that never arrive stay transparent where the frame has a transparent index.
                frame.indices = QByteArray(area, char(std::max(frame.transparent, 0)));
                // Truncated data ends reading but keeps this partly filled frame.
                more = ReadPixels(gif.get(), frame, desc.Interlace);
                frames.push_back(std::move(frame));
            }
            control = GraphicsControlBlock{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
            break;
        }
        case TERMINATE_RECORD_TYPE:
        default:
            more = false;
            break;
        }
    }
    // A stream with no image descriptor is not an animation.
    if (frameCount == 0)
        return std::nullopt;
    // Taken when either side is 0. Frames covering (0, 0) to (99, 49) give a 100 x 50 screen.
    if (screen.isEmpty()) {
        // A zero screen size: the screen reaches as far as the frames do (as far as a screen
        // can), and the pictures show the frames' extent only.
        screen = QSize(std::min(covered.right() + 1, kMaxScreenSide),
                       std::min(covered.bottom() + 1, kMaxScreenSide));
    }
    // The area is clipped to the screen before the sanity test. A wholly off-screen area skips the
    // test and still yields an animation.
    const QRect area = covered & QRect(QPoint(0, 0), screen);
    if (!area.isEmpty() && !ImageDecoder::IsSaneSize(area.size()))
        return std::nullopt;
    for (GifFrame& f : frames)
        CropToScreen(f, screen);
    return GifAnimation(screen, std::move(frames), frameCount, loopCount, area);
}

// Fails without writing anything for an empty screen, no frames, or a side GIF's 16-bit fields
// cannot hold.
bool GifCodec::Write(const GifAnimation& animation, QIODevice& device) {
    const QSize screen = animation.Screen();
    if (screen.isEmpty() || animation.Frames().empty() || screen.width() > kMaxScreenSide ||
        screen.height() > kMaxScreenSide)
        return false;
    int error = 0;
    GifFileType* gif = EGifOpen(&device, WriteToDevice, &error);
    if (!gif)
        return false;
    // Marks the stream GIF89a, the version that defines the extensions written below.
    EGifSetGifVersion(gif, true);
    // No global colour table: each frame carries its own below.
    bool ok = EGifPutScreenDesc(gif, screen.width(), screen.height(), 8, 0, nullptr) == GIF_OK;
    if (ok && animation.LoopCount() >= 0) {
        // The repeat count goes low byte first, matching how Read decodes it.
        const GifByteType loop[3] = {1, GifByteType(animation.LoopCount() & 0xff),
                                     GifByteType((animation.LoopCount() >> 8) & 0xff)};
        ok = EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
             EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_OK &&
             EGifPutExtensionBlock(gif, 3, loop) == GIF_OK &&
             EGifPutExtensionTrailer(gif) == GIF_OK;
    }
    for (const GifFrame& frame : animation.Frames()) {
        if (!ok)
            break;
        // Works on a copy so the placeholder for an empty frame leaves the animation untouched.
        GifFrame f = frame;
        if (f.rect.isEmpty()) {
            // giflib cannot write an empty image: one transparent pixel keeps the frame. It goes
            // where the other frames are, so the picture read back is no larger.
            f.rect = QRect(animation.Area().isEmpty() ? QPoint(0, 0) : animation.Area().topLeft(),
                           QSize(1, 1));
            f.indices = QByteArray(1, '\0');
            f.transparent = 0;
            if (f.palette.isEmpty())
                f.palette.append(qRgb(0, 0, 0));
        }
        GraphicsControlBlock control{
            f.disposal, false, f.delay,
            f.transparent >= 0 && f.transparent < 256 ? f.transparent : NO_TRANSPARENT_COLOR};
        GifByteType extension[4];
        const size_t length = EGifGCBToExtension(&control, extension);
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension) == GIF_OK;
        // Colour tables have a power-of-two size of at least 2.
        int tableSize = 2;
        while (tableSize < f.palette.size() && tableSize < 256)
            tableSize *= 2;
        std::vector<GifColorType> colours(size_t(tableSize), GifColorType{0, 0, 0});
        for (int i = 0; i < std::min<qsizetype>(tableSize, f.palette.size()); ++i)
            colours[size_t(i)] =
                GifColorType{GifByteType(qRed(f.palette[i])), GifByteType(qGreen(f.palette[i])),
                             GifByteType(qBlue(f.palette[i]))};
        ColorMapObject* map = GifMakeMapObject(tableSize, colours.data());
        ok = ok && map &&
             EGifPutImageDesc(gif, f.rect.left(), f.rect.top(), f.rect.width(), f.rect.height(),
                              false, map) == GIF_OK;
        GifFreeMapObject(map);
        auto* rows = reinterpret_cast<GifPixelType*>(f.indices.data());
        // Rows go out top to bottom, matching the non-interlaced descriptor.
        for (int y = 0; ok && y < f.rect.height(); ++y)
            ok = EGifPutLine(gif, rows + qsizetype(y) * f.rect.width(), f.rect.width()) == GIF_OK;
    }
    // The file is closed even after a failure so giflib's handle is released. The result is true
    // only when both the writing and the close succeeded.
    return EGifCloseFile(gif, &error) == GIF_OK && ok;
}

GifAnimation GifCodec::FromImage(const QImage& image) {
    if (image.isNull())
        return {};
    // Non-premultiplied, so the colour channels are read as they stand.
    const QImage src = image.convertToFormat(QImage::Format_ARGB32);
    const int w = src.width(), h = src.height();
    const qsizetype n = qsizetype(w) * h;
    // Alpha below 128 counts as transparent. Any other pixel is written fully opaque.
    auto transparentAt = [](QRgb c) { return qAlpha(c) < 128; };
    bool hasTransparency = false;

    GifFrame frame;
    frame.rect = QRect(0, 0, w, h);
    frame.indices = QByteArray(n, Qt::Uninitialized);
    auto* out = reinterpret_cast<uchar*>(frame.indices.data());

    // Few colours (drawings, frames of GIFs): an exact table.
    QHash<QRgb, int> exact;
    bool fits = true;
    for (int y = 0; y < h && fits; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            if (transparentAt(line[x])) {
                hasTransparency = true;
                continue;
            }
            const QRgb c = line[x] | 0xff000000u;
            if (!exact.contains(c)) {
                // 255 opaque colours at most leaves one index for transparency. With 255 colours
                // plus transparent pixels, the palette has 256 entries and index 255 is
                // transparent.
                if (exact.size() >= 255) {
                    fits = false;
                    break;
                }
                // Indices follow first appearance in scan order, and the palette is filled by
                // index.
                exact.insert(c, int(exact.size()));
            }
        }
    }
    if (fits) {
        frame.palette.resize(exact.size());
        for (auto it = exact.cbegin(); it != exact.cend(); ++it)
            frame.palette[it.value()] = it.key();
        if (hasTransparency) {
            frame.transparent = int(frame.palette.size());
            frame.palette.append(qRgba(0, 0, 0, 0));
        }
        for (int y = 0; y < h; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
            for (int x = 0; x < w; ++x)
                out[qsizetype(y) * w + x] = transparentAt(line[x])
                                                ? uchar(frame.transparent)
                                                : uchar(exact.value(line[x] | 0xff000000u));
        }
    } else {
        // Photographs: giflib's median cut, keeping one entry free for transparency.
        std::vector<GifByteType> r(static_cast<size_t>(n)), g(static_cast<size_t>(n)),
            b(static_cast<size_t>(n));
        // Recounted here because the exact pass may have stopped before reaching every pixel.
        hasTransparency = false;
        for (int y = 0; y < h; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
            for (int x = 0; x < w; ++x) {
                const qsizetype i = qsizetype(y) * w + x;
                r[size_t(i)] = GifByteType(qRed(line[x]));
                g[size_t(i)] = GifByteType(qGreen(line[x]));
                b[size_t(i)] = GifByteType(qBlue(line[x]));
                hasTransparency = hasTransparency || transparentAt(line[x]);
            }
        }
        // Holds back index 255 for transparency when any pixel needs it.
        int tableSize = hasTransparency ? 255 : 256;
        GifColorType table[256];
        if (GifQuantizeBuffer(unsigned(w), unsigned(h), &tableSize, r.data(), g.data(), b.data(),
                              out, table) != GIF_OK)
            return {};
        // Uses `tableSize` as it stands after the quantising call.
        for (int i = 0; i < tableSize; ++i)
            frame.palette.append(qRgb(table[i].Red, table[i].Green, table[i].Blue));
        if (hasTransparency) {
            frame.transparent = int(frame.palette.size());
            frame.palette.append(qRgba(0, 0, 0, 0));
            // Transparent pixels were quantised like the rest, and their colours shaped the table;
            // here they are overwritten with the reserved index.
            for (int y = 0; y < h; ++y) {
                const auto* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
                for (int x = 0; x < w; ++x)
                    if (transparentAt(line[x]))
                        out[qsizetype(y) * w + x] = uchar(frame.transparent);
            }
        }
    }
    std::vector<GifFrame> frames;
    frames.push_back(std::move(frame));
    // A loop count of -1 means Write emits no repeat extension for this animation.
    return GifAnimation(QSize(w, h), std::move(frames), 1, -1);
}
