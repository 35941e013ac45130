/*
 * Watches the view's viewport for mouse events, and the view itself for focus loss and key
 * presses. A plain left press on the label of the item that is the only selected and current one
 * arms that item. The release then starts a single-shot timer of the double-click interval plus 50
 * ms. On timeout, rename runs if the item is still the only selection, the view has focus and
 * allowed agrees. A key press, focus loss, new press, double click or a move past the drag
 * distance cancels.
 */
#include "listview/SlowClickRename.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMouseEvent>
#include <QStyleHints>

SlowClickRename::SlowClickRename(QAbstractItemView* view, std::function<void()> rename,
                                 std::function<bool()> allowed)
    : QObject(view), view(view), rename(std::move(rename)), allowed(std::move(allowed)) {
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, this, [this] {
        // The armed item is copied and cleared first, so each arming renames at most once;
        // selection and focus are checked again because they may have changed during the wait.
        const QModelIndex index = armed;
        armed = QPersistentModelIndex();
        if (index.isValid() && OnlySelected(index) && this->view->hasFocus() &&
            (!this->allowed || this->allowed()))
            this->rename();
    });
    // Both are filtered: mouse events arrive at the viewport, focus and key events at the view.
    view->viewport()->installEventFilter(this);
    view->installEventFilter(this);
}

QRect SlowClickRename::LabelRect(const QModelIndex& index) const {
    QRect rect = view->visualRect(index.siblingAtColumn(0));
    // A line is the font height plus 6 pixels.
    const int line = view->fontMetrics().height() + 6;
    // With a font height of 14 a line is 20; a cell taller than 40 counts only its bottom 20
    // pixels, while a shorter row counts everything right of the icon plus 2 pixels.
    if (rect.height() > 2 * line)
        rect.setTop(rect.bottom() - line);
    else
        rect.setLeft(rect.left() + view->iconSize().width() + 2);
    return rect;
}

bool SlowClickRename::OnlySelected(const QModelIndex& index) const {
    const QItemSelectionModel* selection = view->selectionModel();
    if (!selection || selection->currentIndex().row() != index.row() ||
        selection->currentIndex().parent() != index.parent())
        return false;
    const QModelIndexList rows = selection->selectedRows();
    // Exactly one selected row, and it must be this item's row under the same parent.
    return rows.size() == 1 && rows.first().row() == index.row() &&
           rows.first().parent() == index.parent();
}

void SlowClickRename::Cancel() {
    timer.stop();
    armed = QPersistentModelIndex();
}

bool SlowClickRename::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view) {
        if (event->type() == QEvent::FocusOut || event->type() == QEvent::KeyPress)
            Cancel();
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A press while the timer runs is the second click of a pair: it cancels and does not arm
        // again, so quick clicks never rename.
        const bool wasArmed = timer.isActive();
        Cancel();
        if (wasArmed || mouse->button() != Qt::LeftButton || mouse->modifiers() != Qt::NoModifier)
            break;
        // Seen before the view acts on the press: the selection is the one before the click.
        const QPoint pos = mouse->position().toPoint();
        const QModelIndex index = view->indexAt(pos);
        if (index.isValid() && view->hasFocus() && OnlySelected(index) &&
            LabelRect(index).contains(pos)) {
            armed = index;
            pressPos = pos;
        }
        break;
    }
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The move is measured as the Manhattan length from the press point.
        if (armed.isValid() && (mouse->position().toPoint() - pressPos).manhattanLength() >=
                                   QApplication::startDragDistance())
            Cancel();
        break;
    }
    case QEvent::MouseButtonRelease:
        if (armed.isValid())
            timer.start(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
        break;
    case QEvent::MouseButtonDblClick:
        Cancel();
        break;
    default:
        break;
    }
    // Every event is still passed on to the view.
    return false;
}
