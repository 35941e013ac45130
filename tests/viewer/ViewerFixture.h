#pragma once

#include "document/CurrentImage.h"
#include "platform/Prompter.h"
#include "support/FakePanes.h"
#include "support/Fixtures.h"
#include "viewer/CSarvo_FullPreView.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSplitter>
#include <gtest/gtest.h>
#include <memory>

namespace viewertest {

// A picture whose left half is red and right half blue, so positions can be read back.
inline QImage HalfAndHalf(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(255, 0, 0));
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = w / 2; x < w; ++x)
            line[x] = qRgb(0, 0, 255);
    }
    return image;
}

// A picture whose pixel (x, y) has red x % 256 and green y % 256.
inline QImage Coordinates(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = qRgb(x % 256, y % 256, 128);
    }
    return image;
}

// Sends one mouse event as the window system would, the left button held while moving.
inline void Mouse(QWidget* w, QEvent::Type type, QPoint local,
                  Qt::MouseButton button = Qt::LeftButton) {
    const QPointF global = w->mapToGlobal(QPointF(local));
    const Qt::MouseButton which = type == QEvent::MouseMove ? Qt::NoButton : button;
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(local), global, which, held, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// Answers every question with a fixed answer and records what was asked.
class ScriptedPrompter final : public Prompter {
public:
    explicit ScriptedPrompter(Answer answer) : answer(answer) {}
    Answer Ask(const QString& text, const QString& caption, Buttons, Icon) override {
        asked << text;
        captions << caption;
        return answer;
    }
    Answer answer;
    QStringList asked;
    QStringList captions;
};

// The view in a splitter slot of its own window, 400 x 400, with fake panes around it.
class ViewerTest : public ::testing::Test {
protected:
    explicit ViewerTest(const QByteArray& ini = {}) : ini(ini) {}

    void SetUp() override {
        host = std::make_unique<QSplitter>(Qt::Horizontal);
        host->setHandleWidth(5);
        other = new QWidget(host.get());
        host->addWidget(other);
        view = new CSarvo_FullPreView(&world.doc, host.get());
        host->addWidget(view);
        other->hide();
        host->setGeometry(60, 40, 400, 400);
        world.doc.SetListMode(false);
        world.list.doc = &world.doc;
        world.wiring.Connect(world.doc, {&world.list, &world.frame, &world.preview, view});
        host->show();
        ASSERT_EQ(view->size(), QSize(400, 400));
    }
    void TearDown() override {
        world.wiring.Disconnect();
        // A view left in the full view is a window of its own, outside the host (a test that
        // destroyed the host has destroyed the view with it).
        if (host && view->isWindow())
            delete view;
        host.reset();
        Prompter::Install(nullptr);
    }

    void Show(const QImage& image) {
        world.doc.Image().picture = image;
        world.doc.Image().pictureSize = image.size();
        world.doc.Image().placeholderShown = false;
        view->ClearLayoutMemory();
        view->LayOut();
    }

    fixtures::ScopedIni ini;
    FakeWorld world;
    std::unique_ptr<QSplitter> host;
    QWidget* other = nullptr;
    CSarvo_FullPreView* view = nullptr;
};

} // namespace viewertest
