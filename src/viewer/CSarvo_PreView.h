#pragma once

#include "document/PaneInterfaces.h"

#include <QWidget>

class CCorvanaDoc;
class ImageCanvas;

// The small pane under the folder tree: the current picture fitted, small ones enlarged.
class CSarvo_PreView : public QWidget, public IImageArea {
    Q_OBJECT
public:
    explicit CSarvo_PreView(CCorvanaDoc* doc, QWidget* parent = nullptr);

    void RequestLayout() override;
    // Lays the picture out now.
    void LayOut();
    QRect CanvasRect() const;

Q_SIGNALS:
    void stepRequested(bool forward);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    CCorvanaDoc* doc;
    ImageCanvas* canvas;
    bool layoutQueued = false;
    int wheelRemainder = 0;
};
