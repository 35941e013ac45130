#include "listview/LeftControlFilter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

constexpr quint32 KeySymControlLeft = 0xffe3;
constexpr quint32 KeySymControlRight = 0xffe4;
constexpr quint32 KeycodeControlLeft = 37;
constexpr quint32 KeycodeControlRight = 105;

// Follows the Control keys for the whole application, whichever widget has the focus.
class ControlKeyTracker : public QObject {
public:
    static ControlKeyTracker& Instance() {
        static ControlKeyTracker* tracker = [] {
            auto* t = new ControlKeyTracker(qApp);
            qApp->installEventFilter(t);
            return t;
        }();
        return *tracker;
    }

    bool leftDown = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            // An event passes here once per widget it is offered to; each pass says the same.
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() != Qt::Key_Control)
                break;
            if (ControlSideOf(key->nativeVirtualKey(), key->nativeScanCode()) != ControlSide::Right)
                leftDown = event->type() == QEvent::KeyPress;
            break;
        }
        case QEvent::ApplicationDeactivate:
            // A release while another program had the keyboard never reaches us.
            leftDown = false;
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    using QObject::QObject;
};

} // namespace

ControlSide ControlSideOf(quint32 nativeVirtualKey, quint32 nativeScanCode) {
    if (nativeVirtualKey == KeySymControlLeft)
        return ControlSide::Left;
    if (nativeVirtualKey == KeySymControlRight)
        return ControlSide::Right;
    if (nativeScanCode == KeycodeControlLeft)
        return ControlSide::Left;
    if (nativeScanCode == KeycodeControlRight)
        return ControlSide::Right;
    return ControlSide::Unknown;
}

LeftControlFilter::LeftControlFilter(QObject* parent) : QObject(parent) {
    ControlKeyTracker::Instance();
}

void LeftControlFilter::Watch(QWidget* widget) {
    widget->installEventFilter(this);
}

void LeftControlFilter::Track() {
    ControlKeyTracker::Instance();
}

bool LeftControlFilter::LeftControlDown() {
    return ControlKeyTracker::Instance().leftDown;
}

bool LeftControlFilter::IsControlShortcut(const QKeyEvent* event) {
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier |
                                                             Qt::ShiftModifier | Qt::MetaModifier);
    if (mods != Qt::ControlModifier)
        return false;
    switch (event->key()) {
    case Qt::Key_A:
    case Qt::Key_C:
    case Qt::Key_X:
    case Qt::Key_V:
        return true;
    default:
        return false;
    }
}

bool LeftControlFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        // Accepting the override sends the key to the widget as a key press instead of to an
        // application shortcut.
        auto* key = static_cast<QKeyEvent*>(event);
        if (IsControlShortcut(key)) {
            key->accept();
            return true;
        }
    } else if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (IsControlShortcut(key)) {
            // The widget's own select-all and copy never act; only the left Control does ours.
            if (LeftControlDown())
                Q_EMIT pressed(key->key());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
