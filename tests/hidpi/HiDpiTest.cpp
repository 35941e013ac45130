// Runs at the screen's device pixel ratio: ctest runs this program at 1 and at 2.
#include "document/PaneWiring.h"
#include "support/Fixtures.h"

#include "document/CCorvanaDoc.h"
#include "document/ThumbnailJobs.h"
#include "listview/CSarvo_ThumbNailView.h"
#include "listview/ListIcons.h"
#include "resources/Texts.h"
#include "tree/TreeIcons.h"
#include "viewer/ImageCanvas.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace fixtures;

namespace {

qreal Ratio() {
    return qApp->devicePixelRatio();
}

QSize Device(QSize logical) {
    return {qRound(logical.width() * Ratio()), qRound(logical.height() * Ratio())};
}

// Black and white columns `width` pixels wide. Drawn at its own pixels, or halved exactly with
// columns of two, every pixel stays black or white; any other scaling turns some grey.
QImage Stripes(QSize size, int width) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = (x / width) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
    }
    return image;
}

// How many pixels of row `y`, from `left` to `right` inclusive, are grey.
int GreyPixels(const QImage& image, int y, int left, int right) {
    int grey = 0;
    for (int x = left; x <= right; ++x) {
        const int level = qGray(image.pixel(x, y));
        if (level > 40 && level < 215)
            ++grey;
    }
    return grey;
}

struct NoImageView : IImageView {
    void RequestLayout() override {}
    void ClearLayoutMemory() override {}
};

TEST(HiDpiTest, ThumbnailCellsAreMadeAndDrawnAtDevicePixels) {
    ScopedIni ini;
    QTemporaryDir tmp;
    const QString root = tmp.filePath("folder");
    ASSERT_TRUE(QDir().mkpath(root));
    // A square picture lands in the cell's 94 x 94 inner rectangle; one of that many device
    // pixels is drawn into it unscaled.
    const int side = qRound(94 * Ratio());
    ASSERT_TRUE(Stripes({side, side}, 1).save(root + "/stripes.png"));

    CCorvanaDoc doc;

    PaneWiring wiring;
    NoImageView imageView;
    CSarvo_ThumbNailView view(&doc);
    wiring.Connect(doc, {&view, nullptr, nullptr, &imageView});
    view.resize(640, 480);
    view.show();
    doc.ListFolder(root);
    doc.WaitForListing();
    while (doc.Thumbnails().IsRunning())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();

    int row = 0;
    while (row < doc.ItemCount() && doc.ItemText(row) != QLatin1String("stripes.png"))
        ++row;
    ASSERT_LT(row, doc.ItemCount());
    const QImage cell = doc.Thumbnails().Cell(doc.RecordAt(row)->listIndex);
    ASSERT_FALSE(cell.isNull());
    EXPECT_EQ(cell.size(), Device(view.CellSize()));
    EXPECT_EQ(cell.devicePixelRatio(), Ratio());
    const QRect inner(Device({3, 3}).width(), Device({3, 3}).height(), Device({94, 94}).width(),
                      Device({94, 94}).height());
    EXPECT_EQ(GreyPixels(cell, inner.center().y(), inner.left(), inner.right()), 0);

    // On screen the cell's pixels are the screen's pixels, not a copy scaled up.
    QAbstractItemView* list = view.ActiveView();
    const QRect item = list->visualRect(list->model()->index(row, 0));
    const QImage shown = list->viewport()->grab().toImage();
    ASSERT_EQ(shown.size(), Device(list->viewport()->size()));
    const QPoint origin(qRound((item.x() + (item.width() - 100) / 2) * Ratio()),
                        qRound((item.y() + 4) * Ratio()));
    const int y = origin.y() + inner.center().y();
    EXPECT_EQ(GreyPixels(shown, y, origin.x() + inner.left(), origin.x() + inner.right()), 0);
}

TEST(HiDpiTest, AFittedPictureIsDrawnFromADeviceSizeCopy) {
    struct Case {
        QSize canvas;
        bool unscaled;
    } cases[] = {
        {{120, 80}, false},
        {{33, 17}, false}, // odd sizes
        {{120, 80}, true}, // actual size: a picture pixel per logical pixel
    };
    for (const auto& c : cases) {
        QWidget window;
        window.resize(200, 150);
        ImageCanvas canvas(&window);
        const QSize source = c.unscaled ? c.canvas : Device(c.canvas) * 2;
        canvas.SetImage(Stripes(source, 2));
        canvas.SetUnscaled(c.unscaled);
        canvas.setGeometry(QRect(QPoint(5, 5), c.canvas));
        window.show();
        QCoreApplication::processEvents();

        const QImage shown = canvas.grab().toImage();
        ASSERT_EQ(shown.size(), Device(c.canvas));
        const int middle = shown.height() / 2;
        if (c.unscaled) {
            // Each picture column covers `ratio` device columns.
            const int r = qRound(Ratio());
            for (int x = 0; x + 1 < shown.width(); ++x)
                EXPECT_EQ(shown.pixel(x, middle), shown.pixel(x - x % r, middle)) << x;
        } else {
            EXPECT_EQ(GreyPixels(shown, middle, 0, shown.width() - 1), 0)
                << c.canvas.width() << "x" << c.canvas.height();
        }
        // The colour reported at a point is the one shown there.
        for (const QPoint point :
             {QPoint(0, 0), QPoint(c.canvas.width() / 2, c.canvas.height() / 2),
              QPoint(c.canvas.width() - 1, c.canvas.height() - 1)}) {
            const QPoint pixel(int(point.x() * Ratio()), int(point.y() * Ratio()));
            EXPECT_EQ(canvas.ColourAt(point).rgb(), shown.pixel(pixel))
                << point.x() << "," << point.y();
        }
    }
}

TEST(HiDpiTest, IconsComeAtTheScreensDensity) {
    IconClasses classes;
    ListIcons icons(classes);
    const RecordKind folder = RecordKind::Folder;
    const RecordKind image = RecordKind::Image;
    for (const int key : {classes.KeyFor("..", folder), classes.KeyFor("sub", folder),
                          classes.KeyFor("a.jpg", image), classes.KeyFor("a.qqz", image)}) {
        const QPixmap placeholder = icons.Placeholder(key, Ratio());
        EXPECT_EQ(placeholder.size(), Device({30, 30}));
        EXPECT_EQ(placeholder.devicePixelRatio(), Ratio());
        EXPECT_EQ(placeholder.deviceIndependentSize(), QSizeF(30, 30));
    }
    for (const auto kind :
         {ShellItem::Kind::Folder, ShellItem::Kind::Documents, ShellItem::Kind::Computer}) {
        ShellItem item;
        item.kind = kind;
        const QPixmap pixmap = TreeIcons::For(item).pixmap(QSize(16, 16), Ratio());
        EXPECT_EQ(pixmap.size(), Device({16, 16})) << int(kind);
    }
}

} // namespace
