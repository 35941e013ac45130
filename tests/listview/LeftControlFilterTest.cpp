#include "listview/LeftControlFilter.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QListView>
#include <QMainWindow>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTest>
#include <gtest/gtest.h>

TEST(ControlSide, KeySymFirstThenKeycode) {
    struct Case {
        quint32 virtualKey, scanCode;
        ControlSide side;
    } cases[] = {
        {0xffe3, 37, ControlSide::Left},   // X11: Control_L
        {0xffe4, 105, ControlSide::Right}, // X11: Control_R
        {0xffe3, 0, ControlSide::Left},    // the key symbol alone is enough
        {0xffe4, 0, ControlSide::Right},
        {0, 37, ControlSide::Left}, // no key symbol: the xkb keycode
        {0, 105, ControlSide::Right},
        {0, 0, ControlSide::Unknown},     // synthetic events, the offscreen platform
        {0x41, 38, ControlSide::Unknown}, // not a Control key at all
    };
    for (const Case& c : cases)
        EXPECT_EQ(int(ControlSideOf(c.virtualKey, c.scanCode)), int(c.side))
            << c.virtualKey << " " << c.scanCode;
}

namespace {

// A window with a list that would select all and copy by itself, and an application shortcut
// on Ctrl+V that must never fire while the list has the focus.
struct Window {
    Window() {
        model.setStringList({"a", "b", "c"});
        view = new QListView(&window);
        view->setModel(&model);
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        window.setCentralWidget(view);
        paste = new QAction(&window);
        paste->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
        window.addAction(paste);
        filter.Watch(view);
        window.show();
        view->setFocus();
        window.activateWindow();
        (void)QTest::qWaitForWindowActive(&window);
    }
    // A Control press or release carrying the native codes of one side.
    void Control(bool press, quint32 keysym, quint32 keycode) {
        QKeyEvent event(press ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_Control,
                        press ? Qt::ControlModifier : Qt::NoModifier, keycode, keysym, 0);
        QApplication::sendEvent(view, &event);
    }
    QMainWindow window;
    QStringListModel model;
    QListView* view;
    QAction* paste;
    LeftControlFilter filter;
};

} // namespace

TEST(LeftControlFilter, OnlyTheLeftControlStartsTheShortcutsAndTheViewNeverDoes) {
    Window w;
    QSignalSpy pressed(&w.filter, &LeftControlFilter::pressed);
    QSignalSpy pasted(w.paste, &QAction::triggered);

    // Left Control (X11 codes): each of the four is reported, the view selects nothing itself.
    for (const Qt::Key key : {Qt::Key_A, Qt::Key_C, Qt::Key_X, Qt::Key_V}) {
        w.Control(true, 0xffe3, 37);
        EXPECT_TRUE(LeftControlFilter::LeftControlDown());
        QTest::keyClick(w.view, key, Qt::ControlModifier);
        w.Control(false, 0xffe3, 37);
    }
    EXPECT_FALSE(LeftControlFilter::LeftControlDown());
    ASSERT_EQ(pressed.count(), 4);
    EXPECT_EQ(pressed[0][0].toInt(), int(Qt::Key_A));
    EXPECT_EQ(pressed[3][0].toInt(), int(Qt::Key_V));
    EXPECT_TRUE(w.view->selectionModel()->selectedIndexes().isEmpty());
    EXPECT_EQ(pasted.count(), 0);

    // Right Control: nothing at all, neither ours nor the view's nor the application's.
    pressed.clear();
    for (const Qt::Key key : {Qt::Key_A, Qt::Key_C, Qt::Key_X, Qt::Key_V}) {
        w.Control(true, 0xffe4, 105);
        EXPECT_FALSE(LeftControlFilter::LeftControlDown());
        QKeyEvent down(QEvent::KeyPress, key, Qt::ControlModifier, 0, 0, 0);
        QKeyEvent over(QEvent::ShortcutOverride, key, Qt::ControlModifier, 0, 0, 0);
        QApplication::sendEvent(w.view, &over);
        EXPECT_TRUE(over.isAccepted());
        QApplication::sendEvent(w.view, &down);
        w.Control(false, 0xffe4, 105);
    }
    EXPECT_EQ(pressed.count(), 0);
    EXPECT_TRUE(w.view->selectionModel()->selectedIndexes().isEmpty());
    EXPECT_EQ(pasted.count(), 0);

    // Other Control keys and other modifiers pass to the view.
    w.Control(true, 0xffe3, 37);
    QKeyEvent shifted(QEvent::ShortcutOverride, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier,
                      0, 0, 0);
    QApplication::sendEvent(w.view, &shifted);
    EXPECT_FALSE(shifted.isAccepted());
    w.Control(false, 0xffe3, 37);
}

TEST(LeftControlFilter, LosingTheKeyboardForgetsAHeldControl) {
    Window w;
    w.Control(true, 0xffe3, 37);
    ASSERT_TRUE(LeftControlFilter::LeftControlDown());
    QEvent deactivate(QEvent::ApplicationDeactivate);
    QApplication::sendEvent(qApp, &deactivate);
    EXPECT_FALSE(LeftControlFilter::LeftControlDown());
}

TEST(LeftControlFilter, BothControlsHeldThenTheLeftReleasedLeavesOnlyTheRight) {
    Window w;
    QSignalSpy pressed(&w.filter, &LeftControlFilter::pressed);
    w.Control(true, 0xffe3, 37);
    w.Control(true, 0xffe4, 105);
    QTest::keyClick(w.view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(pressed.count(), 1); // the left one is down too
    w.Control(false, 0xffe3, 37);
    EXPECT_FALSE(LeftControlFilter::LeftControlDown());
    // Sent bare: QTest::keyClick would press a Control of its own, which has no side.
    QKeyEvent v(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, 0, 0, 0);
    QApplication::sendEvent(w.view, &v);
    EXPECT_EQ(pressed.count(), 1);
    w.Control(false, 0xffe4, 105);
    EXPECT_FALSE(LeftControlFilter::LeftControlDown());
}
