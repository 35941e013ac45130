#pragma once

#include "document/PaneInterfaces.h"
#include "viewer/Edges.h"
#include "viewer/ViewMetrics.h"

#include <QCursor>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class CCorvanaDoc;
class CSarvo_SmallView;
class ImageCanvas;

// The large image view: the current picture in one of four fit modes, panned by dragging, taken
// out of the frame as the full view, with its context menu and the navigation window.
//
// The picture is drawn by a canvas child placed exactly over it; scrolling moves the canvas,
// which may reach past the view on any side.
class CSarvo_FullPreView : public QWidget, public IImageView, public ICommandTarget {
    Q_OBJECT
public:
    explicit CSarvo_FullPreView(CCorvanaDoc* doc, QWidget* parent = nullptr);
    // Saves the fit mode when SizeSave allows it.
    ~CSarvo_FullPreView() override;

    // IImageView
    void RequestLayout() override;
    void ClearLayoutMemory() override;
    bool IsFullView() const { return fullView; }
    // The size a picture is decoded to cover for this view (the screen's), or an invalid size
    // when the view needs the whole picture (actual size).
    QSize DecodeBox() const;
    // While this holds, the canvas shows nothing (the tree filling itself at start-up).
    void SetBlankWhile(std::function<bool()> blank);

    // Lays the picture out now. After leaving the full view with Esc, a pending first placement
    // of the navigation window takes the view's top-right instead.
    void LayOut(bool alternativeNavigatorPlace = false);
    int FitMode() const { return fitMode; }
    // Chooses a mode (placing the picture afresh) and lays out, even when the mode is unchanged.
    void SetFitMode(int mode);
    // Applies the stored default mode (SizeState); the options dialog calls it after OK.
    void LoadFitMode();
    // Fit window for a slideshow, without a layout of its own: the full view's layout follows.
    void PrepareSlideshow();

    // Zoom: the next step of the series in or out, keeping the picture point under `anchor`
    // (view coordinates) in place; the view's centre by default. A fit mode command leaves it.
    void ZoomStep(bool in, std::optional<QPointF> anchor = std::nullopt);
    // Back to the fit mode's scale.
    void ZoomToFit();
    bool IsZoomed() const { return zoom > 0; }
    // The scale the picture is drawn at (a fit mode's too); 0 without a picture.
    double Scale() const;
    // Scrolls so that (x, y), given in a frame of reference refWidth wide, is at the centre.
    void CentreOn(int x, int y, int refWidth, int refHeight);
    // Hands the canvas geometry to the navigation window.
    void UpdateNavigator();

    // Enters or leaves the full view: a frameless, stay-on-top window over the screen that holds
    // the main window; on leaving it goes back into its splitter slot.
    void ToggleFullView();
    // Delete key in the large view: deletes the shown file (to the trash after a question, or
    // permanently when DeleteFile is "TRUE"), then removes its item and shows the next image.
    void DeleteShownFile();
    // The shown file's item has gone: the next picture after row `before` is shown (or the
    // placeholder when none is left).
    void StepOnFrom(int before);

    // A right click on the view or the navigation window: stops a slideshow and asks the frame
    // for context menu 141.
    void ShowContextMenu(const QPoint& globalPos);
    // The commands of context menu 141 that act on the view itself.
    // ICommandTarget: full view, fit modes, the navigation window and the context menu's
    // commands of the view.
    const std::vector<int>& HandledCommands() const override;
    void RunCommand(int id) override;
    // "이미지 정보" of the shown picture, window-modal.
    void ShowImageInfo();

    // Navigation window. Created hidden, its first placement pending, when the frame first
    // enters the large view; `owner` is the window it floats over.
    void EnsureNavigator(QWidget* owner);
    CSarvo_SmallView* Navigator() const;
    void HideNavigator();
    // 32884 / 32886: closes it (navigation disabled) or enables and shows it again.
    void ToggleNavigator();
    // 32887: back to its first position, automatic placement again.
    void ResetNavigatorPosition();
    // The main window moved: the navigation window keeps its place at the view's bottom-right
    // unless the user has moved it.
    void FollowFrameMove();
    QPoint NavigatorFirstPosition() const;
    QPoint NavigatorPos() const { return navigatorPos; }
    void SetNavigatorPos(const QPoint& pos) { navigatorPos = pos; }

    // Pointer read-out at a screen position: status panes 3 and 5 and the colour swatch.
    void SamplePixel(const QPoint& globalPos);
    QColor PickedColor() const { return pickedColor; }

    // Where the canvas is, in the view's coordinates, and the picture's size as drawn.
    QRect CanvasRect() const { return canvasRect.ToRect(); }
    QSize DisplaySize() const { return display; }
    ImageCanvas* Canvas() const { return canvas; }

Q_SIGNALS:
    void stepRequested(bool forward);
    // Enter in the large view, and "목록 보기" of the context menu: back to list mode.
    void listModeRequested();
    void slideshowRequested();
    // Opening the context menu stops a running slideshow.
    void slideshowStopRequested();
    void contextMenuRequested(const QPoint& globalPos);
    void fullViewChanged(bool fullView);
    void fitModeChanged(int mode);
    // The scale the picture is drawn at changed (0: no picture).
    void scaleChanged(double scale);
    // Status bar output of the pointer read-out.
    void statusText(int pane, const QString& text);
    void colourPicked(const QColor& colour);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Tells the document what the view shows in: full view or not, and the decode size.
    void TellDocument();
    bool IsPannableMode() const;
    ViewMetrics Metrics() const;
    void ClearLaidOut();
    void MoveCanvas();
    void ApplyNavigatorVisibility(int mode);
    void PlaceNavigator(bool alternative);
    void UpdateCursor();
    void Pan(const QPoint& globalPos);
    void CollapseMultiSelection();
    void KeepCentre();
    QRect ScreenRect() const;

    CCorvanaDoc* doc;
    ImageCanvas* canvas;
    QPointer<CSarvo_SmallView> navigator;

    int fitMode = 1;
    bool dragging = false;
    bool buttonDown = false;
    bool panBusy = false;
    QRect savedClientRect;
    QColor pickedColor;
    bool recentrePending = false;
    QPointF recentrePoint{0.5, 0.5}; // the picture point at the view's centre, in display fractions
    bool actualLaidOut = false;
    bool fitWidthLaidOut = false;
    bool fitHeightLaidOut = false;
    bool fullView = false;
    bool suspendRedrawOnce = false;
    bool centreBusy = false;
    QPoint lastCursor;
    Edges canvasRect;
    QSize display;
    QPoint navigatorPos{100, 100};
    QPointer<QWidget> savedParent;
    int savedIndex = -1;   // the view's slot in its splitter
    QList<int> savedSizes; // the splitter's sizes before the full view
    bool navigatorPlacementPending = false;
    QSize laidOutImage; // the picture size the laid-out flags belong to
    bool layoutQueued = false;
    bool reparenting = false; // hidden and shown again by the full-view toggle
    int wheelRemainder = 0;
    int zoomWheelRemainder = 0;
    double zoom = 0; // free zoom's scale; 0 while the fit mode decides
    double shownScale = -1;
    QCursor openHand;
    QCursor closedHand;
};
