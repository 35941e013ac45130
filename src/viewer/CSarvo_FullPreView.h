#pragma once

#include "document/PaneInterfaces.h"

#include <QWidget>

class CCorvanaDoc;
class ImageCanvas;

// The large image view.
class CSarvo_FullPreView : public QWidget, public IImageView {
    Q_OBJECT
public:
    explicit CSarvo_FullPreView(CCorvanaDoc* doc, QWidget* parent = nullptr);

    void RequestLayout() override;
    bool IsFullView() const override { return fullView; }
    void ClearLayoutMemory() override {}
    void LayOut();
    QRect CanvasRect() const;

Q_SIGNALS:
    void StepRequested(bool forward);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    CCorvanaDoc* doc;
    ImageCanvas* canvas;
    bool fullView = false;
    bool layoutQueued = false;
    int wheelRemainder = 0;
};
