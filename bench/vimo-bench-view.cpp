// Large-view drawing on a 24-megapixel JPEG, offscreen: entering the large view, fit-mode
// changes and pan steps, each timed from the layout request to the finished repaint (the
// decode is timed apart). Prints medians (and the slowest pan step) in milliseconds, and on
// its last line the time a new picture takes to be ready to draw fitted to the window, from
// the reduced decode the view asks for (compare it with the full decode printed before it),
// then ("icc ms") the same for the photo carrying a Display P3 profile, converted to sRGB.
//
//   vimo-bench-view [PICTURE.jpg]   (without a picture a 6000 x 4000 JPEG is made first)
#include "document/CCorvanaDoc.h"
#include "document/CurrentImage.h"
#include "document/PaneWiring.h"
#include "document/PictureCache.h"
#include "imaging/ColorConversion.h"
#include "imaging/ImageDecoder.h"
#include "imaging/TurboJpeg.h"
#include "viewer/CSarvo_FullPreView.h"
#include "viewer/CSarvo_SmallView.h"
#include "viewer/ImageCanvas.h"
#include "viewer/ViewGeometry.h"

#include <QApplication>
#include <QColorSpace>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace {

struct BenchFrame : IFramePane {
    void StartAnimationTimer(int) override {}
    void StopAnimationTimer() override {}
    void SetImageCommandsEnabled(bool) override {}
    void UpdateImageStatus(const FileRecord*) override {}
    void SetPictureLoading(bool) override {}
};

// A photo-like picture: smooth gradients with fine noise, so the JPEG is of realistic size.
QString MakePhoto(const QString& path) {
    QImage image(6000, 4000, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 6000, 4000);
    g.setColorAt(0, QColor(30, 90, 160));
    g.setColorAt(0.5, QColor(220, 180, 90));
    g.setColorAt(1, QColor(40, 120, 60));
    p.fillRect(image.rect(), g);
    p.end();
    auto* rng = QRandomGenerator::global();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int n = int(rng->bounded(24)) - 12;
            const QRgb c = line[x];
            line[x] = qRgb(std::clamp(qRed(c) + n, 0, 255), std::clamp(qGreen(c) + n, 0, 255),
                           std::clamp(qBlue(c) + n, 0, 255));
        }
    }
    image.save(path, "JPG", 90);
    return path;
}

// The JPEG with a Display P3 profile in an APP2 segment right after its SOI marker.
QByteArray WithDisplayP3(const QByteArray& jpeg) {
    const QByteArray icc =
        ColorConversion::RgbProfile({0.680, 0.320, 0.265, 0.690, 0.150, 0.060, 0.3127, 0.3290},
                                    ColorConversion::Transfer::Srgb);
    const QByteArray payload = QByteArray("ICC_PROFILE\0\1\1", 14) + icc;
    const int length = int(payload.size()) + 2;
    QByteArray segment("\xFF\xE2", 2);
    segment.append(char(length >> 8)).append(char(length & 0xFF));
    return jpeg.left(2) + segment + payload + jpeg.mid(2);
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double TimeMs(const std::function<void()>& work) {
    QElapsedTimer t;
    t.start();
    work();
    return t.nsecsElapsed() / 1e6;
}

// The processor time of the whole process (every thread) that `work` takes: on a machine busy
// with other work it varies far less than the time on the clock.
double CpuMs(const std::function<void()>& work) {
    timespec start{}, end{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &start);
    work();
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &end);
    return (end.tv_sec - start.tv_sec) * 1e3 + (end.tv_nsec - start.tv_nsec) / 1e6;
}

void Mouse(QWidget* w, QEvent::Type type, QPoint local) {
    const QPointF global = w->mapToGlobal(QPointF(local));
    QMouseEvent e(
        type, QPointF(local), global, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

} // namespace

int main(int argc, char** argv) {
    // A 1280 x 800 screen: the reduced decode is sized by the screen the view is on.
    QTemporaryDir scratch;
    QFile screens(scratch.filePath("screens.json"));
    if (screens.open(QIODevice::WriteOnly))
        screens.write(R"({"screens": [{"name": "bench", "x": 0, "y": 0, "width": 1280,
                          "height": 800, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    screens.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screens.fileName()));
    QApplication app(argc, argv);
    qputenv("VIMO_INI", QFile::encodeName(scratch.filePath("Vimo.ini")));
    const QString path =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : MakePhoto(scratch.filePath("photo-24mp.jpg"));

    CCorvanaDoc doc;

    PaneWiring wiring;
    BenchFrame frame;
    QWidget window;
    window.setGeometry(0, 0, 1280, 800);
    auto* view = new CSarvo_FullPreView(&doc, &window);
    view->setGeometry(window.rect());
    wiring.Connect(doc, {nullptr, &frame, nullptr, view});
    doc.SetListMode(false);
    view->EnsureNavigator(&window);
    window.show();
    QApplication::processEvents(); // the window is exposed: repaints reach its backing store

    // The whole picture: every fit mode below draws from it.
    view->SetFitMode(FitActualSize);
    const double decode = TimeMs([&] {
        doc.Image().ShowPath(path);
        doc.Image().WaitForPicture();
    });
    const QImage image = doc.Image().DisplayImage();
    std::printf("picture: %dx%d, view %dx%d\n", image.width(), image.height(), view->width(),
                view->height());
    std::printf("decode: %.0f ms\n", decode);

    // Delivers what the step queued (a newly shown navigation window's expose) and repaints
    // both windows, as the next pass of the event loop would.
    auto repaint = [&] {
        QApplication::processEvents();
        view->repaint();
        if (view->Navigator()->isVisible())
            view->Navigator()->repaint();
    };
    // A fresh picture each round: nothing scaled is left over from the round before.
    auto fresh = [&] {
        view->Canvas()->SetImage(QImage());
        view->Navigator()->Canvas()->SetImage(QImage());
        view->ClearLayoutMemory();
    };

    const int rounds = 7;
    const struct {
        const char* name;
        int mode;
    } modes[] = {{"actual size", FitActualSize},
                 {"fit width", FitWidth},
                 {"fit height", FitHeight},
                 {"fit window", FitWindow}};

    // A new picture: nothing of it is scaled yet, in the view or in the navigation window.
    std::vector<double> enter;
    for (int i = 0; i < rounds; ++i) {
        view->SetFitMode(FitWindow);
        view->hide();
        fresh();
        enter.push_back(TimeMs([&] {
            view->show();
            view->LayOut();
            repaint();
        }));
    }
    std::printf("enter large view, new picture (fit window): %.1f ms\n", Median(enter));
    for (const auto& m : modes) {
        std::vector<double> times;
        view->SetFitMode(m.mode);
        for (int i = 0; i < rounds; ++i) {
            repaint();
            fresh();
            times.push_back(TimeMs([&] {
                view->LayOut();
                repaint();
            }));
        }
        std::printf("new picture in %s%s: %.1f ms\n", m.name,
                    view->Navigator()->isVisible() ? " (navigator shown)" : "", Median(times));
    }

    // A mode change: the view scales the picture to its new size (the copy it holds is dropped
    // first, as fit window and fit height often share a size); the navigation window keeps its
    // reduced copy.
    for (const auto& m : modes) {
        std::vector<double> times;
        for (int i = 0; i < rounds; ++i) {
            view->SetFitMode(m.mode == FitWindow ? FitActualSize : FitWindow);
            repaint();
            view->Canvas()->SetImage(QImage());
            times.push_back(TimeMs([&] {
                view->SetFitMode(m.mode);
                repaint();
            }));
        }
        std::printf("mode change to %s: %.1f ms\n", m.name, Median(times));
    }

    for (const auto& m : {modes[0], modes[1]}) {
        view->SetFitMode(m.mode);
        repaint();
        std::vector<double> steps;
        QPoint at(200, 200);
        Mouse(view, QEvent::MouseButtonPress, at);
        for (int i = 0; i < 120; ++i) {
            // Back and forth, 8 and 5 pixels a step, away from the edge margin.
            const int dir = (i / 8) % 2 == 0 ? 1 : -1;
            at += QPoint(8 * dir, 5 * dir);
            steps.push_back(TimeMs([&] {
                Mouse(view, QEvent::MouseMove, at);
                repaint();
            }));
        }
        Mouse(view, QEvent::MouseButtonRelease, at);
        std::printf("pan step (%s): median %.2f ms, slowest %.2f ms\n", m.name, Median(steps),
                    *std::max_element(steps.begin(), steps.end()));
    }

    // Full decode against a new picture fitted to the window. Two names for the same file take
    // turns, so every round decodes afresh.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray jpeg = file.readAll();
    std::vector<double> full;
    for (int i = 0; i < 5; ++i)
        full.push_back(TimeMs([&] { (void)TurboJpeg::Decode(jpeg); }));
    // Copies outside the listed folder: no step ahead decodes the listing's other photos
    // meanwhile.
    const QString twin = scratch.filePath("twin.jpg");
    const QString otherTwin = scratch.filePath("other-twin.jpg");
    QFile::copy(path, twin);
    QFile::copy(path, otherTwin);
    view->SetFitMode(FitWindow);
    // The same photo with a colour profile, two names taking turns again.
    const QString profiled = scratch.filePath("profiled.jpg");
    const QString profiledTwin = scratch.filePath("profiled-twin.jpg");
    for (const QString& name : {profiled, profiledTwin}) {
        QFile out(name);
        if (!out.open(QIODevice::WriteOnly) || out.write(WithDisplayP3(jpeg)) < 0)
            return 1;
    }
    // The plain and the profiled photo take turns, so that both see the same load of a busy
    // machine; none is found decoded ahead as the other's neighbour.
    std::vector<double> fitted, fittedCpu;
    std::vector<double> icc, iccCpu;
    qsizetype pixels = 0;
    qsizetype iccPixels = 0;
    for (int i = 0; i < 12; ++i) {
        iccCpu.push_back(CpuMs([&] {
            icc.push_back(TimeMs([&] {
                doc.Image().Cache().Clear(); // no neighbour decoded ahead
                doc.Image().ShowPath(i % 2 ? profiled : profiledTwin);
                doc.Image().WaitForPicture();
                view->LayOut();
                repaint();
            }));
        }));
        iccPixels = doc.Image().DisplayImage().sizeInBytes();
        fittedCpu.push_back(CpuMs([&] {
            fitted.push_back(TimeMs([&] {
                doc.Image().Cache().Clear(); // no neighbour decoded ahead
                doc.Image().ShowPath(i % 2 ? otherTwin : twin);
                doc.Image().WaitForPicture();
                view->LayOut();
                repaint();
            }));
        }));
        pixels = doc.Image().DisplayImage().sizeInBytes();
    }
    std::printf("profiled picture MB: %.1f\n", iccPixels / 1e6);
    // The decodes alone, without the document and the view.
    std::vector<double> plainDecode, iccDecode;
    for (int i = 0; i < 8; ++i) {
        plainDecode.push_back(
            TimeMs([&] { (void)ImageDecoder::DecodeThumbnail(twin, doc.DecodeBox()); }));
        iccDecode.push_back(
            TimeMs([&] { (void)ImageDecoder::DecodeThumbnail(profiled, doc.DecodeBox()); }));
    }
    std::printf("decode box %dx%d: plain %.0f ms, profiled %.0f ms\n", doc.DecodeBox().width(),
                doc.DecodeBox().height(), Median(plainDecode), Median(iccDecode));
    std::printf("full decode ms: %.0f\n", Median(full));
    std::printf("fitted picture MB: %.1f\n", pixels / 1e6);
    std::printf("fitted ms: %.0f (processor %.0f ms)\n", Median(fitted), Median(fittedCpu));
    // The conversion alone, on a picture of the fitted size: the share of "icc ms" that the
    // profile costs, free of the noise of two separate decodes.
    const QByteArray p3 =
        ColorConversion::RgbProfile({0.680, 0.320, 0.265, 0.690, 0.150, 0.060, 0.3127, 0.3290},
                                    ColorConversion::Transfer::Srgb);
    std::vector<double> conversion, conversionCpu;
    for (int i = 0; i < 5; ++i) {
        QImage copy = doc.Image().DisplayImage().copy();
        copy.setColorSpace(QColorSpace());
        conversionCpu.push_back(CpuMs(
            [&] { conversion.push_back(TimeMs([&] { ColorConversion::ToDisplay(copy, p3); })); }));
    }
    std::printf("icc ms: %.0f (%+.0f %% on fitted; processor %.0f ms, %+.0f %% on fitted; "
                "conversion alone: %.1f ms, processor %.1f ms, %.0f %% of fitted)\n",
                Median(icc), 100.0 * (Median(icc) / Median(fitted) - 1.0), Median(iccCpu),
                100.0 * (Median(iccCpu) / Median(fittedCpu) - 1.0), Median(conversion),
                Median(conversionCpu), 100.0 * Median(conversionCpu) / Median(fittedCpu));
    wiring.Disconnect();
    return 0;
}
