#pragma once

#include <QObject>
#include <QtGlobal>

class QKeyEvent;
class QWidget;

// Which Control key a key event of Qt::Key_Control comes from.
enum class ControlSide { Left, Right, Unknown };

// Tells left from right by what the windowing system reports: on X11 the key symbol
// (XK_Control_L 0xffe3, XK_Control_R 0xffe4) in the native virtual key, else the keycode in the
// native scan code (37 and 105 with the xkb keycodes that X11 and Wayland both use).
ControlSide ControlSideOf(quint32 nativeVirtualKey, quint32 nativeScanCode);

// The list's and the tree's Control shortcuts: Ctrl+A, Ctrl+C, Ctrl+X and Ctrl+V pressed in a
// watched widget are taken away from the widget's own handling and from the application's
// shortcuts (through ShortcutOverride), and reported by `Pressed` only when the left Control
// key is down. With the right Control they do nothing.
class LeftControlFilter : public QObject {
    Q_OBJECT
public:
    explicit LeftControlFilter(QObject* parent = nullptr);
    void Watch(QWidget* widget);

    // True while the left Control key is held, as far as the application has seen: its press
    // and release are tracked wherever the focus is, and forgotten when the application loses
    // the keyboard. A Control press that reports no side (synthetic events, platforms that give
    // no native codes) counts as the left one: only a key known to be the right one is refused.
    static bool LeftControlDown();
    // Starts following the Control keys (once per application); a filter does it when made.
    static void Track();
    // True for Ctrl (and no other modifier) with A, C, X or V.
    static bool IsControlShortcut(const QKeyEvent* event);

Q_SIGNALS:
    // Qt::Key_A, Key_C, Key_X or Key_V.
    void pressed(int key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
