#include "viewer/CSarvo_FullPreView.h"

#include "document/CCorvanaDoc.h"
#include "viewer/ImageCanvas.h"
#include "viewer/PreviewGeometry.h"

#include <QWheelEvent>

CSarvo_FullPreView::CSarvo_FullPreView(CCorvanaDoc* doc, QWidget* parent)
    : QWidget(parent), doc(doc), canvas(new ImageCanvas(this)) {
    setObjectName(QStringLiteral("imageView"));
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    canvas->SetBackground(Qt::white);
}

void CSarvo_FullPreView::RequestLayout() {
    if (layoutQueued)
        return;
    layoutQueued = true;
    QMetaObject::invokeMethod(this, &CSarvo_FullPreView::LayOut, Qt::QueuedConnection);
}

void CSarvo_FullPreView::LayOut() {
    layoutQueued = false;
    if (!doc)
        return;
    const QImage image = doc->DisplayImage();
    QSize target = image.size();
    // Fit the window; pictures smaller than the window stay at their size.
    if (target.width() > width() || target.height() > height())
        target.scale(size(), Qt::KeepAspectRatio);
    const QRect rect(QPoint((width() - target.width()) / 2, (height() - target.height()) / 2),
                     target);
    canvas->SetImage(image);
    canvas->setGeometry(rect);
    canvas->setVisible(!image.isNull());
    canvas->update();
}

QRect CSarvo_FullPreView::CanvasRect() const {
    return canvas->isVisible() ? canvas->geometry() : QRect();
}

void CSarvo_FullPreView::resizeEvent(QResizeEvent*) {
    LayOut();
}

void CSarvo_FullPreView::wheelEvent(QWheelEvent* event) {
    // A notch towards the user steps forward here (the preview does the reverse).
    wheelRemainder += event->angleDelta().y();
    while (wheelRemainder >= 120 || wheelRemainder <= -120) {
        const bool towardsUser = wheelRemainder < 0;
        wheelRemainder += towardsUser ? 120 : -120;
        Q_EMIT StepRequested(towardsUser);
    }
    event->accept();
}
