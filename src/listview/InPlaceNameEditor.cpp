#include "listview/InPlaceNameEditor.h"

#include <QAbstractItemView>
#include <QKeyEvent>

InPlaceNameEditor::InPlaceNameEditor(QAbstractItemView* view, int row, const QString& name)
    : QLineEdit(name, view->viewport()) {
    setObjectName(QStringLiteral("nameEditor"));
    const QModelIndex index = view->model()->index(row, 0);
    view->scrollTo(index);
    QRect rect = view->visualRect(index);
    // The name is written under the cell in the thumbnail style: the box covers that line.
    const int height = sizeHint().height();
    if (rect.height() > 2 * height)
        rect.setTop(rect.bottom() - height);
    setGeometry(rect.adjusted(0, 0, 0, 0).united(QRect(rect.topLeft(), QSize(120, height))));
    selectAll();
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
