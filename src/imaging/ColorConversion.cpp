#include "imaging/ColorConversion.h"

#include "platform/DisplayProfileSource.h"

#include <QColorSpace>
#include <QHash>

#include <lcms2.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <condition_variable>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace {

// Profiles larger than this are no real display profile; a hostile file is not parsed.
constexpr qsizetype kMaxProfileBytes = 4 << 20;
// Pictures this large are converted on two threads (fuzzing builds decode small pictures only:
// there every picture is, so that the threads' hand-over meets hostile input too).
#ifndef VIMO_FUZZ_LIMITS
constexpr qint64 kSplitPixels = 1'000'000;
#else
constexpr qint64 kSplitPixels = 64;
#endif
// A folder of photos holds a handful of profiles; more are dropped all at once.
constexpr size_t kMaxCachedTransforms = 32;

// QImage's 32-bit pixels are 0xAARRGGBB words: B, G, R, A bytes on little-endian machines.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
constexpr cmsUInt32Number kOpaque = TYPE_BGRA_8;
constexpr cmsUInt32Number kPremultiplied = TYPE_BGRA_8_PREMUL;
#else
constexpr cmsUInt32Number kOpaque = TYPE_ARGB_8;
constexpr cmsUInt32Number kPremultiplied = TYPE_ARGB_8_PREMUL;
#endif

// Profiles made of three tone curves and a matrix (nearly every camera and phone profile): the
// same conversion Little CMS makes, in a loop of table look-ups and three sums, several times
// faster than its general per-pixel path. The loop is bound by its look-ups, not by memory:
// every operation per pixel counts.
// The pixel loops tell a fuzzer nothing new at each pixel: without coverage hooks there (they
// were most of a fuzz run's time on large pictures). Everything else stays instrumented.
#if defined(__clang__)
#define VIMO_PIXEL_LOOP __attribute__((no_sanitize("coverage")))
#else
#define VIMO_PIXEL_LOOP
#endif

struct MatrixShaper {
    // Linear light indexes the output tables by its floating-point bits: kMantissaBits of the
    // mantissa in each of kOctaves octaves below 1, and one octave above. Steps grow with the
    // light as the curves flatten: a gamma curve, steep near black, is met to a tenth of a level
    // there as anywhere, and turning light into an index takes two operations.
    static constexpr int kMantissaBits = 10;
    static constexpr int kOctaves = 20;
    static constexpr int kShift = 23 - kMantissaBits;
    static constexpr int kFirst = (127 - kOctaves) << kMantissaBits; // 2^-kOctaves's bits >> kShift
    static constexpr int kOutSteps = (kOctaves + 1) << kMantissaBits;

    VIMO_PIXEL_LOOP static int Index(float linear) {
        return std::clamp((std::bit_cast<qint32>(linear) >> kShift) - kFirst, 0, kOutSteps - 1);
    }
    // The light in the middle of an index's step.
    static double Light(int index) {
        return std::bit_cast<float>(quint32(index + kFirst) << kShift | 1u << (kShift - 1));
    }

    // For each channel and stored value: its linear light times its column of the matrix (the
    // fourth lane is padding). A pixel is the sum of three of these.
    alignas(16) float columns[3][256][4];
    // Linear light to the display's stored values, per channel: a display profile may have a
    // curve for each. Where the curves are one (sRGB and most displays), the three point to the
    // first table, and all tables stay in the processor's first-level cache. They depend on the
    // display only and are shared by the transforms to it.
    struct Output {
        uchar tables[3][kOutSteps];
        const uchar* out[3] = {tables[0], tables[1], tables[2]};
    };
    std::shared_ptr<const Output> output;

    // One pixel of RGB32 (alpha kept as it is).
    VIMO_PIXEL_LOOP QRgb Convert(QRgb p) const {
        const float* r = columns[0][qRed(p)];
        const float* g = columns[1][qGreen(p)];
        const float* b = columns[2][qBlue(p)];
        const uchar* const* out = output->out;
        return qRgba(out[0][Index(r[0] + g[0] + b[0])], out[1][Index(r[1] + g[1] + b[1])],
                     out[2][Index(r[2] + g[2] + b[2])], qAlpha(p));
    }

    // A row of opaque pixels (alpha kept as it is). The loop is bound by its look-ups, not by
    // memory: every operation per pixel counts.
    VIMO_PIXEL_LOOP void ConvertRow(QRgb* line, int width) const {
        int x = 0;
#if defined(__SSE2__)
        // Four pixels at a time: their sums are turned into indices and clamped together. The
        // column of a channel is found from the pixel in two operations (16 bytes a column).
        const auto* red = reinterpret_cast<const char*>(columns[0]);
        const auto* green = reinterpret_cast<const char*>(columns[1]);
        const auto* blue = reinterpret_cast<const char*>(columns[2]);
        // Held apart from the members: a byte written to the row could be one of them.
        const uchar* outRed = output->out[0];
        const uchar* outGreen = output->out[1];
        const uchar* outBlue = output->out[2];
        const __m128i first = _mm_set1_epi32(kFirst);
        auto index = [&](QRgb p) VIMO_PIXEL_LOOP {
            const __m128 sum = _mm_add_ps(
                _mm_add_ps(_mm_load_ps(reinterpret_cast<const float*>(red + ((p >> 12) & 0xFF0))),
                           _mm_load_ps(reinterpret_cast<const float*>(green + ((p >> 4) & 0xFF0)))),
                _mm_load_ps(reinterpret_cast<const float*>(blue + ((p << 4) & 0xFF0))));
            // Negative light gives a negative index, clamped to black below.
            return _mm_sub_epi32(_mm_srai_epi32(_mm_castps_si128(sum), kShift), first);
        };
        const __m128i low = _mm_setzero_si128();
        const __m128i high = _mm_set1_epi16(kOutSteps - 1);
        // Sixteen 16-bit indices, the pixels' three each.
        alignas(16) quint16 i[16];
        for (; x + 3 < width; x += 4) {
            const __m128i a = _mm_packs_epi32(index(line[x]), index(line[x + 1]));
            const __m128i b = _mm_packs_epi32(index(line[x + 2]), index(line[x + 3]));
            _mm_store_si128(reinterpret_cast<__m128i*>(i),
                            _mm_min_epi16(_mm_max_epi16(a, low), high));
            _mm_store_si128(reinterpret_cast<__m128i*>(i + 8),
                            _mm_min_epi16(_mm_max_epi16(b, low), high));
            // B, G, R, A bytes: the alpha byte is left alone.
            auto* bytes = reinterpret_cast<uchar*>(line + x);
            for (int k = 0; k < 4; ++k) {
                bytes[4 * k + 2] = outRed[i[4 * k]];
                bytes[4 * k + 1] = outGreen[i[4 * k + 1]];
                bytes[4 * k] = outBlue[i[4 * k + 2]];
            }
        }
#endif
        for (; x < width; ++x)
            line[x] = Convert(line[x]);
    }
};
static_assert(MatrixShaper::kOutSteps < 32768, "indices are packed as 16-bit integers");

// The profile's colorants as columns of a matrix to PCS XYZ; false without them.
bool Colorants(cmsHPROFILE profile, double m[3][3]) {
    const cmsTagSignature tags[3] = {cmsSigRedColorantTag, cmsSigGreenColorantTag,
                                     cmsSigBlueColorantTag};
    for (int c = 0; c < 3; ++c) {
        const auto* xyz = static_cast<const cmsCIEXYZ*>(cmsReadTag(profile, tags[c]));
        if (!xyz)
            return false;
        m[0][c] = xyz->X;
        m[1][c] = xyz->Y;
        m[2][c] = xyz->Z;
    }
    return true;
}

bool Invert(const double a[3][3], double r[3][3]) {
    const double det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
                       a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                       a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    if (std::abs(det) < 1e-9)
        return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const int i1 = (j + 1) % 3, i2 = (j + 2) % 3, j1 = (i + 1) % 3, j2 = (i + 2) % 3;
            r[i][j] = (a[i1][j1] * a[i2][j2] - a[i1][j2] * a[i2][j1]) / det;
        }
    return true;
}

struct ProfileHash {
    size_t operator()(const QByteArray& bytes) const { return qHash(bytes); }
};

// The display's output tables, made once for each display (`display`: its profile's bytes,
// empty for sRGB); null when its curves cannot be reversed.
std::shared_ptr<const MatrixShaper::Output> OutputFor(cmsHPROFILE target,
                                                      const QByteArray& display) {
    static std::mutex mutex;
    static std::unordered_map<QByteArray, std::shared_ptr<const MatrixShaper::Output>, ProfileHash>
        made;
    {
        std::lock_guard lock(mutex);
        if (const auto it = made.find(display); it != made.end())
            return it->second;
    }
    const cmsTagSignature trcs[3] = {cmsSigRedTRCTag, cmsSigGreenTRCTag, cmsSigBlueTRCTag};
    auto output = std::make_shared<MatrixShaper::Output>();
    for (int c = 0; c < 3; ++c) {
        const auto* curve = static_cast<const cmsToneCurve*>(cmsReadTag(target, trcs[c]));
        cmsToneCurve* encode = curve ? cmsReverseToneCurve(curve) : nullptr;
        if (!encode)
            return nullptr;
        for (int i = 0; i < MatrixShaper::kOutSteps; ++i) {
            const float v = cmsEvalToneCurveFloat(
                encode, cmsFloat32Number(std::min(1.0, MatrixShaper::Light(i))));
            output->tables[c][i] = uchar(std::clamp(int(v * 255.0f + 0.5f), 0, 255));
        }
        cmsFreeToneCurve(encode);
        for (int earlier = 0; earlier < c; ++earlier)
            if (std::equal(output->tables[c], output->tables[c] + MatrixShaper::kOutSteps,
                           output->tables[earlier])) {
                output->out[c] = output->out[earlier];
                break;
            }
    }
    std::lock_guard lock(mutex);
    // A session meets a display or two; one that changes without end keeps only the latest.
    if (made.size() >= 4)
        made.clear();
    return made.emplace(display, std::move(output)).first->second;
}

std::unique_ptr<MatrixShaper> MakeMatrixShaper(cmsHPROFILE source, cmsHPROFILE target,
                                               const QByteArray& display) {
    if (!cmsIsMatrixShaper(source) || !cmsIsMatrixShaper(target))
        return nullptr;
    double from[3][3], to[3][3], toInverse[3][3];
    if (!Colorants(source, from) || !Colorants(target, to) || !Invert(to, toInverse))
        return nullptr;
    const cmsTagSignature trcs[3] = {cmsSigRedTRCTag, cmsSigGreenTRCTag, cmsSigBlueTRCTag};
    auto shaper = std::make_unique<MatrixShaper>();
    double m[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m[i][j] = toInverse[i][0] * from[0][j] + toInverse[i][1] * from[1][j] +
                      toInverse[i][2] * from[2][j];
    for (int c = 0; c < 3; ++c) {
        const auto* curve = static_cast<const cmsToneCurve*>(cmsReadTag(source, trcs[c]));
        if (!curve)
            return nullptr;
        for (int v = 0; v < 256; ++v) {
            const double linear = cmsEvalToneCurveFloat(curve, cmsFloat32Number(v / 255.0));
            for (int i = 0; i < 3; ++i)
                shaper->columns[c][v][i] = float(m[i][c] * linear);
            shaper->columns[c][v][3] = 0;
        }
    }
    shaper->output = OutputFor(target, display);
    return shaper->output ? std::move(shaper) : nullptr;
}

struct Transform {
    cmsHTRANSFORM opaque = nullptr;
    cmsHTRANSFORM premultiplied = nullptr;
    std::unique_ptr<MatrixShaper> fast; // null: Little CMS's transforms do the work
    bool identity = false;
    ~Transform() {
        if (opaque)
            cmsDeleteTransform(opaque);
        if (premultiplied)
            cmsDeleteTransform(premultiplied);
    }
};

std::mutex cacheMutex;
// Transforms to the display's colours, and to sRGB (for an SrgbTarget).
std::unordered_map<QByteArray, std::shared_ptr<const Transform>, ProfileHash> cache;
std::unordered_map<QByteArray, std::shared_ptr<const Transform>, ProfileHash> srgbCache;
thread_local bool srgbTarget = false;
QByteArray displayProfile;     // empty: sRGB
quint64 displayGeneration = 0; // transforms made for an earlier display are not kept

// sRGB as profile bytes: the source of untagged pictures when the display has a profile.
const QByteArray& SrgbBytes() {
    static const QByteArray bytes = [] {
        QByteArray out;
        cmsHPROFILE srgb = cmsCreate_sRGBProfile();
        cmsUInt32Number size = 0;
        if (srgb && cmsSaveProfileToMem(srgb, nullptr, &size) && size > 0) {
            out.resize(qsizetype(size));
            if (!cmsSaveProfileToMem(srgb, out.data(), &size))
                out.clear();
        }
        if (srgb)
            cmsCloseProfile(srgb);
        return out;
    }();
    return bytes;
}

// The display's profile opened, or sRGB's when it has none.
cmsHPROFILE OpenTarget(const QByteArray& display) {
    if (!display.isEmpty())
        if (cmsHPROFILE p =
                cmsOpenProfileFromMem(display.constData(), cmsUInt32Number(display.size())))
            return p;
    return cmsCreate_sRGBProfile();
}

// Whether the transform leaves every colour of a coarse grid as it was: then the profile is
// sRGB in all but name and the pixels need no pass.
bool MapsToItself(cmsHTRANSFORM transform) {
    constexpr int kSteps = 9;
    uchar in[kSteps * kSteps * kSteps * 4];
    uchar out[sizeof in];
    int n = 0;
    for (int r = 0; r < kSteps; ++r)
        for (int g = 0; g < kSteps; ++g)
            for (int b = 0; b < kSteps; ++b) {
                uchar* p = in + 4 * n++;
                p[0] = uchar(std::min(255, b * 32));
                p[1] = uchar(std::min(255, g * 32));
                p[2] = uchar(std::min(255, r * 32));
                p[3] = 255;
            }
    cmsDoTransform(transform, in, out, cmsUInt32Number(n));
    for (int i = 0; i < n * 4; ++i)
        if (std::abs(int(in[i]) - int(out[i])) > 1)
            return false;
    return true;
}

std::shared_ptr<const Transform> MakeTransform(const QByteArray& icc, const QByteArray& display) {
    cmsHPROFILE source = cmsOpenProfileFromMem(icc.constData(), cmsUInt32Number(icc.size()));
    if (!source)
        return nullptr;
    std::shared_ptr<Transform> t;
    if (cmsGetColorSpace(source) == cmsSigRgbData) {
        cmsHPROFILE srgb = OpenTarget(display);
        // No cache of the last pixel inside the transform: one transform serves every thread.
        const cmsUInt32Number flags = cmsFLAGS_NOCACHE | cmsFLAGS_COPY_ALPHA;
        t = std::make_shared<Transform>();
        t->opaque = cmsCreateTransform(source, kOpaque, srgb, kOpaque, INTENT_PERCEPTUAL, flags);
        t->premultiplied = cmsCreateTransform(source, kPremultiplied, srgb, kPremultiplied,
                                              INTENT_PERCEPTUAL, flags);
        // Matrix-shaper profiles have no perceptual tables: every intent is this conversion.
        t->fast = MakeMatrixShaper(source, srgb, display);
        cmsCloseProfile(srgb);
        if (!t->opaque || !t->premultiplied)
            t.reset();
        else
            t->identity = MapsToItself(t->opaque);
    }
    cmsCloseProfile(source);
    return t;
}

// The transform for `icc`, made on first use; null when the profile cannot be used. A profile
// that failed is remembered too, so a folder of such files does not parse it again and again.
std::shared_ptr<const Transform> TransformFor(const QByteArray& icc, bool toSrgb) {
    auto& transforms = toSrgb ? srgbCache : cache;
    QByteArray display;
    quint64 generation = 0;
    {
        std::lock_guard lock(cacheMutex);
        const auto it = transforms.find(icc);
        if (it != transforms.end())
            return it->second;
        if (!toSrgb)
            display = displayProfile;
        generation = displayGeneration;
    }
    std::shared_ptr<const Transform> made = MakeTransform(icc, display);
    std::lock_guard lock(cacheMutex);
    if (generation != displayGeneration)
        return made;
    if (transforms.size() >= kMaxCachedTransforms)
        transforms.clear();
    return transforms.emplace(icc, std::move(made)).first->second;
}

// The transform from a picture carrying `embedded` (none: sRGB) to what this thread converts to;
// null when the picture needs no pass or the profile cannot be used.
std::shared_ptr<const Transform> TransformToDisplay(const QByteArray& embedded) {
    bool displayHasProfile = false;
    if (!srgbTarget) {
        std::lock_guard lock(cacheMutex);
        displayHasProfile = !displayProfile.isEmpty();
    }
    // Untagged pictures are sRGB: they need a pass only for a display of another profile.
    const QByteArray& icc = embedded.isEmpty() && displayHasProfile ? SrgbBytes() : embedded;
    if (icc.isEmpty() || icc.size() > kMaxProfileBytes)
        return nullptr;
    std::shared_ptr<const Transform> t = TransformFor(icc, srgbTarget);
    return t && !t->identity ? t : nullptr;
}

} // namespace

struct ColorConversion::Follower::State {
    std::shared_ptr<const Transform> transform; // null: not wanted
    uchar* bits = nullptr;
    qsizetype stride = 0;
    int width = 0;
    int height = 0;
    bool running = false; // handed to the follower thread and not yet done
    std::mutex mutex;
    std::condition_variable changed;
    int ready = 0;        // rows the decoder finished
    bool stopped = false; // no more will come
    int converted = 0;    // rows converted (the follower thread's until it is done)
    bool done = false;

    // On the follower thread: converts the rows as they come, until stopped.
    void Run() {
        for (;;) {
            int until = 0;
            bool last = false;
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return ready > converted || stopped; });
                until = ready;
                last = stopped;
            }
            for (int y = converted; y < until; ++y)
                transform->fast->ConvertRow(reinterpret_cast<QRgb*>(bits + y * stride), width);
            converted = until;
            if (last) {
                // Told under the lock: once it is let go, the owner may go and take all this
                // with it.
                std::lock_guard lock(mutex);
                done = true;
                changed.notify_all();
                return;
            }
        }
    }
};

namespace {

// One thread follows decodes, started on first use and kept: a thread made for each picture
// cost the system more than the conversion it took off the decode. It follows one decode at a
// time; another decode meanwhile converts its picture afterwards.
class FollowerThread {
public:
    static FollowerThread& Instance() {
        static FollowerThread thread;
        return thread;
    }
    // False when it follows another decode.
    bool Take(ColorConversion::Follower::State* state) {
        {
            std::lock_guard lock(mutex);
            if (job || quit)
                return false;
            job = state;
        }
        wake.notify_one();
        return true;
    }
    ~FollowerThread() {
        {
            std::lock_guard lock(mutex);
            quit = true;
        }
        wake.notify_one();
        thread.join();
    }

private:
    FollowerThread() : thread([this] { Loop(); }) {}
    void Loop() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return job || quit; });
            if (!job)
                return;
            ColorConversion::Follower::State* state = job;
            lock.unlock();
            state->Run(); // the state is not touched after this: its owner may be gone
            lock.lock();
            job = nullptr;
        }
    }

    std::mutex mutex;
    std::condition_variable wake;
    ColorConversion::Follower::State* job = nullptr;
    bool quit = false;
    std::thread thread;
};

} // namespace

ColorConversion::Follower::Follower(const QByteArray& embedded, QSize size)
    : state(std::make_unique<State>()) {
    // Only what ToDisplay would convert in two halves, through the fast path.
    if (qint64(size.width()) * size.height() < kSplitPixels ||
        std::thread::hardware_concurrency() < 2)
        return;
    std::shared_ptr<const Transform> t = TransformToDisplay(embedded);
    if (t && t->fast)
        state->transform = std::move(t);
}

ColorConversion::Follower::~Follower() {
    Stop();
}

bool ColorConversion::Follower::Wanted() const {
    return state->transform != nullptr;
}

bool ColorConversion::Follower::Converted() const {
    return state->done && state->height > 0 && state->converted == state->height;
}

void ColorConversion::Follower::Begin(QImage& image) {
    if (!Wanted() || state->running || state->done || image.format() != QImage::Format_RGB32)
        return;
    state->bits = image.bits();
    state->stride = image.bytesPerLine();
    state->width = image.width();
    state->height = image.height();
    state->running = FollowerThread::Instance().Take(state.get());
}

void ColorConversion::Follower::Ready(int rows) {
    if (!state->running)
        return;
    {
        std::lock_guard lock(state->mutex);
        state->ready = std::clamp(rows, state->ready, state->height);
    }
    state->changed.notify_all();
}

void ColorConversion::Follower::Stop() {
    if (!state->running)
        return;
    std::unique_lock lock(state->mutex);
    state->stopped = true;
    state->changed.notify_all();
    state->changed.wait(lock, [&] { return state->done; });
    state->running = false;
}

ColorConversion::SrgbTarget::SrgbTarget() : previous(srgbTarget) {
    srgbTarget = true;
}

ColorConversion::SrgbTarget::~SrgbTarget() {
    srgbTarget = previous;
}

bool ColorConversion::ToDisplay(QImage& image, const QByteArray& embedded) {
    const QImage::Format format = image.format();
    if (image.isNull() ||
        (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied))
        return false;
    const std::shared_ptr<const Transform> t = TransformToDisplay(embedded);
    if (!t)
        return false;
    if (t->fast) {
        const MatrixShaper& shaper = *t->fast;
        const bool premultiplied = format == QImage::Format_ARGB32_Premultiplied;
        uchar* bits = image.bits(); // detaches a shared picture once, before any row is written
        const qsizetype stride = image.bytesPerLine();
        const int width = image.width();
        auto rows = [&](int from, int to) VIMO_PIXEL_LOOP {
            for (int y = from; y < to; ++y) {
                auto* line = reinterpret_cast<QRgb*>(bits + y * stride);
                if (!premultiplied) {
                    shaper.ConvertRow(line, width);
                    continue;
                }
                for (int x = 0; x < width; ++x) {
                    const QRgb p = line[x];
                    if (!premultiplied || qAlpha(p) == 255)
                        line[x] = shaper.Convert(p);
                    else if (qAlpha(p) != 0)
                        line[x] = qPremultiply(shaper.Convert(qUnpremultiply(p)));
                }
            }
        };
        // A picture for the view is waited for: a second core halves the wait. Cells are made
        // on several threads already and are small.
        const int height = image.height();
        if (qint64(width) * height >= kSplitPixels && std::thread::hardware_concurrency() > 1) {
            std::thread lower(rows, height / 2, height);
            rows(0, height / 2);
            lower.join();
        } else {
            rows(0, height);
        }
    } else {
        cmsHTRANSFORM transform = format == QImage::Format_RGB32 ? t->opaque : t->premultiplied;
        const int width = image.width();
        // bits() detaches a shared picture once, before any row is written.
        uchar* bits = image.bits();
        const qsizetype stride = image.bytesPerLine();
        for (int y = 0; y < image.height(); ++y)
            cmsDoTransform(transform, bits + y * stride, bits + y * stride, cmsUInt32Number(width));
    }
    // The pixels no longer are in the profile read with them: a picture saved from here must
    // not carry it. Untagged is sRGB.
    image.setColorSpace(QColorSpace());
    return true;
}

QByteArray ColorConversion::RgbProfile(const Primaries& p, Transfer transfer) {
    const cmsCIExyY white{p.wx, p.wy, 1.0};
    const cmsCIExyYTRIPLE primaries{{p.rx, p.ry, 1.0}, {p.gx, p.gy, 1.0}, {p.bx, p.by, 1.0}};
    cmsToneCurve* curve = nullptr;
    switch (transfer) {
    case Transfer::Srgb: {
        // IEC 61966-2-1: parametric curve type 4.
        const cmsFloat64Number srgb[5] = {2.4, 1.0 / 1.055, 0.055 / 1.055, 1.0 / 12.92, 0.04045};
        curve = cmsBuildParametricToneCurve(nullptr, 4, srgb);
        break;
    }
    case Transfer::Linear:
        curve = cmsBuildGamma(nullptr, 1.0);
        break;
    case Transfer::Gamma22:
        curve = cmsBuildGamma(nullptr, 2.2);
        break;
    case Transfer::Gamma28:
        curve = cmsBuildGamma(nullptr, 2.8);
        break;
    }
    if (!curve)
        return {};
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(curve);
    if (!profile)
        return {};
    QByteArray bytes;
    cmsUInt32Number size = 0;
    if (cmsSaveProfileToMem(profile, nullptr, &size) && size > 0) {
        bytes.resize(qsizetype(size));
        if (!cmsSaveProfileToMem(profile, bytes.data(), &size))
            bytes.clear();
    }
    cmsCloseProfile(profile);
    return bytes;
}

bool ColorConversion::SetDisplayProfile(const QByteArray& icc) {
    // Only an RGB profile that can take colours out is a display's.
    bool usable = false;
    if (!icc.isEmpty() && icc.size() <= kMaxProfileBytes) {
        if (cmsHPROFILE p = cmsOpenProfileFromMem(icc.constData(), cmsUInt32Number(icc.size()))) {
            usable = cmsGetColorSpace(p) == cmsSigRgbData &&
                     cmsIsIntentSupported(p, INTENT_PERCEPTUAL, LCMS_USED_AS_OUTPUT);
            cmsCloseProfile(p);
        }
    }
    std::lock_guard lock(cacheMutex);
    const QByteArray wanted = usable ? icc : QByteArray();
    if (wanted != displayProfile) {
        displayProfile = wanted;
        ++displayGeneration;
        cache.clear();
    }
    return usable;
}

bool ColorConversion::UseDisplayProfile(const DisplayProfileSource& source) {
    return SetDisplayProfile(source.Profile());
}

bool ColorConversion::DisplayIsSrgb() {
    std::lock_guard lock(cacheMutex);
    return displayProfile.isEmpty();
}

int ColorConversion::CachedTransforms() {
    std::lock_guard lock(cacheMutex);
    return int(cache.size() + srgbCache.size());
}
