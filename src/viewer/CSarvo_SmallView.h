#pragma once

#include "viewer/CGlassDialog.h"
#include "viewer/NavigatorView.h"

#include <QPointer>

class CCorvanaDoc;
class CSarvo_FullPreView;
class ImageCanvas;
class QToolButton;

// The navigation window: the whole picture reduced, a red rectangle over the part the large view
// shows; a click or drag in it scrolls the large view there. It floats over the large view and
// moves by its top 20-pixel strip (X11 gives no caption drags, so it moves itself).
class CSarvo_SmallView : public CGlassDialog {
    Q_OBJECT
public:
    // Dialog template 226: 84 x 98 dialog units at a 9-point font.
    static constexpr int kWidth = 126;
    static constexpr int kHeight = 147;
    static constexpr int kDragStrip = 20;

    CSarvo_SmallView(CCorvanaDoc* doc, CSarvo_FullPreView* view, QWidget* parent);

    // What the large view shows, written only by the large view.
    void SetView(const NavigatorView& v) { data = v; }
    void ClearImageWidth() { data.imageWidth = 0; }
    const NavigatorView& View() const { return data; }
    // Fits the canvas to the current picture again, places the red rectangle, and hands the
    // keyboard focus back to the large view. An animation hides the window.
    void Refit();

    bool MovedByUser() const { return movedByUser; }
    // Back to automatic placement.
    void ResetMovedByUser();
    ImageCanvas* Canvas() const { return canvas; }

public Q_SLOTS:
    // "X" and Esc: back to the first position, navigation disabled, hidden (not destroyed).
    void reject() override;
    void accept() override {}

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void CentreViewOn(QPoint clientPos);
    void ReturnFocus();

    CCorvanaDoc* doc;
    QPointer<CSarvo_FullPreView> view;
    ImageCanvas* canvas;
    QToolButton* closeButton;
    NavigatorView data;
    bool dragging = false;
    bool captionDrag = false;
    bool movedByUser = false;
    QPoint grabOffset; // pointer position in the window while it is dragged by its strip
};
