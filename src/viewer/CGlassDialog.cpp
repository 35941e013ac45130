/*
 * Builds frameless, modeless tool dialogs that are translucent through their window opacity; the
 * opacity is set at construction and set again on every timer event.
 */
#include "viewer/CGlassDialog.h"

CGlassDialog::CGlassDialog(int templateId, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint), templateId(templateId) {
    setObjectName(QStringLiteral("dialog%1").arg(templateId));
    setModal(false);
    ApplyTranslucency();
}

void CGlassDialog::ApplyTranslucency() {
    // kAlpha 153 out of 255 gives an opacity of 0.6.
    setWindowOpacity(kAlpha / 255.0);
}

void CGlassDialog::timerEvent(QTimerEvent* event) {
    ApplyTranslucency();
    QDialog::timerEvent(event);
}
