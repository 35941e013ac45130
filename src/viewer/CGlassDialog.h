#pragma once

#include <QDialog>

// Base of the viewer's floating modeless windows: uniformly translucent (153 of 255) so the
// picture under it stays visible. Without a compositor the window shows opaque.
class CGlassDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kAlpha = 153;

    CGlassDialog(int templateId, QWidget* parent);
    int TemplateId() const { return templateId; }

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void ApplyTranslucency();

    int templateId;
};
