#include "viewer/CSarvo_FullPreView.h"

#include "document/CCorvanaDoc.h"
#include "document/CurrentImage.h"
#include "document/DocumentEvents.h"
#include "document/FileCommands.h"
#include "resources/CommandIds.h"
#include "resources/KeyTable.h"
#include "resources/Texts.h"
#include "settings/Settings.h"
#include "viewer/CSarvo_SmallView.h"
#include "viewer/FullViewBackground.h"
#include "viewer/HandCursors.h"
#include "viewer/ImageCanvas.h"
#include "viewer/ImageInfoDialog.h"
#include "viewer/NavigatorGeometry.h"
#include "viewer/ViewGeometry.h"
#include "viewer/WindowPlacement.h"
#include "viewer/WithoutEnlarging.h"
#include "viewer/ZoomGeometry.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSplitter>
#include <QWheelEvent>

#include <algorithm>

CSarvo_FullPreView::CSarvo_FullPreView(CCorvanaDoc* doc, QWidget* parent)
    : QWidget(parent), doc(doc), canvas(new ImageCanvas(this)), openHand(OpenHandCursor()),
      closedHand(ClosedHandCursor()) {
    setObjectName(QStringLiteral("imageView"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // The background is painted here: the full view's colour is a setting.
    setAttribute(Qt::WA_OpaquePaintEvent);

    canvas->setAccessibleName(QStringLiteral("Full Preview Canvas"));
    canvas->SetBackground(Qt::white);
    canvas->SetCheckerboard(true);
    canvas->setGeometry(QRect());

    connect(this, &CSarvo_FullPreView::fitModeChanged, this, &CSarvo_FullPreView::TellDocument);
    connect(this, &CSarvo_FullPreView::fullViewChanged, this, &CSarvo_FullPreView::TellDocument);
    // Another program took the shown file away: the same as after a delete here.
    if (doc)
        connect(&doc->Events(), &DocumentEvents::shownFileGone, this, [this](int beforeRow) {
            StepOnFrom(beforeRow >= 0 ? beforeRow : this->doc->ItemCount() - 1);
        });

    LoadFitMode();
}

void CSarvo_FullPreView::SetBlankWhile(std::function<bool()> blank) {
    canvas->SetBlankWhile(std::move(blank));
}

void CSarvo_FullPreView::TellDocument() {
    if (!doc)
        return;
    doc->SetFullView(fullView);
    doc->SetDecodeBox(DecodeBox());
}

CSarvo_FullPreView::~CSarvo_FullPreView() {
    if (Settings::SizeSave())
        Settings::WriteInt(inikeys::SizeState, fitMode);
}

bool CSarvo_FullPreView::IsPannableMode() const {
    return zoom > 0 || fitMode == FitActualSize || fitMode == FitHeight || fitMode == FitWidth;
}

ViewMetrics CSarvo_FullPreView::Metrics() const {
    // Zoomed, the picture pans as at actual size, its zoomed size taken as its own.
    if (zoom > 0)
        return {size(), display, display, true, false, false};
    // The picture's own size: what the canvas holds may be a reduced decode of it.
    return {size(), display, laidOutImage, actualLaidOut, fitWidthLaidOut, fitHeightLaidOut};
}

void CSarvo_FullPreView::ClearLaidOut() {
    actualLaidOut = false;
    fitWidthLaidOut = false;
    fitHeightLaidOut = false;
}

// ---- Layout ----

void CSarvo_FullPreView::RequestLayout() {
    if (layoutQueued)
        return;
    layoutQueued = true;
    QMetaObject::invokeMethod(
        this, [this] { LayOut(); }, Qt::QueuedConnection);
}

void CSarvo_FullPreView::ClearLayoutMemory() {
    ClearLaidOut();
    zoom = 0; // another picture comes in the fit mode
    suspendRedrawOnce = true;
}

void CSarvo_FullPreView::LayOut(bool alternativeNavigatorPlace) {
    layoutQueued = false;
    if (navigator && navigatorPlacementPending) {
        navigatorPlacementPending = false;
        PlaceNavigator(alternativeNavigatorPlace);
    }
    if (!doc)
        return;

    const bool suspend = suspendRedrawOnce;
    if (suspend)
        setUpdatesEnabled(false);

    const QImage image = doc->Image().ViewImage();
    const bool animated = doc->Image().HoldsAnimation();
    // Laid out by the picture's own size: what is held may be a reduced decode of it.
    const QSize natural = image.isNull() ? QSize() : doc->Image().DisplaySize();
    // The scroll position belongs to one picture: another one (the placeholder included) is
    // placed afresh even when nobody cleared the flags.
    if (natural != laidOutImage) {
        ClearLaidOut();
        laidOutImage = natural;
        zoom = 0;
    }
    canvas->SetImage(image);
    // An animation plays at its own size.
    if (animated)
        zoom = 0;

    if (image.isNull()) {
        canvasRect = {};
        display = {};
        MoveCanvas();
    } else if (zoom > 0) {
        // The picture point at the view's centre stays there (a resize, the whole decode).
        canvasRect =
            ZoomCanvas(canvasRect, natural, size(), zoom, QPointF(width() / 2.0, height() / 2.0));
        display = ZoomedSize(natural, zoom);
        const qreal ratio = devicePixelRatioF();
        if (display.width() * ratio > image.width() || display.height() * ratio > image.height())
            doc->Image().NeedFullPicture();
        canvas->SetUnscaled(false);
        canvas->SetPixelated(zoom > kPixelatedZoom);
        MoveCanvas();
        ApplyNavigatorVisibility(FitActualSize);
        if (recentrePending) {
            recentrePending = false;
            CentreOn(int(recentrePoint.x() * display.width()),
                     int(recentrePoint.y() * display.height()), display.width(), display.height());
        }
        canvas->update();
    } else {
        canvas->SetPixelated(false);
        int mode = EffectiveFitMode(fitMode, animated);
        if (Settings::NoEnlarge())
            mode = WithoutEnlarging(mode, natural, size());
        bool* laidOut = mode == FitActualSize ? &actualLaidOut
                        : mode == FitHeight   ? &fitHeightLaidOut
                        : mode == FitWidth    ? &fitWidthLaidOut
                                              : nullptr;
        canvasRect = LayOutCanvas(mode, natural, size(), canvasRect, laidOut && *laidOut);
        display = ::DisplaySize(mode, natural, size());
        if (laidOut)
            *laidOut = true;
        // Shown with more device pixels than the reduced decode has: the whole picture comes off
        // the UI thread.
        const qreal ratio = devicePixelRatioF();
        if (display.width() * ratio > image.width() || display.height() * ratio > image.height())
            doc->Image().NeedFullPicture();
        // At actual size the picture is copied 1:1; the one-pixel edge offsets of panning never
        // resample it.
        canvas->SetUnscaled(mode == FitActualSize && image.size() == natural);
        MoveCanvas();
        if (!animated && mode != FitWindow)
            ApplyNavigatorVisibility(mode);
        if (recentrePending) {
            recentrePending = false;
            if (!animated)
                CentreOn(int(recentrePoint.x() * display.width()),
                         int(recentrePoint.y() * display.height()), display.width(),
                         display.height());
        }
        canvas->update();
    }

    if (suspend) {
        suspendRedrawOnce = false;
        setUpdatesEnabled(true);
        update();
    }
    if (!fullView) {
        UpdateNavigator();
        if (navigator && !navigator->MovedByUser() && isVisible())
            PlaceNavigator(false);
    }
    UpdateCursor();
    if (const double scale = Scale(); scale != shownScale) {
        shownScale = scale;
        Q_EMIT scaleChanged(scale);
    }
}

double CSarvo_FullPreView::Scale() const {
    if (laidOutImage.isEmpty() || display.isEmpty())
        return 0;
    return zoom > 0 ? zoom : double(display.width()) / laidOutImage.width();
}

void CSarvo_FullPreView::ZoomStep(bool in, std::optional<QPointF> anchor) {
    if (!doc || doc->Image().HoldsAnimation() || laidOutImage.isEmpty() || display.isEmpty())
        return;
    const double next = NextZoomStep(Scale(), in);
    if (zoom > 0 && next == zoom)
        return;
    zoom = next;
    // The picture point under the anchor stays; the layout keeps that place.
    canvasRect = ZoomCanvas(canvasRect, laidOutImage, size(), zoom,
                            anchor.value_or(QPointF(width() / 2.0, height() / 2.0)));
    LayOut();
    Q_EMIT fitModeChanged(fitMode);
}

void CSarvo_FullPreView::ZoomToFit() {
    SetFitMode(fitMode);
}

void CSarvo_FullPreView::paintEvent(QPaintEvent* event) {
    // Read at each paint, so a colour chosen in the options shows on the next full view.
    const QColor background =
        fullView ? FullViewBackground(Settings::BackColor()) : QColor(Qt::white);
    canvas->SetBackground(background);
    QPainter(this).fillRect(event->rect(), background);
}

void CSarvo_FullPreView::MoveCanvas() {
    canvas->setGeometry(canvasRect.ToRect());
}

void CSarvo_FullPreView::SetFitMode(int mode) {
    mode = FitModeFromNumber(mode);
    // A fit mode leaves the zoom, and places the picture afresh.
    const bool wasZoomed = zoom > 0;
    zoom = 0;
    if (mode != fitMode || mode == FitWindow || wasZoomed) {
        fitMode = mode;
        ClearLaidOut();
        suspendRedrawOnce = true;
    }
    LayOut();
    Q_EMIT fitModeChanged(fitMode);
}

void CSarvo_FullPreView::LoadFitMode() {
    const int mode = FitModeFromNumber(Settings::SizeState());
    const bool wasZoomed = zoom > 0;
    zoom = 0;
    if (mode != fitMode || mode == FitWindow || wasZoomed) {
        fitMode = mode;
        ClearLaidOut();
    }
    LayOut();
    Q_EMIT fitModeChanged(fitMode);
}

void CSarvo_FullPreView::PrepareSlideshow() {
    zoom = 0;
    fitMode = FitWindow;
    ClearLaidOut();
    suspendRedrawOnce = true;
    Q_EMIT fitModeChanged(fitMode);
}

void CSarvo_FullPreView::CentreOn(int x, int y, int refWidth, int refHeight) {
    Q_UNUSED(refHeight); // the scale follows the widths
    if (!doc || centreBusy)
        return;
    centreBusy = true;
    Qt::Orientations follow;
    canvasRect = CentreCanvas(Metrics(), canvasRect, QPoint(x, y), refWidth, &follow);
    const QPoint cursor = QCursor::pos();
    if (follow & Qt::Horizontal)
        lastCursor.setX(cursor.x());
    if (follow & Qt::Vertical)
        lastCursor.setY(cursor.y());
    MoveCanvas();
    update();
    UpdateNavigator();
    centreBusy = false;
}

void CSarvo_FullPreView::UpdateNavigator() {
    if (!navigator)
        return;
    const int w = width();
    const int h = height();
    if (canvasRect.Width() >= w || canvasRect.Height() >= h)
        navigator->SetView(
            {canvasRect.Width(), canvasRect.Height(), -canvasRect.left, -canvasRect.top, w, h});
    else
        navigator->ClearImageWidth();
    navigator->Refit();
}

void CSarvo_FullPreView::resizeEvent(QResizeEvent*) {
    LayOut();
}

// ---- Navigation window ----

void CSarvo_FullPreView::EnsureNavigator(QWidget* owner) {
    if (navigator)
        return;
    navigator = new CSarvo_SmallView(doc, this, owner);
    navigator->move(navigatorPos);
    navigator->hide();
    navigatorPlacementPending = true;
}

CSarvo_SmallView* CSarvo_FullPreView::Navigator() const {
    return navigator;
}

void CSarvo_FullPreView::HideNavigator() {
    if (navigator)
        navigator->hide();
}

QRect CSarvo_FullPreView::ScreenRect() const {
    return QRect(mapToGlobal(QPoint(0, 0)), size());
}

QPoint CSarvo_FullPreView::NavigatorFirstPosition() const {
    const QSize size =
        navigator ? navigator->size() : QSize(CSarvo_SmallView::kWidth, CSarvo_SmallView::kHeight);
    return ::NavigatorFirstPosition(ScreenRect(), size);
}

void CSarvo_FullPreView::PlaceNavigator(bool alternative) {
    if (!navigator)
        return;
    navigatorPos = alternative ? NavigatorAlternativePosition(ScreenRect(), navigator->size())
                               : NavigatorFirstPosition();
    navigator->move(navigatorPos);
}

void CSarvo_FullPreView::ApplyNavigatorVisibility(int mode) {
    if (!doc->navigatorEnabled || fullView || !navigator || !isVisible())
        return;
    if (mode == FitActualSize)
        navigator->setVisible(canvasRect.Width() > width() || canvasRect.Height() > height());
    else
        navigator->show();
}

void CSarvo_FullPreView::ToggleNavigator() {
    if (!doc)
        return;
    if (doc->navigatorEnabled) {
        if (navigator)
            navigator->reject();
        else
            doc->navigatorEnabled = false;
    } else {
        doc->navigatorEnabled = true;
        LayOut();
    }
}

void CSarvo_FullPreView::ResetNavigatorPosition() {
    navigatorPlacementPending = true;
    LayOut();
    if (navigator)
        navigator->ResetMovedByUser();
}

void CSarvo_FullPreView::FollowFrameMove() {
    // The window may have moved to another screen.
    TellDocument();
    if (!navigator || fullView || navigator->MovedByUser())
        return;
    PlaceNavigator(false);
}

// ---- Full view ----

void CSarvo_FullPreView::CollapseMultiSelection() {
    if (!doc->multiSelected)
        return;
    doc->SelectOnlyRow(doc->CurrentRow());
}

// The view changes size with the full view: the picture point now at its centre is centred
// again afterwards, in the new size.
void CSarvo_FullPreView::KeepCentre() {
    if (display.isEmpty() || canvasRect.IsZeroSize())
        return;
    recentrePoint = QPointF(double(width() / 2 - canvasRect.left) / canvasRect.Width(),
                            double(height() / 2 - canvasRect.top) / canvasRect.Height());
}

QSize CSarvo_FullPreView::DecodeBox() const {
    // Actual size shows every pixel; the fit modes show at most a screenful.
    if (fitMode == FitActualSize)
        return {};
    // The screen, or the window where it is larger (spread over two screens, or offscreen).
    const QScreen* target = window() ? window()->screen() : screen();
    const QSize windowSize = window() ? window()->size() : size();
    return target ? target->size().expandedTo(windowSize) * target->devicePixelRatio() : QSize();
}

void CSarvo_FullPreView::ToggleFullView() {
    if (!doc)
        return;
    CollapseMultiSelection();
    KeepCentre();

    if (!fullView) {
        fullView = true;
        TellDocument();
        HideNavigator();
        recentrePending = true;
        savedClientRect = geometry();
        savedParent = parentWidget();
        savedIndex = -1;
        if (auto* splitter = qobject_cast<QSplitter*>(parentWidget())) {
            savedIndex = splitter->indexOf(this);
            savedSizes = splitter->sizes();
        }
        // The screen that holds the main window; its geometry is set explicitly, as a display
        // without a window manager ignores full-screen requests.
        QScreen* target = savedParent ? savedParent->window()->screen() : screen();
        const QRect area = target ? target->geometry() : QRect(0, 0, 1024, 768);
        const QScopedValueRollback<bool> moving(reparenting, true);
        setParent(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        setWindowTitle(texts::FullViewTitle.toString());
        setGeometry(area);
        // Wayland ignores the position and the stay-on-top hint: only the compositor's
        // full-screen state covers the screen there.
        if (CompositorPlacesWindows())
            showFullScreen();
        else
            show();
        raise();
        activateWindow();
        setFocus();
        LayOut();
    } else {
        fullView = false;
        TellDocument();
        const QScopedValueRollback<bool> moving(reparenting, true);
        hide();
        setWindowState(windowState() & ~Qt::WindowFullScreen);
        auto* splitter = qobject_cast<QSplitter*>(savedParent.data());
        if (splitter) {
            setParent(splitter, Qt::Widget);
            splitter->insertWidget(std::clamp(savedIndex, 0, int(splitter->count())), this);
        } else {
            setParent(savedParent, savedParent ? Qt::Widget : Qt::Window);
            setGeometry(savedClientRect);
        }
        // In list mode the view stays hidden in its slot.
        const bool listMode = doc->ListMode();
        setVisible(!listMode);
        if (splitter)
            splitter->setSizes(savedSizes);
        if (listMode) {
            HideNavigator();
            doc->Image().NotifyImageArea();
        } else {
            recentrePending = true;
            LayOut();
        }
    }
    Q_EMIT fullViewChanged(fullView);
}

void CSarvo_FullPreView::closeEvent(QCloseEvent* event) {
    // A window manager's close request on the full view only leaves the full view.
    if (fullView) {
        event->ignore();
        ToggleFullView();
        return;
    }
    QWidget::closeEvent(event);
}

// A hidden view (list mode) holds no picture: a large one would stay in memory beside the
// preview's. Showing it again lays the current picture out.
void CSarvo_FullPreView::hideEvent(QHideEvent* event) {
    if (!event->spontaneous() && !reparenting)
        canvas->SetImage(QImage());
    QWidget::hideEvent(event);
}

void CSarvo_FullPreView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous() && !reparenting && canvas->Image().isNull())
        LayOut();
}

// ---- Keys, wheel, mouse ----

void CSarvo_FullPreView::keyPressEvent(QKeyEvent* event) {
    if (!doc) {
        QWidget::keyPressEvent(event);
        return;
    }
    KeyState state;
    state.listMode = doc->ListMode();
    state.fullView = fullView;
    state.pictureShown = doc && !doc->Image().placeholderShown;
    const KeyDecision decision = DecideKey(KeyPane::View, state, event->key(), event->modifiers());
    if (!decision.taken) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (decision.command) {
    case keycmds::BackToListMode:
        Q_EMIT listModeRequested();
        break;
    case keycmds::DeleteShownFile:
        DeleteShownFile();
        break;
    case keycmds::ZoomIn:
    case keycmds::ZoomOut:
        ZoomStep(decision.command == keycmds::ZoomIn);
        break;
    case keycmds::ZoomToFit:
        ZoomToFit();
        break;
    default:
        break;
    }
}

void CSarvo_FullPreView::wheelEvent(QWheelEvent* event) {
    if (!doc) {
        event->ignore();
        return;
    }
    // Control and the wheel zoom about the pointer, a notch away from the user enlarging.
    if (event->modifiers() & Qt::ControlModifier) {
        zoomWheelRemainder += event->angleDelta().y();
        while (zoomWheelRemainder >= 120 || zoomWheelRemainder <= -120) {
            const bool in = zoomWheelRemainder > 0;
            zoomWheelRemainder += in ? -120 : 120;
            ZoomStep(in, mapFromGlobal(event->globalPosition()));
        }
        event->accept();
        return;
    }
    // A notch towards the user steps forward; touchpads' small steps add up to notches.
    wheelRemainder += event->angleDelta().y();
    while (wheelRemainder >= 120 || wheelRemainder <= -120) {
        const bool towardsUser = wheelRemainder < 0;
        wheelRemainder += towardsUser ? 120 : -120;
        Q_EMIT stepRequested(towardsUser);
    }
    event->accept();
}

void CSarvo_FullPreView::mousePressEvent(QMouseEvent* event) {
    setFocus();
    const QPoint global = event->globalPosition().toPoint();
    if (event->button() == Qt::LeftButton && IsPannableMode()) {
        dragging = true;
        buttonDown = true;
        lastCursor = global;
        UpdateCursor();
    } else if (event->button() == Qt::RightButton) {
        ShowContextMenu(global);
    }
    QWidget::mousePressEvent(event);
}

void CSarvo_FullPreView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && IsPannableMode()) {
        dragging = false;
        buttonDown = false;
        UpdateCursor();
    }
    QWidget::mouseReleaseEvent(event);
}

void CSarvo_FullPreView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint global = event->globalPosition().toPoint();
    SamplePixel(global);
    if (dragging)
        Pan(global);
    QWidget::mouseMoveEvent(event);
}

void CSarvo_FullPreView::Pan(const QPoint& p) {
    if (panBusy || !doc)
        return;
    // A drag ends when the pointer comes within 30 pixels of the view's edge.
    const QRect vw = ScreenRect();
    if (p.x() < vw.x() + 30 || p.y() < vw.y() + 30 || p.x() + 30 > vw.x() + vw.width() ||
        p.y() + 30 > vw.y() + vw.height()) {
        dragging = false;
        buttonDown = false;
        UpdateCursor();
        return;
    }
    panBusy = true;
    Qt::Orientations follow;
    const Edges moved = PanCanvas(Metrics(), canvasRect, p - lastCursor, &follow);
    if (follow) {
        canvasRect = moved;
        if (follow & Qt::Horizontal)
            lastCursor.setX(p.x());
        if (follow & Qt::Vertical)
            lastCursor.setY(p.y());
        MoveCanvas();
        UpdateNavigator();
        update();
    }
    panBusy = false;
}

void CSarvo_FullPreView::UpdateCursor() {
    const bool larger = canvasRect.Width() > width() || canvasRect.Height() > height();
    if (IsPannableMode() && larger)
        setCursor(buttonDown ? closedHand : openHand);
    else
        unsetCursor();
}

void CSarvo_FullPreView::SamplePixel(const QPoint& globalPos) {
    const QPoint p = globalPos - mapToGlobal(QPoint(0, 0));
    QColor colour;
    if ((canvasRect.ToRect() & rect()).contains(p))
        colour = canvas->ColourAt(p - canvas->pos());
    pickedColor = colour;
    const QColor shown = colour.isValid() ? colour : QColor(255, 255, 255);
    Q_EMIT statusText(
        5, texts::StatusColour.toString().arg(shown.red()).arg(shown.green()).arg(shown.blue()));
    Q_EMIT statusText(3, texts::StatusPointer.toString().arg(p.x()).arg(p.y()));
    Q_EMIT colourPicked(colour);
}

// ---- Context menu ----

void CSarvo_FullPreView::ShowContextMenu(const QPoint& globalPos) {
    if (!doc)
        return;
    Q_EMIT slideshowStopRequested();
    activateWindow();
    Q_EMIT contextMenuRequested(globalPos);
}

const std::vector<int>& CSarvo_FullPreView::HandledCommands() const {
    static const std::vector<int> handled = {ids::CtxImageListView,   ids::CtxImageLargeView,
                                             ids::CtxImageFullView,   ids::CtxImageSlideshow,
                                             ids::CtxImageActualSize, ids::CtxImageFitWindow,
                                             ids::CtxImageFitWidth,   ids::CtxImageFitHeight,
                                             ids::CtxImageNavigator,  ids::CtxImageNavigatorHome,
                                             ids::CtxFullView,        ids::FullView,
                                             ids::ListFullView,       ids::ViewFullView,
                                             ids::FitActual,          ids::DropFitActual,
                                             ids::FitWindow,          ids::DropFitWindow,
                                             ids::FitHeight,          ids::DropFitHeight,
                                             ids::FitWidth,           ids::DropFitWidth,
                                             ids::ViewNextFitMode,    ids::NavigatorWindow,
                                             ids::ImageInfo};
    return handled;
}

void CSarvo_FullPreView::RunCommand(int id) {
    switch (id) {
    case ids::CtxFullView:
    case ids::CtxImageLargeView:
    case ids::CtxImageFullView:
    case ids::FullView:
    case ids::ListFullView:
    case ids::ViewFullView:
        ToggleFullView();
        break;
    case ids::FitActual:
    case ids::DropFitActual:
    case ids::CtxImageActualSize:
        SetFitMode(FitActualSize);
        break;
    case ids::FitWindow:
    case ids::DropFitWindow:
    case ids::CtxImageFitWindow:
        SetFitMode(FitWindow);
        break;
    case ids::FitHeight:
    case ids::DropFitHeight:
    case ids::CtxImageFitHeight:
        SetFitMode(FitHeight);
        break;
    case ids::FitWidth:
    case ids::DropFitWidth:
    case ids::CtxImageFitWidth:
        SetFitMode(FitWidth);
        break;
    case ids::ViewNextFitMode:
        SetFitMode((FitMode() + 1) % 4);
        break;
    case ids::NavigatorWindow:
    case ids::CtxImageNavigator:
        ToggleNavigator();
        break;
    case ids::CtxImageListView:
        if (fullView)
            ToggleFullView();
        if (doc && !doc->ListMode())
            Q_EMIT listModeRequested();
        break;
    case ids::CtxImageSlideshow:
        Q_EMIT slideshowRequested();
        break;
    case ids::CtxImageNavigatorHome:
        ResetNavigatorPosition();
        break;
    case ids::ImageInfo:
        ShowImageInfo();
        break;
    default:
        break;
    }
}

void CSarvo_FullPreView::ShowImageInfo() {
    if (!doc || doc->Image().placeholderShown || doc->Image().currentPath.isEmpty())
        return;
    // Over whichever window shows the picture: the full view or the main window.
    auto* dialog = new ImageInfoDialog(doc->Image().currentPath, fullView ? this : window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

// ---- Delete ----

void CSarvo_FullPreView::DeleteShownFile() {
    if (!doc)
        return;
    const FileCommands::ShownDeletion deletion = doc->Files().DeleteShownFile();
    if (!deletion.gone)
        return;
    if (deletion.row < 0) {
        Q_EMIT stepRequested(true);
        return;
    }
    StepOnFrom(deletion.row > 0 ? deletion.row - 1 : doc->ItemCount() - 1);
}

void CSarvo_FullPreView::StepOnFrom(int before) {
    // From the item before the removed one, so that the item that took its place comes next
    // (from the end of the list when the first item went).
    if (before >= 0)
        doc->SetItemSelected(before, false);
    Q_EMIT stepRequested(true);
    // No picture left to step to: the placeholder rather than a file that is gone.
    if (!doc->Image().placeholderShown && doc->RowOfPath(doc->Image().currentPath) < 0)
        doc->Image().ShowPlaceholder();
}
