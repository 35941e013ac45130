#include "listview/InPlaceNameEditor.h"

#include "document/EntryRename.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <algorithm>

InPlaceNameEditor::InPlaceNameEditor(QAbstractItemView* view, int row, const QString& name,
                                     bool folder)
    : QLineEdit(name, view->viewport()) {
    setObjectName(QStringLiteral("nameEditor"));
    const QModelIndex index = view->model()->index(row, 0);
    view->scrollTo(index);
    QRect rect = view->visualRect(index);
    // The name is written under the cell in the thumbnail style: the box covers that line.
    const int height = sizeHint().height();
    if (rect.height() > 2 * height)
        rect.setTop(rect.bottom() - height);
    // Wide enough for the whole name (within the view), never narrower than the item.
    const int textWidth = fontMetrics().horizontalAdvance(name) + 2 * height;
    const int width = std::min(std::max({rect.width(), 120, textWidth}),
                               std::max(view->viewport()->width() - rect.left(), rect.width()));
    setGeometry(QRect(rect.topLeft(), QSize(width, std::max(rect.height(), height))));
    // The extension stays as it is unless the user reaches for it (Shift+End).
    setSelection(0, NameStemLength(name, folder));
    show();
    setFocus();
}

void InPlaceNameEditor::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Finish(false);
        return;
    case Qt::Key_Escape:
        Finish(true);
        return;
    default:
        QLineEdit::keyPressEvent(event);
    }
}

void InPlaceNameEditor::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // A message box of the rename itself takes the focus after Finish: done is set by then.
    Finish(false);
}

void InPlaceNameEditor::Finish(bool cancelled) {
    if (done)
        return;
    done = true;
    hide();
    Q_EMIT finished(text(), cancelled);
    deleteLater();
}
