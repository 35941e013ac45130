/*
 * Shows the document's current picture in a child canvas placed by PreviewCanvasRect. Layout runs
 * at once on resize, and at most once per pass of the event loop when requested. Wheel motion is
 * summed into whole notches that each emit stepRequested, and a left click while the placeholder
 * is shown opens the configured website.
 */
#include "viewer/CSarvo_PreView.h"

#include "document/CCorvanaDoc.h"
#include "document/CurrentImage.h"
#include "viewer/ImageCanvas.h"
#include "viewer/PreviewGeometry.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QUrl>
#include <QWheelEvent>

CSarvo_PreView::CSarvo_PreView(CCorvanaDoc* doc, QWidget* parent)
    : QWidget(parent), doc(doc), canvas(new ImageCanvas(this)) {
    setObjectName(QStringLiteral("previewView"));
    setMinimumHeight(80);
    // What is transparent shows white, as in the list's cells.
    canvas->SetBackground(Qt::white);
    // The canvas has no area until the first LayOut gives it one.
    canvas->setGeometry(QRect());
}

void CSarvo_PreView::RequestLayout() {
    if (layoutQueued)
        return;
    layoutQueued = true;
    // Queued, so that many requests in one pass make a single layout. LayOut clears the flag
    // first, so a request made during it queues again.
    QMetaObject::invokeMethod(this, &CSarvo_PreView::LayOut, Qt::QueuedConnection);
}

void CSarvo_PreView::LayOut() {
    layoutQueued = false;
    if (!doc)
        return;
    const QImage image = doc->Image().DisplayImage();
    const QRect rect = PreviewCanvasRect(image.size(), size(), doc->Image().HoldsAnimation());
    canvas->SetImage(image);
    canvas->setGeometry(rect);
    // An empty rectangle hides the canvas, so CanvasRect then reports an empty rectangle.
    canvas->setVisible(!rect.isEmpty());
    canvas->update();
}

QRect CSarvo_PreView::CanvasRect() const {
    return canvas->isVisible() ? canvas->geometry() : QRect();
}

void CSarvo_PreView::resizeEvent(QResizeEvent*) {
    LayOut();
}

void CSarvo_PreView::wheelEvent(QWheelEvent* event) {
    // Touchpads send small steps: they add up to one image per notch of 120.
    wheelRemainder += event->angleDelta().y();
    // For example, deltas of 50, 50 and 50 sum to 150: one forward step is emitted and 30 is
    // carried into the next event.
    while (wheelRemainder >= 120 || wheelRemainder <= -120) {
        const bool forward = wheelRemainder > 0;
        wheelRemainder += forward ? -120 : 120;
        Q_EMIT stepRequested(forward);
    }
    event->accept();
}

void CSarvo_PreView::mousePressEvent(QMouseEvent* event) {
    // An empty URL leaves the click with no effect.
    static const QString site = QStringLiteral(VIMO_WEBSITE_URL);
    if (event->button() == Qt::LeftButton && doc && doc->Image().placeholderShown &&
        !site.isEmpty())
        QDesktopServices::openUrl(QUrl(site));
    QWidget::mousePressEvent(event);
}
