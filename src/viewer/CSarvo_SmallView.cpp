/*
 * Runs the navigator window, a fixed-size dialog whose canvas shows the current picture fitted by
 * NavigatorCanvas, with a mark from NavigatorMark over the part the large view reports through
 * SetView. A press or drag below the top strip centres the large view on that point through
 * CentreViewOn. A press in the strip moves the window, by a compositor move or by following the
 * pointer. Showing refits the picture, an explicit hide drops it, and reject parks the window at
 * the first position with navigation disabled.
 */
#include "viewer/CSarvo_SmallView.h"

#include "document/CCorvanaDoc.h"
#include "document/CurrentImage.h"
#include "resources/CommandIds.h"
#include "resources/Texts.h"
#include "viewer/CSarvo_FullPreView.h"
#include "viewer/ImageCanvas.h"
#include "viewer/NavigatorGeometry.h"
#include "viewer/WindowPlacement.h"

#include <QMouseEvent>
#include <QToolButton>
#include <QWindow>

CSarvo_SmallView::CSarvo_SmallView(CCorvanaDoc* doc, CSarvo_FullPreView* view, QWidget* parent)
    : CGlassDialog(ids::DialogNavigator, parent), doc(doc), view(view),
      canvas(new ImageCanvas(this)), closeButton(new QToolButton(this)) {
    // Showing it leaves the large view active, so keys keep going there.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(kWidth, kHeight);
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(128, 128, 128));
    setPalette(pal);

    canvas->setAccessibleName(QStringLiteral("Image SmallView Canvas"));
    canvas->SetBackground(Qt::white);
    canvas->setGeometry(QRect());

    closeButton->setObjectName(QStringLiteral("id%1").arg(ids::NavigatorCloseButton));
    closeButton->setText(texts::NavigatorClose.toString());
    closeButton->setAutoRaise(true);
    closeButton->setFocusPolicy(Qt::NoFocus);
    QFont small = closeButton->font();
    small.setPixelSize(9);
    closeButton->setFont(small);
    // The close button sits in the top-right corner, inside the drag strip, at y 1 to 12.
    closeButton->setGeometry(kWidth - 12, 1, 11, 11);
    connect(closeButton, &QToolButton::clicked, this, &CSarvo_SmallView::reject);
}

void CSarvo_SmallView::Refit() {
    if (!doc || !view)
        return;
    const QImage image = doc->Image().DisplayImage();
    const bool animated = doc->Image().HoldsAnimation();
    canvas->SetImage(image);
    // With no picture the canvas gets no area and no mark.
    if (image.isNull()) {
        canvas->setGeometry(QRect());
        canvas->SetMark(QRect());
    } else {
        canvas->setGeometry(NavigatorCanvas(image.size(), size(), animated).ToRect());
        // An animation gets no mark, and the window hides itself.
        canvas->SetMark(animated ? QRect() : NavigatorMark(canvas->size(), data));
        canvas->update();
        if (animated)
            hide();
    }
    ReturnFocus();
}

void CSarvo_SmallView::ReturnFocus() {
    if (!view || !view->isVisible())
        return;
    // Activation is pulled back only from this window, so another application's window keeps its
    // focus.
    if (isActiveWindow())
        view->activateWindow();
    view->setFocus();
}

void CSarvo_SmallView::ResetMovedByUser() {
    captionDrag = false;
    movedByUser = false;
}

void CSarvo_SmallView::reject() {
    if (view) {
        const QPoint first = view->NavigatorFirstPosition();
        move(first);
        // The view learns the parked position too, so both agree on where the window is.
        view->SetNavigatorPos(first);
    }
    if (doc)
        doc->navigatorEnabled = false;
    QDialog::reject();
}

void CSarvo_SmallView::CentreViewOn(QPoint clientPos) {
    // An image width of 0 means the view has reported nothing (see ClearImageWidth), so there is
    // nothing to scroll.
    if (!view || data.imageWidth == 0)
        return;
    // Dialog coordinates become canvas coordinates: a click at (60, 70) with the canvas at (5, 15)
    // asks for (55, 55) of a canvas of that size.
    const QPoint q = clientPos - canvas->pos();
    view->CentreOn(q.x(), q.y(), canvas->width(), canvas->height());
}

void CSarvo_SmallView::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        if (pos.y() < kDragStrip) {
            // Wayland lets only the compositor move a window: it runs the drag itself.
            if (CompositorPlacesWindows() && windowHandle() && windowHandle()->startSystemMove()) {
                // A compositor move never sets captionDrag, so moveEvent would not mark it; it is
                // marked here.
                movedByUser = true;
            } else {
                captionDrag = true;
                grabOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
            }
        } else {
            dragging = true;
            CentreViewOn(pos);
        }
    } else if (event->button() == Qt::RightButton && view) {
        // A right click opens the large view's context menu at the pointer.
        view->ShowContextMenu(event->globalPosition().toPoint());
    }
    CGlassDialog::mousePressEvent(event);
}

void CSarvo_SmallView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint global = event->globalPosition().toPoint();
    // With mouse tracking on, the pixel under the pointer is sampled on every move, dragging or
    // not.
    if (view)
        view->SamplePixel(global);
    if (captionDrag) {
        move(global - grabOffset);
        return;
    }
    if (data.imageWidth != 0 && dragging) {
        // Leaving the picture by more than the border ends the drag.
        const QRect r = frameGeometry();
        // Coming within 5 pixels of the left, right or bottom edge, or entering the top strip,
        // ends the drag. It resumes only with the next press.
        if (global.x() < r.x() + 5 || global.y() < r.y() + kDragStrip ||
            global.x() + 5 > r.x() + r.width() || global.y() + 5 > r.y() + r.height()) {
            dragging = false;
            return;
        }
        CentreViewOn(event->position().toPoint());
    }
    CGlassDialog::mouseMoveEvent(event);
}

void CSarvo_SmallView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        dragging = false;
        captionDrag = false;
    }
    CGlassDialog::mouseReleaseEvent(event);
}

void CSarvo_SmallView::moveEvent(QMoveEvent* event) {
    // Only moves during a strip drag count as the user's. Moves made in code, such as reject's,
    // leave the flag unchanged.
    if (captionDrag)
        movedByUser = true;
    CGlassDialog::moveEvent(event);
}

// Hidden, it holds no picture; shown, it fits the current one again.
void CSarvo_SmallView::hideEvent(QHideEvent* event) {
    // Hides sent by the window system, such as on minimising, keep the picture. Only a hide made
    // in code drops it.
    if (!event->spontaneous())
        canvas->SetImage(QImage());
    CGlassDialog::hideEvent(event);
}

void CSarvo_SmallView::showEvent(QShowEvent* event) {
    CGlassDialog::showEvent(event);
    // Refits after the base class has shown the window, so that the picture is current each time
    // it is shown in code.
    if (!event->spontaneous())
        Refit();
}
